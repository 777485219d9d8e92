#pragma once

#include "engine/core/Component.h"
#include "game/battle/FighterEffects.h"

namespace game {

// On the player's model: shows the hit effect on the player and receives
// the events of the player's clips.
class SelfPlayer : public engine::Component {
 public:
  const engine::ReceiverTable& Receivers() const override;

  // Impact of a blow (the player's or the opponent's on the player).
  void OnAttacked();
  // The player's knock-back or dodge is over: the turn passes.
  void OnAttackedEnd();
  // The player is down: the winner's camera shot.
  void OnWinCam();
  // A knock-down without a win shot: victory pose and end of the fight at once.
  void OnJiBai();
  // Called by clips that share the opponent's timing; does nothing here.
  void OnJiFeiCamTwo() {}
  // Only logged.
  void OnCamViewAnim();
  // SHOW_SELF_ATTACKED_EFF: a burst on the player.
  void ShowEff();
  // The parent of the player's hit effects (null until first enabled).
  engine::Ref<engine::Transform> effRoot() const { return effects_.Root(); }

 protected:
  void OnEnable() override;
  void OnDestroy() override;

 private:
  FighterEffects effects_{"nan02_root/selfEffRoot"};
  bool listening_ = false;  // registered on first enable, removed on destruction
};

}  // namespace game
