#pragma once

#include <string>
#include <vector>

namespace app {

// `tapbrawl prefs [--data-dir D]` prints every stored preference as one JSON
// object (key → value, with its type: integers and floats as JSON numbers,
// strings as strings).
// `tapbrawl prefs [--data-dir D] set [--force] KEY int|float|string VALUE`
// stores one value. Only the keys the game stores, each as the type the game
// reads it as, unless --force. `args` are the words after "prefs". Returns the
// exit status: 0 done, 1 the folder cannot be made or the value could not be
// stored (the database read-only, locked past its busy time-out or on a full
// disk; one line on stderr saying why), 2 bad usage, a malformed value or a
// key or type the game does not know (with the list of its keys).
int RunPrefsCommand(const std::vector<std::string>& args);

}  // namespace app
