#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace app {

// Turns its object steadily (scaled time): a developer-scene helper.
// Prefab field: "degreesPerSecond" ([x, y, z] about the local axes, default
// [0, 45, 0]).
class Spin : public engine::Component {
 public:
  const glm::vec3& degreesPerSecond() const { return rate_; }
  void degreesPerSecond(const glm::vec3& value) { rate_ = value; }

  void Load(const engine::Fields& fields) override;

 protected:
  void Update() override;

 private:
  glm::vec3 rate_{0.0f, 45.0f, 0.0f};
};

}  // namespace app
