#pragma once

#include <nlohmann/json_fwd.hpp>

namespace engine {
class Transform;
}

namespace app {

// The UI root: the panel root every panel opens under ("Canvas/panelRoot"),
// looked up in the loaded scenes, else a scene's bare "Canvas" (developer
// scenes); nullptr when there is none.
engine::Transform* FindUiRoot();

// One object per node below the UI root, depth first:
// {"path", "active"} plus "text", "sprite" and "value" where the node has them.
nlohmann::json DumpUiTree();

}  // namespace app
