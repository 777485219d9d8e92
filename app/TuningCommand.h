#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace app {

// `tapbrawl tuning [--assets DIR] [--levels [A-B] | --attributes [A-B]]`
// prints one CSV table computed by the game's own formulas from the
// configuration under DIR: per level (the default; levels 1-30)
// "level,boss,enemy_hp,win_reward,lost_reward,airdrop_reward,sweep_seconds"
// (enemy_hp is the boss's on boss levels), or per attribute level (1-20)
// "attr_level,self_hp,tili_cost,power_cost". `args` are the words after
// "tuning". Returns 0, 1 when the configuration cannot be loaded (its
// message on stderr), or 2 for bad usage.
int RunTuningCommand(const std::vector<std::string>& args);

// The asset root when no --assets is given: $TAPBRAWL_ASSETS, else "assets"
// beside the running executable, else "./assets".
std::filesystem::path DefaultAssetsDir();

}  // namespace app
