/*
 * Picks the one Light to use by a depth-first walk over the loaded scenes, and reads a light's
 * colours and strength from prefab fields. The walk stops at the first match, so scene order, then
 * root order, then child order decide which of several lights wins.
 */
#include "engine/render/Light.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/UiColor.h"

namespace engine {
namespace {

Light* FindIn(GameObject& object) {
  // An inactive or destroyed object ends the search of its whole subtree, so an enabled Light
  // below it is not found.
  if (!object.activeSelf() || object.destroyed()) return nullptr;
  for (Light* light : object.GetComponents<Light>()) {
    if (light->enabled()) return light;
  }
  Transform& transform = object.transform();
  for (int i = 0; i < transform.childCount(); ++i) {
    if (Light* found = FindIn(transform.GetChild(i).gameObject())) return found;
  }
  return nullptr;
}

}  // namespace

glm::vec3 Light::direction() const { return glm::normalize(transform().rotation() * glm::vec3(0.0f, 0.0f, -1.0f)); }

Light* Light::Find(const SceneManager& scenes) {
  for (int s = 0; s < scenes.sceneCount(); ++s) {
    const Scene& scene = scenes.GetSceneAt(s);
    for (int r = 0; r < scene.rootCount(); ++r) {
      if (Light* found = FindIn(scene.GetRoot(r))) return found;
    }
  }
  return nullptr;
}

void Light::Load(const Fields& fields) {
  color_ = glm::vec3(UiColor::Read(fields, "color", glm::vec4(color_, 1.0f)));
  intensity_ = fields.Float("intensity", intensity_);
  ambient_ = glm::vec3(UiColor::Read(fields, "ambient", glm::vec4(ambient_, 1.0f)));
}

}  // namespace engine
