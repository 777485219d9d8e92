/*
 * Ends a lost fight in one of two ways, by decline or by revive. Tapping the revive button only
 * requests a video; the revive itself runs when the reward event arrives, so the panel stays open
 * and can still be declined in between. Both endings share done_, then destroy the panel and hand
 * over to the result panel or back to the battle.
 */
#include "game/ui/panels/KeepFightingPanel.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/DamageCalculation.h"
#include "game/data/GameConfigMgr.h"
#include "game/sdk/VideoRequest.h"
#include "game/sdk/ZanfoAndroidSdkMgr.h"
#include "game/shell/EventType.h"
#include "game/shell/Messenger.h"
#include "game/shell/Util.h"
#include "game/shell/WidgetIndex.h"
#include "game/ui/panels/LanguageText.h"

namespace game {

using messenger::EventType;
using messenger::Messenger;
using util::Util;

namespace {

constexpr int kDeclinedRevive = 2;

// Leaves the authored text alone when the widget is unset or the language table has no entry for
// the id.
void SetText(const engine::Ref<engine::Text>& widget, const std::string& id) {
  if (!widget) return;
  if (std::optional<std::string> text = CurrentLanguageText(id)) widget->text(*text);
}

}  // namespace

void KeepFightingPanel::Load(const engine::Fields& fields) {
  const WidgetIndex w(gameObject(), fields.Where(), WidgetIndex::OnError::kThrow);
  btnClose = w.Node("btnClose");
  btnShowGuangGao = w.Node("btnShowGuangGao");
  jixu = w.Get<engine::Image>("jixu");
  title = w.Get<engine::Text>("title");
  msg = w.Get<engine::Text>("msg");
}

void KeepFightingPanel::Awake() {
  if (GameConfigMgr::getInstance().CurrLanguageType() == LanguageType::en) {
    if (jixu) Util::SetSprite(*jixu, "mainui_jixuzhandou_btn_en", "icon");
    SetText(title, "3");
    SetText(msg, "2");
  }
  Util::AddClickListener(btnClose.Get(), [this] { BtnClose(); });
  Util::AddClickListener(btnShowGuangGao.Get(), [this] { ShowGuangGao(); });
  listener_ = Messenger::Subscribe(EventType::FUHUO_GUANGGAO_END_ACTION, this, &KeepFightingPanel::FuHuo);
}

void KeepFightingPanel::OnDestroy() { listener_.Reset(); }

void KeepFightingPanel::BtnClose() {
  if (done_) return;
  // Destroy takes effect at the end of the frame, so a second tap can still get here; the flag
  // turns it away.
  done_ = true;
  ZanfoAndroidSdkMgr::getInstance().OnGameOverUmengDadian(kDeclinedRevive);
  engine::Destroy(gameObject());
  Util::LoadUi("HuiHeEndPanel");
}

void KeepFightingPanel::ShowGuangGao() {
  if (done_) return;
  // done_ stays false here, because a video that brings no reward must leave both choices open.
  ZanfoAndroidSdkMgr::getInstance().OnShowShiPin(VideoRequest::revive);
}

void KeepFightingPanel::FuHuo() {
  // A second reward, or one after the player declined, revives nobody.
  if (done_) return;
  done_ = true;
  engine::Destroy(gameObject());
  DamageCalculation::getInstance().ResurrectionToBattle();
}

}  // namespace game
