#pragma once

#include <string>
#include <vector>

namespace app {

// `tapbrawl simulate [--fights N] [--skill S] [--seed N] [--ads always|never]
// [--data-dir D] [--assets DIR]`: the autoplay bot headless at full speed,
// printing a CSV row per fight (FightCsvHeader) on stdout, a progress bar on
// stderr when it is a terminal, and the summary line on stderr at the end.
// Without --data-dir the campaign starts from a fresh temporary data dir,
// removed afterwards. Defaults: 100 fights, skill good, ads never. `args` are
// the words after "simulate". Returns the run's exit status, 2 for bad usage.
int RunSimulateCommand(const std::vector<std::string>& args);

}  // namespace app
