#pragma once

#include "engine/core/Component.h"

namespace game {

// On the battle camera: receives the events of the camera's shots and hands
// the fight on to the referee.
class BattleCam : public engine::Component {
 public:
  const engine::ReceiverTable& Receivers() const override;

  // End of the opening shot: the gauge is shown.
  void CamStartMoveToSelf();
  // End of the shot back to the player: the gauge is shown.
  void CamMoveToSelf();
  // End of the shot towards the opponent: the weaken offer starts its turn.
  void CamMoveToEnemy();
  // End of the opponent's win shot; only logged.
  void OnEnemyWinCamEnd();
  // During the first fly-away shot: the knockout blow is thrown.
  void JiFeiAnim();
  // The player's win shot: victory pose now, the result two seconds later.
  void OnNormalWin();

 private:
  engine::Routine ToGameOver();
};

}  // namespace game
