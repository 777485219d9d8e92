#pragma once

#include <array>
#include <string_view>

#include "engine/platform/SdlApp.h"

namespace engine {
class Application;
}

namespace app {

// The nodes below the UI root that Space and Enter press, first shown
// first: the main screen's start button, then the gauge's tap area.
inline constexpr std::array<std::string_view, 2> kKeyPressTargets{
    "mainuiPanel/toBattleTouch",
    "mainuiPanel/power/powerTouch",
};

// Presses the first of kKeyPressTargets that is shown (FindActiveNode) with
// a tap at its centre, queued as a finger's, so an overlay above it (the
// tutorial) gets the tap as it would a finger's. False when none is shown.
bool PressShownKeyTarget();

// The window's key hook: Space and Enter press the shown target, Escape
// quits the game. Returns whether the key was used.
bool HandleGameKey(engine::AppKey key, engine::Application& app);

}  // namespace app
