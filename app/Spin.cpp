/*
 * Turns an object a little each frame, by a rate in degrees per second that prefab data can
 * replace.
 */
#include "app/Spin.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace app {

void Spin::Update() {
  const glm::quat step(glm::radians(rate_ * engine::Time::deltaTime()));
  // Normalized each time, so rounding errors do not build up.
  transform().localRotation(glm::normalize(transform().localRotation() * step));
}

void Spin::Load(const engine::Fields& fields) { rate_ = fields.Vec3("degreesPerSecond", rate_); }

}  // namespace app
