#pragma once

namespace game {

// The grade of a blow on the power gauge.
enum class PowerGrade { ordinary = 1, excellent = 2, perfect = 3 };

// The power gauge's geometry and the rules that turn the pointer's stop angle
// into a blow. The pointer sweeps from 0° to -108° (clockwise); the strongest
// blow lies at -53.5°.
class GaugeMath {
 public:
  static constexpr float kSweepDegrees = 108.0f;
  static constexpr float kPeakDegrees = 53.5f;

  // The strength fraction at the pointer's rotation `angleDegrees` (its sign
  // is ignored): rising from 0 at 0° to 1 at 53.5°, then falling to 1/55.5 at
  // 108°. Computed in single precision, as the blow always has been.
  static float StrengthAt(float angleDegrees);
  // Ordinary below the single-precision 0.4, excellent below 0.7, else perfect.
  static PowerGrade GradeOf(double per);
  // The damage number shown after a tap: the double product narrowed to
  // single precision, then rounded up.
  static int ShownDamage(double per, int power);
  // The number shown before the first guided blow: 70 % of the power,
  // truncated toward zero.
  static int GuidedPreview(int power);
};

}  // namespace game
