#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The one shared random generator. The game never seeds it; the command
// line's --seed and tests do, to make runs repeatable.
class Random {
 public:
  static void Seed(std::uint32_t seed);
  // Uniform integer in [min, max); returns min when max <= min.
  static int Range(int min, int max);
  // Uniform integer in [min, max], both ends included (max may be the
  // largest int); returns min when max <= min. Draws as Range(min, max + 1).
  static int Between(int min, int max);
  // Uniform float in [min, max], both ends included.
  static float Range(float min, float max);
  // Uniform float in [0, 1].
  static float Value();

 private:
  static std::mt19937& Generator();
};

}  // namespace engine
