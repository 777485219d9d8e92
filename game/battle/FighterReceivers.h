#pragma once

#include <initializer_list>

#include "engine/core/Component.h"
#include "game/battle/FighterEffects.h"
#include "game/shell/Messenger.h"

namespace game {

// Which fighter a receiver component sits on.
enum class FighterSide { self, enemy };

// What both fighters' models do with their clips' events: the impact of a
// blow, the end of a reaction, the winner's shot and a knock-down hand the
// fight on to the referee; a hit-effect event on the bus spawns a burst on
// this side's effect root. SelfPlayer and EnemyAI add what only their side's
// clips call. Listening starts on the first enable and ends on destruction,
// so a replaced model stops listening with it.
class FighterReceivers : public engine::Component {
 public:
  // Impact of a blow (this fighter's or the other's on this one).
  void OnAttacked();
  // This fighter's knock-back or dodge is over: the turn passes.
  void OnAttackedEnd();
  // One side is down, or has won: the winner's camera shot.
  void OnWinCam();
  // A knock-down without a win shot: victory pose and end of the fight at once.
  void OnJiBai();
  // This side's hit-effect event: a burst on this fighter.
  void ShowEff();
  // The parent of this fighter's hit effects (null until first enabled).
  engine::Ref<engine::Transform> effRoot() const { return effects_.Root(); }

 protected:
  explicit FighterReceivers(FighterSide side);

  // The receivers both sides answer, followed by `own` (a side's own ones).
  static engine::ReceiverTable WithShared(std::initializer_list<engine::Receiver> own);

  void OnEnable() override;
  void OnDestroy() override;

 private:
  FighterSide side_;
  FighterEffects effects_;  // this side's effect root
  messenger::Subscription listener_;  // registered on first enable, removed on destruction
};

}  // namespace game
