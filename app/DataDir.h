#pragma once

#include <filesystem>
#include <optional>

namespace app {

// Where preferences, analytics and a window run's log live when no
// --data-dir is given, for the game and `tapbrawl prefs` alike:
// $XDG_DATA_HOME/tapbrawl, else $HOME/.local/share/tapbrawl, else the same
// below the home folder that the user database names; nothing when none is
// known (the run is then refused with kNoDataDir).
std::optional<std::filesystem::path> DefaultDataDir();

inline constexpr const char* kNoDataDir = "no data folder: give --data-dir, or set XDG_DATA_HOME or HOME";

}  // namespace app
