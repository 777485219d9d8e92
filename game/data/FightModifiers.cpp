/*
 * Sets the weakening, and spends a stored zero on the first UseUpWeaken call.
 */
#include "game/data/FightModifiers.h"

namespace game {

void FightModifiers::EnemyWeakenVal(float value) {
  if (value < 0) return;
  _weakenVal = value;
}

bool FightModifiers::UseUpWeaken() {
  if (_weakenVal != 0) return false;
  _weakenVal = 1;
  return true;
}

}  // namespace game
