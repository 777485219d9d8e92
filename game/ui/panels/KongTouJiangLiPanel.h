#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"
#include "game/shell/Messenger.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

// The airdrop gift that the lobby's gift icon opens: a package of coins,
// fixed when the panel opens, for a rewarded video (kind 6). The crate
// swings under its parachute while the panel is open. When the video has
// paid out the panel pays the package 0.3 s later, once, and closes;
// closing it before pays nothing. The package is owed (OwedCoins) from the
// reward to the payment, so a game killed in between still pays it.
// The layout carries the Chinese title and pictures; in English the title
// is language entry 4 and both pictures their English ones.
//
// Layout nodes (below "KongTouJiangLiPanel"): btnClose, btnGetJL with its
// picture imgFreeGet, money beside moneyImg, title, sp (the swinging crate).
class KongTouJiangLiPanel : public engine::Component {
 public:
  // The pause between the reward and the payment, in seconds.
  static constexpr float kPayDelay = 0.3f;
  // The crate swings to this angle and back, each way in kSwingSeconds.
  static constexpr float kSwingDegrees = 20.0f;
  static constexpr float kSwingSeconds = 0.2f;

  // btnGetJL: asks for the airdrop video; with none the notice shows and
  // this panel stays.
  void GetJiangLi();
  // SHOW_KONGTOU_RETURN: starts the payment; a second reward does nothing.
  void ShowGetMoney();
  // btnClose: closes the panel without paying (ignored once paying).
  void BtnClose();
  // Binds the close button and the reward listener.
  void AddListener();

  // The coins of this opening.
  int moneyNum() const { return moneyNum_; }

  // Binds each widget to the layout node named after it (WidgetIndex); a
  // missing one fails the panel's load.
  void Load(const engine::Fields& fields) override;

 protected:
  // English pictures and title when due, the package, the taps, the swing.
  void Awake() override;
  // Stops the swing and removes the listener.
  void OnDestroy() override;

 private:
  engine::Routine ZanfoRiBao();

  engine::Ref<engine::GameObject> btnClose;
  engine::Ref<engine::Button> btnGetJL;
  engine::Ref<engine::Text> money;
  engine::Ref<engine::Image> imgFreeGet;
  engine::Ref<engine::Image> moneyImg;
  engine::Ref<engine::Text> title;
  engine::Ref<engine::GameObject> sp;
  engine::TweenHandle spTween;

  int moneyNum_ = 0;
  bool paying_ = false;  // the reward came; the panel pays and goes
  messenger::Subscription listener_;  // SHOW_KONGTOU_RETURN while the panel lives
};

}  // namespace game
