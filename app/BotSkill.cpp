/*
 * Turns a bot skill into a target for the gauge, an angle around the peak or a delay in frames,
 * drawing from the caller's generator so that the order of calls affects later draws.
 */
#include "app/BotSkill.h"

#include <algorithm>
#include <cmath>

#include "game/ui/main/GaugeMath.h"

namespace app {

std::optional<BotSkill> ParseBotSkill(const std::string& name) {
  if (name == "perfect") return BotSkill::perfect;
  if (name == "good") return BotSkill::good;
  if (name == "casual") return BotSkill::casual;
  if (name == "random") return BotSkill::random;
  return std::nullopt;
}

std::string BotSkillName(BotSkill skill) {
  switch (skill) {
    case BotSkill::perfect: return "perfect";
    case BotSkill::good: return "good";
    case BotSkill::casual: return "casual";
    case BotSkill::random: return "random";
  }
  return "perfect";
}

double AimSpreadDegrees(BotSkill skill) {
  switch (skill) {
    case BotSkill::good: return 8.0;
    case BotSkill::casual: return 25.0;
    default: return 0.0;
  }
}

float DrawAimAngle(BotSkill skill, std::mt19937& random) {
  // The pointer turns through negative angles, so the peak is negated to match.
  const double peak = -game::GaugeMath::kPeakDegrees;
  const double spread = AimSpreadDegrees(skill);
  if (spread <= 0.0) return static_cast<float>(peak);
  std::normal_distribution<double> aim(peak, spread);
  // The pointer never leaves the dial, so neither does the aim.
  return static_cast<float>(std::clamp(aim(random), -static_cast<double>(game::GaugeMath::kSweepDegrees), 0.0));
}

int RandomTapDelay(float sweepSeconds, std::mt19937& random) {
  // A sweep of 1.01 s gives 60.6, rounded up to 61 frames, so delays run from 0 to 60. The minimum
  // of 1 keeps the range valid for a zero sweep.
  const int sweepFrames = std::max(1, static_cast<int>(std::ceil(sweepSeconds * 60.0f)));
  return std::uniform_int_distribution<int>(0, sweepFrames - 1)(random);
}

}  // namespace app
