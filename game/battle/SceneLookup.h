#pragma once

#include <string_view>

namespace engine {
class GameObject;
}

namespace game {

// Finds scene objects by path across every loaded scene: the arena and the
// boot scene are separate scenes ("Camera" lives in one, "Canvas/panelRoot"
// in the other), and the battle components need both.
class SceneLookup {
 public:
  // The first object at `path` ("Canvas/panelRoot") in the loaded scenes,
  // active scene first; nullptr when none has it. Valid for this call.
  static engine::GameObject* Find(std::string_view path);
};

}  // namespace game
