/*
 * Turns key presses into a queued tap on a shown node, or into quitting with status 0.
 */
#include "app/KeyControls.h"

#include <string>

#include "app/UiNodes.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"

namespace app {

bool PressShownKeyTarget() {
  for (std::string_view path : kKeyPressTargets) {
    std::string why;
    engine::GameObject* node = FindActiveNode(std::string(path), why);
    // A node that is shown but cannot take a tap is passed over for the next path.
    if (node && QueueTapAtCentre(*node)) return true;
  }
  return false;
}

bool HandleGameKey(engine::AppKey key, engine::Application& app) {
  switch (key) {
    case engine::AppKey::Space:
    case engine::AppKey::Return:
      return PressShownKeyTarget();
    case engine::AppKey::Escape:
      app.Quit(0);
      return true;
  }
  return false;
}

}  // namespace app
