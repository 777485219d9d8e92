#pragma once

#include "app/CommandLine.h"

namespace app {

// Boots the game as the options say (window or headless, boot scene or a
// developer scene) and runs it to the end. Returns the exit status:
// 0 done, 1 start-up error, 2 bad usage, 3 script step failed.
int RunGame(const Options& options);

// Registers every component type of the engine and the game by name, so
// scenes and prefabs can name them. Idempotent.
void RegisterAllComponents();

}  // namespace app
