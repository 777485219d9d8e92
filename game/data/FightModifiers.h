#pragma once

namespace game {

// What changes the blows of the current fight and is never saved: the power
// factor of the player's blow and the weakening of the opponent's.
class FightModifiers {
 public:
  // Power factor of the player's blow: 0 = none (the default), 1.5 after the
  // boost video. No check.
  float SelfCurrPowerPer() const { return _selfPowerPer; }
  void SelfCurrPowerPer(float value) { _selfPowerPer = value; }
  // The opponent's weakening: 1 (the default) = none, 0 = its next blow is
  // cancelled. Negatives are ignored.
  float EnemyWeakenVal() const { return _weakenVal; }
  void EnemyWeakenVal(float value);
  // True when the opponent's next blow is cancelled. That uses the weakening
  // up (back to 1), so only one blow does nothing.
  bool UseUpWeaken();

 private:
  float _selfPowerPer = 0;
  float _weakenVal = 1;
};

}  // namespace game
