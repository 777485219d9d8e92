#include "engine/tween/Interpolate.h"

#include <cmath>

namespace engine {

// The (1 - t)·from + t·to form lands exactly on `to` at t = 1, where
// from + (to - from)·t can miss it by a rounding step.
float Interpolate(float from, float to, float t) { return from * (1.0f - t) + to * t; }

int Interpolate(int from, int to, float t) {
  // In double, so counters of large amounts neither overflow nor lose digits.
  const double value = from * (1.0 - t) + static_cast<double>(to) * t;
  return static_cast<int>(std::lround(value));
}

glm::vec2 Interpolate(const glm::vec2& from, const glm::vec2& to, float t) { return from * (1.0f - t) + to * t; }

glm::vec3 Interpolate(const glm::vec3& from, const glm::vec3& to, float t) { return from * (1.0f - t) + to * t; }

glm::vec4 Interpolate(const glm::vec4& from, const glm::vec4& to, float t) { return from * (1.0f - t) + to * t; }

glm::quat Interpolate(const glm::quat& from, const glm::quat& to, float t) {
  // Flip the end into the start's hemisphere so the turn is the short one.
  const glm::quat end = glm::dot(from, to) < 0.0f ? -to : to;
  return glm::normalize(glm::slerp(from, end, t));
}

}  // namespace engine
