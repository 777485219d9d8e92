#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

// A perspective camera looking down its object's -Z axis.
class Camera : public Component {
 public:
  // Vertical field of view in degrees; default 60.
  float fieldOfView() const { return fieldOfView_; }
  void fieldOfView(float degrees) { fieldOfView_ = degrees; }
  float nearClip() const { return near_; }
  float farClip() const { return far_; }
  const glm::vec4& backgroundColor() const { return background_; }

  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix(float aspect) const;

  void Load(const Fields& fields) override;

 private:
  float fieldOfView_ = 60.0f;
  float near_ = 0.1f;
  float far_ = 200.0f;
  glm::vec4 background_{0.08f, 0.09f, 0.12f, 1.0f};
};

}  // namespace engine
