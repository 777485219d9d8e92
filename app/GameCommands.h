#pragma once

namespace app {

class ScriptRunner;

// Adds the script commands that drive the game as a player and the phone's
// host would: `tap PATH`, `until-shown PATH [S]`, `type PATH TEXT`,
// `host reward|close`, `ads on|off`, `video KIND`, and the dump sections of
// the game's state.
void RegisterGameCommands(ScriptRunner& script);

}  // namespace app
