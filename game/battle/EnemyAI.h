#pragma once

#include "game/battle/FighterReceivers.h"

namespace game {

// On every opponent model (added by the model loader when the template has
// none): the opponent's side of the fighters' receivers, and the two that
// only the opponents' clips call.
class EnemyAI final : public FighterReceivers {
 public:
  EnemyAI() : FighterReceivers(FighterSide::enemy) {}

  const engine::ReceiverTable& Receivers() const override;

  // The flying opponent: the second fly-away shot.
  void OnJiFeiCamTwo();
  // Slow or normal motion of the opponent's animator.
  void OnChangeSpeed(float speed);
};

}  // namespace game
