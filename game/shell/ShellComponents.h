#pragma once

namespace game {

// Registers the shell's component types ("ClickListener") by name, so
// prefabs can carry them. Called once at start-up.
void RegisterShellComponents();

}  // namespace game
