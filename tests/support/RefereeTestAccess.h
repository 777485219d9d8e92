#pragma once

#include "game/battle/DamageCalculation.h"

namespace game {

// Puts the referee into a state directly, for tests that start in the middle
// of a fight; the game changes these only through the referee's operations.
class RefereeTestAccess {
 public:
  static void Status(DamageCalculation& referee, GameStatus status) { referee.gameStatus_ = status; }
  static void HpChange(DamageCalculation& referee, int hp) { referee.hpChange_ = hp; }
  static void IsJiFei(DamageCalculation& referee, bool jiFei) { referee.isJiFei_ = jiFei; }
};

}  // namespace game
