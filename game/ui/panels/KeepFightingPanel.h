#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/shell/Messenger.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

// The offer to keep fighting after a lost fight, opened by the battle when
// the player's hit points reach 0. A rewarded video (kind 3) revives the
// player in the same fight with full hit points while the opponent keeps
// its own; declining opens the result panel of the lost fight. There is no
// limit: every lost fight, also one lost again after a revive, comes here.
// The layout carries the Chinese texts and picture; in English the title
// and message are language entries 3 and 2 and the button's picture its
// English one.
//
// Layout nodes (below "KeepFightingPanel"): btnShowGuangGao (the keep
// fighting button) with its picture jixu, btnClose (the decline control),
// title, msg.
class KeepFightingPanel : public engine::Component {
 public:
  // btnClose: analytics, then this panel gives way to the result panel.
  // Only the first of BtnClose and FuHuo does anything.
  void BtnClose();
  // btnShowGuangGao: asks for the revive video; with none the notice shows
  // over this panel, which stays.
  void ShowGuangGao();
  // FUHUO_GUANGGAO_END_ACTION: the revive video paid out; the fight goes on.
  void FuHuo();

  // Binds each widget to the layout node named after it (WidgetIndex); a
  // missing one fails the panel's load.
  void Load(const engine::Fields& fields) override;

 protected:
  // Puts the English texts in place when due, binds the taps and the listener.
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::GameObject> btnClose;
  engine::Ref<engine::GameObject> btnShowGuangGao;
  engine::Ref<engine::Image> jixu;
  engine::Ref<engine::Text> title;
  engine::Ref<engine::Text> msg;
  bool done_ = false;  // declined or revived; the panel is going
  messenger::Subscription listener_;  // FUHUO_GUANGGAO_END_ACTION while the panel lives
};

}  // namespace game
