#pragma once

namespace app {

// The sound library SDL uses on Linux (ALSA) prints its complaints straight
// to stderr: eight lines on a machine with no sound card, before the game's
// own one-line warning that it runs silent. From now on they go to the log
// instead. Nothing happens where the library is not installed.
void SendSoundLibraryMessagesToLog();

}  // namespace app
