/*
 * Searches the active scene first and then the loaded scenes in index order, so the active scene
 * wins when two hold the same path. Without a running application the result is null.
 */
#include "game/battle/SceneLookup.h"

#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace game {

engine::GameObject* SceneLookup::Find(std::string_view path) {
  if (!engine::Application::Exists()) return nullptr;
  engine::SceneManager& scenes = engine::Application::Current().Scenes();
  if (engine::Scene* active = scenes.GetActiveScene()) {
    if (engine::GameObject* found = active->Find(path)) return found;
  }
  for (int i = 0; i < scenes.sceneCount(); ++i) {
    if (engine::GameObject* found = scenes.GetSceneAt(i).Find(path)) return found;
  }
  return nullptr;
}

}  // namespace game
