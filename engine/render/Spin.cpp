/*
 * Turns an object a little further on each update.
 */
#include "engine/render/Spin.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

void Spin::Update() {
  const glm::quat step(glm::radians(rate_ * Time::deltaTime()));
  // Multiplying the step on the right turns about the object's own axes; normalizing stops
  // rounding errors from building up.
  transform().localRotation(glm::normalize(transform().localRotation() * step));
}

void Spin::Load(const Fields& fields) { rate_ = fields.Vec3("degreesPerSecond", rate_); }

}  // namespace engine
