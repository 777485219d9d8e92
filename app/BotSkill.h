#pragma once

#include <optional>
#include <random>
#include <string>

namespace app {

// How well the autoplay bot aims the gauge. perfect always hits the best
// angle; good and casual spread normally around it; random taps at a
// uniformly random moment of the sweep.
enum class BotSkill { perfect, good, casual, random };

// The skill named `name`, or nothing for an unknown name.
std::optional<BotSkill> ParseBotSkill(const std::string& name);
std::string BotSkillName(BotSkill skill);

// The spread of a skill's aim around the best angle, in degrees (0: exact).
double AimSpreadDegrees(BotSkill skill);

// The pointer rotation a skill aims at for one blow, from 0 to -108 degrees
// (drawn from `random`; perfect draws nothing). Not for BotSkill::random,
// which picks a moment instead (RandomTapDelay).
float DrawAimAngle(BotSkill skill, std::mt19937& random);

// For BotSkill::random: how many frames after the swing starts to tap, a
// uniform draw over one sweep of `sweepSeconds`.
int RandomTapDelay(float sweepSeconds, std::mt19937& random);

}  // namespace app
