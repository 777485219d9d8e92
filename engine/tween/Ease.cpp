#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0f;

float InOutQuad(float t) { return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t; }

float InOutCubic(float t) {
  if (t < 0.5f) return 4.0f * t * t * t;
  const float u = 2.0f * t - 2.0f;
  return 0.5f * u * u * u + 1.0f;
}

float InOutQuint(float t) {
  if (t < 0.5f) return 16.0f * t * t * t * t * t;
  const float u = t - 1.0f;
  return 1.0f + 16.0f * u * u * u * u * u;
}

}  // namespace

float EaseAt(Ease ease, float t) {
  // The ends are exact for every curve, so a finished tween lands on its end value.
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  const float u = t - 1.0f;  // the "out" curves are the "in" ones mirrored about t = 1
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return -t * (t - 2.0f);
    case Ease::InOutQuad: return InOutQuad(t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return u * u * u + 1.0f;
    case Ease::InOutCubic: return InOutCubic(t);
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: return u * u * u * u * u + 1.0f;
    case Ease::InOutQuint: return InOutQuint(t);
    case Ease::InSine: return 1.0f - std::cos(t * kHalfPi);
    case Ease::OutSine: return std::sin(t * kHalfPi);
    case Ease::InOutSine: return -0.5f * (std::cos(std::numbers::pi_v<float> * t) - 1.0f);
  }
  return t;
}

}  // namespace engine
