#pragma once

#include "engine/core/Component.h"
#include "game/battle/FighterEffects.h"

namespace game {

// On every opponent model (added by the model loader when the template has
// none): shows the hit effect on the opponent and receives the events of the
// opponent's clips. It stops listening when its model is replaced.
class EnemyAI : public engine::Component {
 public:
  const engine::ReceiverTable& Receivers() const override;

  // Impact of a blow (the opponent's or the player's on the opponent).
  void OnAttacked();
  // The opponent's knock-back or dodge is over: the turn passes.
  void OnAttackedEnd();
  // The opponent is down, or has won: the winner's camera shot.
  void OnWinCam();
  // A knock-down without a win shot: victory pose and end of the fight at once.
  void OnJiBai();
  // The flying opponent: the second fly-away shot.
  void OnJiFeiCamTwo();
  // Slow or normal motion of the opponent's animator.
  void OnChangeSpeed(float speed);
  // SHOW_ENEMY_ATTACKED_EFF: a burst on the opponent.
  void ShowEff();
  // The parent of the opponent's hit effects (null until first enabled).
  engine::Ref<engine::Transform> effRoot() const { return effects_.Root(); }

 protected:
  void OnEnable() override;
  void OnDestroy() override;

 private:
  FighterEffects effects_{"nan01_root/enemyEffRoot"};
  bool listening_ = false;  // registered on first enable, removed on destruction
};

}  // namespace game
