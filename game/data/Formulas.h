#pragma once

#include "game/data/Tuning.h"

namespace game {

// Every progression number as a pure function of the tuning and the levels.
// GameConfigMgr asks these with its current state and writes the log lines;
// the tuning command prints them for designers. Arithmetic with a float
// operand is single precision (integers are converted first), as the game has
// always computed it, so ceil sees the product exactly as the game does:
// 60/100 is a little above 0.6 in single precision, and a blow of 60 % of
// power 100 deals 61.
class Formulas {
 public:
  // A level of at least 10 that is a multiple of 10.
  static bool IsBossLevel(int level);

  // Hit points: the player's at stamina level `tiLiLevel`; a regular
  // opponent's and a boss's at `level`.
  static int SelfTiLi(const Tuning& t, int tiLiLevel);
  static int EnemyTiLi(const Tuning& t, int level);
  static int BossTiLi(const Tuning& t, int level);

  // The player's power for a blow: ceil(per × stored) when a factor is set.
  static int SelfPowerForBlow(int storedPower, float powerPer);
  // The player's stored power after buying a power level with random `gain`.
  static int RaisedSelfPower(int storedPower, int gain, float powerPer);
  // The opponents' stored power after reaching a regular level.
  static int RaisedEnemyPower(const Tuning& t, int storedPower, int gain);
  // A boss adds boss_attr_up to the opponents' power (a sum, not a product).
  static int BossPower(const Tuning& t, int enemyPower);

  // Blows of strength below this are the opponent's strong ones; at most 1.
  static float StrongBlowThreshold(const Tuning& t, int level);
  // Damage of an opponent's blow of `percent` % (60–100) with `power`.
  static int EnemyBlowDamage(int percent, int power);

  // Coins for a won fight, a lost fight and the airdrop gift at `level`.
  static int WinReward(const Tuning& t, int level);
  static int LostReward(const Tuning& t, int level);
  static int KongTouReward(const Tuning& t, int level);
  // Price of the next level of an attribute now at `attrLevel`.
  static int UpgradeCost(const Tuning& t, int attrLevel);
  // Seconds of one sweep of the gauge pointer at `level`.
  static float SweepSeconds(const Tuning& t, int level);

  // float → int by dropping the fraction, and by rounding up; both saturate
  // at the int range rather than overflow.
  static int Trunc(float value);
  static int Ceil(float value);
  // a + b, saturating at the int range: stored progress at the top of the
  // range stays there instead of wrapping to the bottom.
  static int Add(int a, int b);
};

}  // namespace game
