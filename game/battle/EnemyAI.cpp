/*
 * Binds the receiver names used by the opponent's clips to methods that pass straight on to the
 * referee. The table is built once and shared by every instance.
 */
#include "game/battle/EnemyAI.h"

#include "game/battle/DamageCalculation.h"

namespace game {

const engine::ReceiverTable& EnemyAI::Receivers() const {
  static const engine::ReceiverTable table = WithShared({
      engine::On<EnemyAI>("OnJiFeiCamTwo", &EnemyAI::OnJiFeiCamTwo),
      engine::On<EnemyAI>("OnChangeSpeed", &EnemyAI::OnChangeSpeed),
  });
  return table;
}

void EnemyAI::OnJiFeiCamTwo() { DamageCalculation::getInstance().DoEnemyJiFeiCamAnim(); }

void EnemyAI::OnChangeSpeed(float speed) { DamageCalculation::getInstance().OnChangeEnemyAnimSpeed(speed); }

}  // namespace game
