#pragma once

namespace game {

// Registers the main screen's component type by name ("MainUiPanel"), so
// its layout can carry it. Idempotent.
void RegisterMainUiComponents();

}  // namespace game
