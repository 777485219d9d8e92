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
// The folder given with --data-dir, or the default above when none was given.
std::optional<std::filesystem::path> ChosenDataDir(const std::filesystem::path& given);

inline constexpr const char* kNoDataDir = "no data folder: give --data-dir, or set XDG_DATA_HOME or HOME";

}  // namespace app
