/*
 * Turns named events of the camera's shots into calls on DamageCalculation or a broadcast, so the
 * fight moves on in time with the camera. Receivers maps each event name to its method; the
 * methods keep no state of their own.
 */
#include "game/battle/BattleCam.h"

#include "engine/core/Log.h"
#include "game/battle/DamageCalculation.h"
#include "game/shell/EventType.h"
#include "game/shell/Messenger.h"

namespace game {

// Built on the first call and then shared by every BattleCam.
const engine::ReceiverTable& BattleCam::Receivers() const {
  static const engine::ReceiverTable table{
      engine::On<BattleCam>("CamStartMoveToSelf", &BattleCam::CamStartMoveToSelf),
      engine::On<BattleCam>("CamMoveToSelf", &BattleCam::CamMoveToSelf),
      engine::On<BattleCam>("CamMoveToEnemy", &BattleCam::CamMoveToEnemy),
      engine::On<BattleCam>("OnEnemyWinCamEnd", &BattleCam::OnEnemyWinCamEnd),
      engine::On<BattleCam>("JiFeiAnim", &BattleCam::JiFeiAnim),
      engine::On<BattleCam>("OnNormalWin", &BattleCam::OnNormalWin),
  };
  return table;
}

void BattleCam::CamStartMoveToSelf() { DamageCalculation::getInstance().ShowPower(); }

void BattleCam::CamMoveToSelf() { DamageCalculation::getInstance().ShowPower(); }

void BattleCam::CamMoveToEnemy() {
  engine::Log::Info("CamMoveToEnemy end");
  messenger::Messenger::Broadcast(messenger::EventType::SHOW_MAINUI_WEAKEN);
}

void BattleCam::OnEnemyWinCamEnd() { engine::Log::Info("CamMoveToDefault end"); }

// Throws the blow that CalculateDamage held back when it set isJiFei.
void BattleCam::JiFeiAnim() { DamageCalculation::getInstance().DoAttack(); }

void BattleCam::OnNormalWin() {
  DamageCalculation::getInstance().DoWinDancing();
  StartRoutine("ToGameOver", ToGameOver());
}

// Runs as a coroutine, so the game goes on during the wait and GameOver sets the end state only
// afterwards.
engine::Routine BattleCam::ToGameOver() {
  co_await engine::WaitSeconds(2.0f);
  DamageCalculation::getInstance().GameOver();
}

}  // namespace game
