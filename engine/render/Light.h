#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class SceneManager;

// The scene's one directional light. It shines along its object's -Z axis
// (the way a Camera looks), so rotate the object to aim it. Shading is
// Lambert: colour × (ambient + light colour × intensity × cos angle).
// Without a Light, a soft light from above and in front is used.
//
// Prefab fields: "color" (default white), "intensity" (default 1),
// "ambient" (colour, default [0.35, 0.35, 0.4]).
class Light : public Component {
 public:
  const glm::vec3& color() const { return color_; }
  void color(const glm::vec3& value) { color_ = value; }
  float intensity() const { return intensity_; }
  void intensity(float value) { intensity_ = value; }
  const glm::vec3& ambient() const { return ambient_; }
  void ambient(const glm::vec3& value) { ambient_ = value; }
  // Unit vector of the direction the light travels, in world space.
  glm::vec3 direction() const;

  // The first active, enabled Light in the loaded scenes, or nullptr.
  static Light* Find(const SceneManager& scenes);

  void Load(const Fields& fields) override;

 private:
  glm::vec3 color_{1.0f};
  float intensity_ = 1.0f;
  glm::vec3 ambient_{0.35f, 0.35f, 0.4f};
};

}  // namespace engine
