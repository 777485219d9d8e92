#pragma once

#include <string>

#include "game/shell/BaseMgr.h"

namespace game {

// Remembers the name of the current 3D scene.
class GameSceneMgr : public BaseMgr<GameSceneMgr> {
 public:
  // Name of the current 3D scene; empty until the arena has loaded.
  const std::string& GetCurr3dScene() const { return _curr3DScene; }
  // Ignores the empty string.
  void GetCurr3dScene(const std::string& value) {
    if (!value.empty()) _curr3DScene = value;
  }
  // Does nothing; the instance is made by getInstance() during start-up.
  void Init() {}

 private:
  std::string _curr3DScene;
};

}  // namespace game
