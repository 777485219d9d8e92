#pragma once

#include <string>

namespace engine {
class GameObject;
}
namespace game {
class MainUiPanel;
}

namespace app {

// The node at `path` below the UI root (FindUiRoot) when it is shown, that
// is active in hierarchy; otherwise nullptr and the reason in `why`.
engine::GameObject* FindActiveNode(const std::string& path, std::string& why);

// Queues a press and release at the centre of `node` through the
// EventSystem, exactly as a finger's, so whatever lies on top there gets it.
// False (nothing queued) when the node is no UI node.
bool QueueTapAtCentre(engine::GameObject& node);

// The main screen ("mainuiPanel" below the UI root) when it is shown; nullptr otherwise.
game::MainUiPanel* FindShownMainScreen();

}  // namespace app
