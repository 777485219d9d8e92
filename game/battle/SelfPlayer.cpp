/*
 * Adds two receivers to the shared ones for the player's side; neither affects the fight: one is
 * empty, the other writes a log line.
 */
#include "game/battle/SelfPlayer.h"

#include "engine/core/Log.h"

namespace game {

const engine::ReceiverTable& SelfPlayer::Receivers() const {
  static const engine::ReceiverTable table = WithShared({
      engine::On<SelfPlayer>("OnJiFeiCamTwo", &SelfPlayer::OnJiFeiCamTwo),
      engine::On<SelfPlayer>("OnCamViewAnim", &SelfPlayer::OnCamViewAnim),
  });
  return table;
}

void SelfPlayer::OnCamViewAnim() { engine::Log::Info("SelfPlayer.OnCamViewAnim"); }

}  // namespace game
