#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace game {

// The button handlers of the advert test page. They call the advert bridge
// directly, not the rewarded-video router, so a video started here sets no
// request kind. `msg` shows what was last asked for.
//
// Every handler is a receiver of the same name, so the page's buttons call
// them with their onClick messages; OnChaYeBtnClick and OnBannerClick take
// the type as the message's number.
//
// Prefab fields: "page" (placement name, default "demoScene"), "msg" (the
// Text node).
class SceneButtonClick : public engine::Component {
 public:
  // Interstitial of `type`, when the host has one (0 plain, else typed).
  void OnChaYeBtnClick(int type);
  // Rewarded video, when the host has one.
  void OnShiPinBtnClick();
  // Shows the banner; `type` is not used.
  void OnBannerClick(int type);
  void OnHideBannerBtnClick();
  // Placeholders for native adverts, the exit screen, icon adverts, the
  // offer wall, more games and push: they do nothing.
  void OnYuanShengBtnClick() {}
  void OnHideYuanShengBtnClick() {}
  void OnYingYongTuiChuJieMianClick() {}
  void OnIconBtnClick() {}
  void OnHideIconBtnClick() {}
  void OnJiFenQiangBtnClick() {}
  void OnMoreBtnClick() {}
  void OnPushBtnClick() {}

  const std::string& page() const { return page_; }
  void msg(engine::Ref<engine::Text> text) { msg_ = std::move(text); }
  // The text `msg` shows ("" without a msg widget).
  std::string msgText() const;

  const engine::ReceiverTable& Receivers() const override;
  void Load(const engine::Fields& fields) override;

 private:
  void ShowMsg(const std::string& text);

  std::string page_ = "demoScene";
  engine::Ref<engine::Text> msg_;
};

}  // namespace game
