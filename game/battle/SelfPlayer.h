#pragma once

#include "game/battle/FighterReceivers.h"

namespace game {

// On the player's model: the player's side of the fighters' receivers, and
// the two that only the player's clips call.
class SelfPlayer final : public FighterReceivers {
 public:
  SelfPlayer() : FighterReceivers(FighterSide::self) {}

  const engine::ReceiverTable& Receivers() const override;

  // Called by clips that share the opponent's timing; does nothing here.
  void OnJiFeiCamTwo() {}
  // Only logged.
  void OnCamViewAnim();
};

}  // namespace game
