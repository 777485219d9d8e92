#include "engine/core/Random.h"

namespace engine {
namespace {

// A uniform draw in [0, count) from the generator's 32-bit words (count 0
// stands for all 2^32 values). Rejecting the top partial block keeps every
// value equally likely; the arithmetic is spelled out here instead of left
// to a standard library distribution, whose algorithm differs between
// libraries, so a seed draws the same on every platform.
std::uint32_t Below(std::mt19937& generator, std::uint64_t count) {
  constexpr std::uint64_t kWords = std::uint64_t{1} << 32;
  if (count == 0 || count >= kWords) return static_cast<std::uint32_t>(generator());
  const std::uint64_t limit = kWords - kWords % count;
  std::uint64_t word = generator();
  while (word >= limit) word = generator();
  return static_cast<std::uint32_t>(word % count);
}

}  // namespace

std::mt19937& Random::Generator() {
  static std::mt19937 generator{std::random_device{}()};
  return generator;
}

void Random::Seed(std::uint32_t seed) { Generator().seed(seed); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  return Between(min, max - 1);
}

int Random::Between(int min, int max) {
  if (max <= min) return min;
  const std::uint64_t count = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min) + 1;
  return static_cast<int>(static_cast<std::int64_t>(min) + Below(Generator(), count));
}

float Random::Range(float min, float max) {
  if (max <= min) return min;
  // Draw on a closed grid so that max itself can come out.
  constexpr std::uint32_t kSteps = 1u << 24;
  const std::uint32_t step = Below(Generator(), std::uint64_t{kSteps} + 1);
  return min + (max - min) * (static_cast<float>(step) / static_cast<float>(kSteps));
}

float Random::Value() { return Range(0.0f, 1.0f); }

}  // namespace engine
