#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

// `tapbrawl prefs [--data-dir D]` prints every stored preference as one JSON
// object (key → value, with its type: integers and floats as JSON numbers,
// strings as strings).
// `tapbrawl prefs [--data-dir D] set KEY int|float|string VALUE` stores one
// value. `args` are the words after "prefs". Returns the exit status: 0 done,
// 1 the value could not be stored (the database read-only, locked past its
// busy time-out or on a full disk, the folder not creatable; one line on
// stderr saying why), 2 bad usage or a malformed value (one line on stderr).
int RunPrefsCommand(const std::vector<std::string>& args);

}  // namespace app
