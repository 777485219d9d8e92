/*
 * Computes in single precision, then converts to int through Trunc or Ceil. No state is kept. Some
 * results build on others that are already rounded: a boss's hit points on EnemyTiLi, the lost and
 * airdrop rewards on WinReward.
 */
#include "game/data/Formulas.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {
namespace {

float F(int value) { return static_cast<float>(value); }

}  // namespace

int Formulas::Trunc(float value) {
  // 2^31 is exactly representable; anything at or beyond it saturates.
  constexpr float kLimit = 2147483648.0f;
  // NaN fails both comparisons below and would reach the cast, which is undefined for it.
  if (std::isnan(value)) return 0;
  if (value >= kLimit) return std::numeric_limits<int>::max();
  if (value <= -kLimit) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

int Formulas::Ceil(float value) { return Trunc(std::ceil(value)); }

int Formulas::Add(int a, int b) {
  // Widened before adding, because int overflow is undefined.
  const long long sum = static_cast<long long>(a) + b;
  return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool Formulas::IsBossLevel(int level) { return level >= 10 && level % 10 == 0; }

int Formulas::SelfTiLi(const Tuning& t, int tiLiLevel) { return Trunc(t.hp_up * F(tiLiLevel) + F(t.hp)); }

int Formulas::EnemyTiLi(const Tuning& t, int level) {
  if (level == 1) return t.hp;
  // With hp 100, hp_up 10 and enemy_attr_up 1.5, level 3 gives 1.5 × 20 + 100 = 130.
  const float perLevel = t.hp_up * F(level - 1);
  return Trunc(t.enemy_attr_up * perLevel + F(t.hp));
}

int Formulas::BossTiLi(const Tuning& t, int level) { return Trunc(t.boss_attr_up * F(EnemyTiLi(t, level))); }

int Formulas::SelfPowerForBlow(int storedPower, float powerPer) {
  if (powerPer > 0) return Ceil(powerPer * F(storedPower));
  return storedPower;
}

int Formulas::RaisedSelfPower(int storedPower, int gain, float powerPer) {
  const int c = Add(storedPower, gain);
  // The factor is 0 on the start screen, where upgrades are bought.
  const int d = Ceil(powerPer * F(c));
  // The factor's share comes on top of the sum: stored 100, gain 10 and factor 1.5 give 110 + 165
  // = 275; factor 0 gives 110.
  return Add(c, d);
}

int Formulas::RaisedEnemyPower(const Tuning& t, int storedPower, int gain) {
  return Trunc(t.enemy_attr_up * F(gain) + F(storedPower));
}

int Formulas::BossPower(const Tuning& t, int enemyPower) { return Ceil(t.boss_attr_up + F(enemyPower)); }

float Formulas::StrongBlowThreshold(const Tuning& t, int level) {
  // 0.5 with 0.01 per level would reach 1.1 at level 60 and is held at 1.
  return std::min(t.enemy_red_attack + t.enemy_red_up * F(level), 1.0f);
}

int Formulas::EnemyBlowDamage(int percent, int power) {
  const float fraction = F(percent) / 100.0f;
  return Ceil(fraction * F(power));
}

int Formulas::WinReward(const Tuning& t, int level) {
  const float base = t.money_up * F(level) + F(t.needmoney);
  return Ceil(t.win_money_up * base);
}

// Rounds up twice: a win worth 150 at a factor of 0.25 gives 37.5, so 38.
int Formulas::LostReward(const Tuning& t, int level) { return Ceil(t.lost_money_up * F(WinReward(t, level))); }

int Formulas::KongTouReward(const Tuning& t, int level) { return Ceil(t.kongtou_reward * F(WinReward(t, level))); }

// The same base as WinReward, but rounded down and without the win factor.
int Formulas::UpgradeCost(const Tuning& t, int attrLevel) { return Trunc(t.money_up * F(attrLevel) + F(t.needmoney)); }

float Formulas::SweepSeconds(const Tuning& t, int level) {
  return IsBossLevel(level) ? t.panding_time_boss : t.panding_time;
}

}  // namespace game
