#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace app {

// `tapbrawl tuning [--assets DIR] [--levels A-B] [--attributes A-B]` prints
// CSV computed by the game's own formulas from the configuration under DIR:
// per level "level,boss,enemy_hp,win_reward,lost_reward,airdrop_reward,
// sweep_seconds" (enemy_hp is the boss's on boss levels) and per attribute
// level "attr_level,self_hp,tili_cost,power_cost". With neither range both
// tables are printed (levels 1-30, attribute levels 1-20); with one, only
// that table; two tables are separated by an empty line. `args` are the words after
// "tuning". Returns 0, 1 when the configuration cannot be loaded (its
// message on stderr), or 2 for bad usage.
int RunTuningCommand(const std::vector<std::string>& args);

// The asset root when no --assets is given: $TAPBRAWL_ASSETS, else "assets"
// beside the running executable, else "./assets".
std::filesystem::path DefaultAssetsDir();

}  // namespace app
