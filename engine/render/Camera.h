#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class SceneManager;

// A perspective camera looking down its object's -Z axis, y up. The frame
// is drawn through the main camera (Main()); its field of view is read
// every frame, so a tween on it shows at once.
//
// Prefab fields: "fieldOfView" (vertical, degrees, default 60), "near" (0.1),
// "far" (200), "background" (clear colour, [r, g, b, a] or "#rrggbb"),
// "depth" (among several cameras the highest is the main one; default 0).
class Camera : public Component {
 public:
  // Vertical field of view in degrees; default 60.
  float fieldOfView() const { return fieldOfView_; }
  void fieldOfView(float degrees) { fieldOfView_ = degrees; }
  float nearClip() const { return near_; }
  void nearClip(float value) { near_ = value; }
  float farClip() const { return far_; }
  void farClip(float value) { far_ = value; }
  const glm::vec4& backgroundColor() const { return background_; }
  void backgroundColor(const glm::vec4& value) { background_ = value; }
  float depth() const { return depth_; }
  void depth(float value) { depth_ = value; }

  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix(float aspect) const;

  // The active, enabled camera with the highest depth in the loaded scenes
  // (the first in tree order among equals); nullptr when there is none.
  static Camera* Main(const SceneManager& scenes);
  // The same in the current Application's scenes.
  static Camera* Main();

  void Load(const Fields& fields) override;

 private:
  float fieldOfView_ = 60.0f;
  float near_ = 0.1f;
  float far_ = 200.0f;
  float depth_ = 0.0f;
  glm::vec4 background_{0.08f, 0.09f, 0.12f, 1.0f};
};

}  // namespace engine
