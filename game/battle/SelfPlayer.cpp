#include "game/battle/SelfPlayer.h"

#include "engine/core/Log.h"
#include "game/battle/DamageCalculation.h"
#include "game/shell/EventType.h"
#include "game/shell/Messenger.h"

namespace game {

using messenger::EventType;
using messenger::Messenger;

const engine::ReceiverTable& SelfPlayer::Receivers() const {
  static const engine::ReceiverTable table{
      engine::On<SelfPlayer>("OnAttacked", &SelfPlayer::OnAttacked),
      engine::On<SelfPlayer>("OnAttackedEnd", &SelfPlayer::OnAttackedEnd),
      engine::On<SelfPlayer>("OnWinCam", &SelfPlayer::OnWinCam),
      engine::On<SelfPlayer>("OnJiBai", &SelfPlayer::OnJiBai),
      engine::On<SelfPlayer>("OnJiFeiCamTwo", &SelfPlayer::OnJiFeiCamTwo),
      engine::On<SelfPlayer>("OnCamViewAnim", &SelfPlayer::OnCamViewAnim),
  };
  return table;
}

void SelfPlayer::OnEnable() {
  if (listening_) return;
  effects_.Bind();
  Messenger::AddListener(EventType::SHOW_SELF_ATTACKED_EFF, this, &SelfPlayer::ShowEff);
  listening_ = true;
}

void SelfPlayer::OnDestroy() {
  if (!listening_) return;
  Messenger::RemoveListener(EventType::SHOW_SELF_ATTACKED_EFF, this, &SelfPlayer::ShowEff);
  listening_ = false;
}

void SelfPlayer::OnAttacked() {
  engine::Log::Info("SelfPlayer.OnAttacked");
  DamageCalculation::getInstance().DoAttacked();
}

void SelfPlayer::OnAttackedEnd() {
  engine::Log::Info("SelfPlayer.OnAttackedEnd");
  DamageCalculation::getInstance().DoAttackedEnd();
}

void SelfPlayer::OnWinCam() {
  engine::Log::Info("SelfPlayer.OnSelfWinCam");
  DamageCalculation::getInstance().DoWinCamMove();
}

void SelfPlayer::OnJiBai() {
  DamageCalculation::getInstance().DoWinDancing();
  DamageCalculation::getInstance().GameOver();
}

void SelfPlayer::OnCamViewAnim() { engine::Log::Info("SelfPlayer.OnCamViewAnim"); }

void SelfPlayer::ShowEff() { effects_.Show(); }

}  // namespace game
