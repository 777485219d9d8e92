#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// The value a fraction `t` of the way from `from` to `to`, for every type a
// tween can drive. Colours are glm::vec4.
float Interpolate(float from, float to, float t);
// Rounded to the nearest integer (halves away from zero).
int Interpolate(int from, int to, float t);
glm::vec2 Interpolate(const glm::vec2& from, const glm::vec2& to, float t);
glm::vec3 Interpolate(const glm::vec3& from, const glm::vec3& to, float t);
glm::vec4 Interpolate(const glm::vec4& from, const glm::vec4& to, float t);
// Spherical, the shortest way round (q and -q are the same rotation).
glm::quat Interpolate(const glm::quat& from, const glm::quat& to, float t);

}  // namespace engine
