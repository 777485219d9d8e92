/*
 * Turns a pointer angle into a strength, a grade and the numbers shown, without keeping state.
 */
#include "game/ui/main/GaugeMath.h"

#include <cmath>
#include <limits>

namespace game {
namespace {

// Saturates instead of overflowing on absurd powers.
int ToInt(double value) {
  // Written as a negated comparison so that NaN lands here as well.
  if (!(value > std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(value);
}

}  // namespace

float GaugeMath::StrengthAt(float angleDegrees) {
  const float a = std::fabs(angleDegrees);
  if (a <= kPeakDegrees) return a / kPeakDegrees;
  // Meets the rising side at 1, as (109 - 53.5) / 55.5 = 1.
  return (109.0f - a) / 55.5f;
}

PowerGrade GaugeMath::GradeOf(double per) {
  if (per < static_cast<double>(0.4f)) return PowerGrade::ordinary;
  if (per < static_cast<double>(0.7f)) return PowerGrade::excellent;
  return PowerGrade::perfect;
}

int GaugeMath::ShownDamage(double per, int power) {
  const float product = static_cast<float>(per * power);
  // Half strength at power 25 gives 12.5, shown as 13.
  return ToInt(std::ceil(product));
}

int GaugeMath::GuidedPreview(int power) { return ToInt(std::trunc(power * 0.7)); }

}  // namespace game
