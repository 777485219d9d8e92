/*
 * Turns button messages into calls on the advert bridge and shows what was asked for in a text
 * widget. Receivers maps handler names to methods, with Typed converting a message's number into
 * the int that two of the handlers take. The interstitial and video handlers first ask the bridge
 * whether page_ has something to show and return silently if not. Load fills page_ and the widget
 * reference msg_ from the prefab fields.
 */
#include "game/sdk/SceneButtonClick.h"

#include <cmath>

#include "engine/core/Fields.h"
#include "engine/ui/Text.h"
#include "game/sdk/SDKMnager.h"

namespace game {
namespace {

// A receiver whose message number is the handler's int type.
engine::Receiver Typed(std::string name, void (SceneButtonClick::*method)(int)) {
  return {std::move(name), [method](engine::Component& c, const engine::MessageArg& arg) {
            // A message that carries no float gives type 0. A fractional number is rounded, not
            // cut off: 1.6 becomes 2.
            const float* value = std::get_if<float>(&arg);
            const int type = value ? static_cast<int>(std::lround(*value)) : 0;
            (static_cast<SceneButtonClick&>(c).*method)(type);
          }};
}

}  // namespace

void SceneButtonClick::OnChaYeBtnClick(int type) {
  SDKMnager* bridge = SDKMnager::Instance().Get();
  if (!bridge || !bridge->HasInterstitial(page_)) return;
  // Type 0 goes through the overload without a type; other values are passed on unchanged, even
  // those that have no text in the switch below.
  if (type == 0) {
    bridge->ShowInterstitial(page_);
  } else {
    bridge->ShowInterstitial(page_, type);
  }
  switch (type) {
    case 0: ShowMsg("插页0 表示包括广告和运营"); break;
    case 1: ShowMsg("插页1 表示只包括广告, 没有广告采用运营补填"); break;
    case 2: ShowMsg("插页2 表示只出运营"); break;
    default: break;
  }
}

void SceneButtonClick::OnShiPinBtnClick() {
  SDKMnager* bridge = SDKMnager::Instance().Get();
  if (!bridge || !bridge->HasVideo(page_)) return;
  bridge->ShowVideoAD(page_);
  ShowMsg("视频广告");
}

void SceneButtonClick::OnBannerClick(int /*type*/) {
  // Unlike the interstitial and video handlers, this one sets the text even when there is no
  // bridge.
  if (SDKMnager* bridge = SDKMnager::Instance().Get()) bridge->ShowBanner();
  ShowMsg("Banner广告");
}

void SceneButtonClick::OnHideBannerBtnClick() {
  if (SDKMnager* bridge = SDKMnager::Instance().Get()) bridge->HideBanner();
  ShowMsg("隐藏Banner广告");
}

std::string SceneButtonClick::msgText() const {
  const engine::Text* text = msg_.Get();
  return text ? text->text() : std::string();
}

void SceneButtonClick::ShowMsg(const std::string& text) {
  if (engine::Text* widget = msg_.Get()) widget->text(text);
}

const engine::ReceiverTable& SceneButtonClick::Receivers() const {
  // Built on the first call and shared by all instances, since a Typed entry holds only a method
  // pointer and gets the component as an argument.
  static const engine::ReceiverTable table = {
      Typed("OnChaYeBtnClick", &SceneButtonClick::OnChaYeBtnClick),
      engine::On("OnShiPinBtnClick", &SceneButtonClick::OnShiPinBtnClick),
      Typed("OnBannerClick", &SceneButtonClick::OnBannerClick),
      engine::On("OnHideBannerBtnClick", &SceneButtonClick::OnHideBannerBtnClick),
      engine::On("OnYuanShengBtnClick", &SceneButtonClick::OnYuanShengBtnClick),
      engine::On("OnHideYuanShengBtnClick", &SceneButtonClick::OnHideYuanShengBtnClick),
      engine::On("OnYingYongTuiChuJieMianClick", &SceneButtonClick::OnYingYongTuiChuJieMianClick),
      engine::On("OnIconBtnClick", &SceneButtonClick::OnIconBtnClick),
      engine::On("OnHideIconBtnClick", &SceneButtonClick::OnHideIconBtnClick),
      engine::On("OnJiFenQiangBtnClick", &SceneButtonClick::OnJiFenQiangBtnClick),
      engine::On("OnMoreBtnClick", &SceneButtonClick::OnMoreBtnClick),
      engine::On("OnPushBtnClick", &SceneButtonClick::OnPushBtnClick),
  };
  return table;
}

void SceneButtonClick::Load(const engine::Fields& fields) {
  page_ = fields.String("page", page_);
  // Without the field, a reference set earlier through msg(text) is kept.
  if (fields.Has("msg")) msg_ = fields.Get<engine::Text>("msg");
}

}  // namespace game
