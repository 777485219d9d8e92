/*
 * Looks up interface nodes by path and queues taps on them. The root is searched for anew on each
 * lookup, and a missing node and an inactive one give different reasons.
 */
#include "app/UiNodes.h"

#include "app/UiDump.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/main/MainUiPanel.h"

namespace app {

engine::GameObject* FindActiveNode(const std::string& path, std::string& why) {
  engine::Transform* root = FindUiRoot();
  engine::Transform* node = root ? root->Find(path) : nullptr;
  if (!node) {
    why = "no node at '" + path + "' below the UI root";
    return nullptr;
  }
  if (!node->gameObject().activeInHierarchy()) {
    why = "'" + path + "' is not active";
    return nullptr;
  }
  return &node->gameObject();
}

game::MainUiPanel* FindShownMainScreen() {
  std::string why;
  engine::GameObject* node = FindActiveNode("mainuiPanel", why);
  // The reason is dropped here: a missing screen, a hidden one and one without the component all
  // give nullptr.
  return node ? node->GetComponent<game::MainUiPanel>() : nullptr;
}

bool QueueTapAtCentre(engine::GameObject& node) {
  // Only a RectTransform has a rectangle whose centre can be tapped.
  auto* rect = dynamic_cast<engine::RectTransform*>(&node.transform());
  if (!rect) return false;
  engine::EventSystem::Current().QueueTap(rect->WorldRect().Center());
  return true;
}

}  // namespace app
