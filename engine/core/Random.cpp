#include "engine/core/Random.h"

namespace engine {

std::mt19937& Random::Generator() {
  static std::mt19937 generator{std::random_device{}()};
  return generator;
}

void Random::Seed(std::uint32_t seed) { Generator().seed(seed); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  return std::uniform_int_distribution<int>(min, max - 1)(Generator());
}

int Random::Between(int min, int max) {
  if (max <= min) return min;
  return std::uniform_int_distribution<int>(min, max)(Generator());
}

float Random::Range(float min, float max) {
  if (max <= min) return min;
  // Draw on a closed grid so that max itself can come out.
  constexpr std::uint32_t kSteps = 1u << 24;
  std::uint32_t step = std::uniform_int_distribution<std::uint32_t>(0, kSteps)(Generator());
  return min + (max - min) * (static_cast<float>(step) / static_cast<float>(kSteps));
}

float Random::Value() { return Range(0.0f, 1.0f); }

}  // namespace engine
