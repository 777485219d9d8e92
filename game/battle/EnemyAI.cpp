#include "game/battle/EnemyAI.h"

#include "engine/core/Log.h"
#include "game/battle/DamageCalculation.h"
#include "game/shell/EventType.h"
#include "game/shell/Messenger.h"

namespace game {

using messenger::EventType;
using messenger::Messenger;

const engine::ReceiverTable& EnemyAI::Receivers() const {
  static const engine::ReceiverTable table{
      engine::On<EnemyAI>("OnAttacked", &EnemyAI::OnAttacked),
      engine::On<EnemyAI>("OnAttackedEnd", &EnemyAI::OnAttackedEnd),
      engine::On<EnemyAI>("OnWinCam", &EnemyAI::OnWinCam),
      engine::On<EnemyAI>("OnJiBai", &EnemyAI::OnJiBai),
      engine::On<EnemyAI>("OnJiFeiCamTwo", &EnemyAI::OnJiFeiCamTwo),
      engine::On<EnemyAI>("OnChangeSpeed", &EnemyAI::OnChangeSpeed),
  };
  return table;
}

void EnemyAI::OnEnable() {
  if (listening_) return;
  effects_.Bind();
  Messenger::AddListener(EventType::SHOW_ENEMY_ATTACKED_EFF, this, &EnemyAI::ShowEff);
  listening_ = true;
}

void EnemyAI::OnDestroy() {
  if (!listening_) return;
  Messenger::RemoveListener(EventType::SHOW_ENEMY_ATTACKED_EFF, this, &EnemyAI::ShowEff);
  listening_ = false;
}

void EnemyAI::OnAttacked() {
  engine::Log::Info("EnemyAI.OnAttacked");
  DamageCalculation::getInstance().DoAttacked();
}

void EnemyAI::OnAttackedEnd() {
  engine::Log::Info("EnemyAI.OnAttackedEnd");
  DamageCalculation::getInstance().ChangeHuiHe();
}

void EnemyAI::OnWinCam() {
  engine::Log::Info("SelfPlayer.OnEnemyWinCam");
  DamageCalculation::getInstance().DoWinCamMove();
}

void EnemyAI::OnJiBai() {
  DamageCalculation::getInstance().DoWinDancing();
  DamageCalculation::getInstance().GameOver();
}

void EnemyAI::OnJiFeiCamTwo() { DamageCalculation::getInstance().DoEnemyJiFeiCamAnim(); }

void EnemyAI::OnChangeSpeed(float speed) { DamageCalculation::getInstance().OnChangeEnemyAnimSpeed(speed); }

void EnemyAI::ShowEff() { effects_.Show(); }

}  // namespace game
