/*
 * Trades one rewarded video for a package of coins. Awake reads the amount once, and the same
 * moneyNum_ is shown, recorded as owed and paid, so the three agree. A tap on the button only
 * requests the video; the reward event sets paying_, records the debt and starts a routine that
 * waits, pays and destroys the panel. From then on paying_ turns away taps and repeated rewards.
 */
#include "game/ui/panels/KongTouJiangLiPanel.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/GameConfigMgr.h"
#include "game/data/OwedCoins.h"
#include "game/sdk/VideoRequest.h"
#include "game/sdk/ZanfoAndroidSdkMgr.h"
#include "game/shell/AudioMgr.h"
#include "game/shell/EventType.h"
#include "game/shell/Messenger.h"
#include "game/shell/Util.h"
#include "game/shell/WidgetIndex.h"
#include "game/ui/panels/LanguageText.h"

namespace game {

using messenger::EventType;
using messenger::Messenger;
using util::Util;

void KongTouJiangLiPanel::Load(const engine::Fields& fields) {
  const WidgetIndex w(gameObject(), fields.Where(), WidgetIndex::OnError::kThrow);
  btnClose = w.Node("btnClose");
  btnGetJL = w.Get<engine::Button>("btnGetJL");
  money = w.Get<engine::Text>("money");
  imgFreeGet = w.Get<engine::Image>("imgFreeGet");
  moneyImg = w.Get<engine::Image>("moneyImg");
  title = w.Get<engine::Text>("title");
  sp = w.Node("sp");
}

void KongTouJiangLiPanel::Awake() {
  GameConfigMgr& progress = GameConfigMgr::getInstance();
  if (progress.CurrLanguageType() == LanguageType::en) {
    if (imgFreeGet) Util::SetSprite(*imgFreeGet, "mainui_fmianfeilingqu_btn_en", "icon");
    if (moneyImg) Util::SetSprite(*moneyImg, "mainui_jinbi_en", "icon");
    if (title) {
      if (auto text = CurrentLanguageText("4")) title->text(*text);
    }
  }
  moneyNum_ = progress.GetKongTouMoney();
  if (money) money->text(std::to_string(moneyNum_));
  if (btnGetJL) btnGetJL->onClick().AddListener([this] { GetJiangLi(); });
  AddListener();
  if (sp) {
    // Minus one loops with Yoyo repeat without end: 0.2 s to 20 degrees about z and 0.2 s back, so
    // 0.4 s for a full swing.
    spTween = engine::Tweens::DOLocalRotate(sp->transform(), glm::vec3(0.0f, 0.0f, kSwingDegrees), kSwingSeconds)
                  .SetLoops(-1, engine::LoopType::Yoyo);
  }
}

void KongTouJiangLiPanel::AddListener() {
  Util::AddClickListener(btnClose.Get(), [this] { BtnClose(); });
  // A repeated call keeps the live subscription instead of making another.
  if (listener_.Active()) return;
  listener_ = Messenger::Subscribe(EventType::SHOW_KONGTOU_RETURN, this, &KongTouJiangLiPanel::ShowGetMoney);
}

void KongTouJiangLiPanel::OnDestroy() {
  // The endless tween drives the crate's transform, so it has to stop when the panel goes.
  spTween.Kill();
  spTween.Clear();
  listener_.Reset();
}

void KongTouJiangLiPanel::GetJiangLi() {
  if (paying_) return;
  // paying_ is not set here, so a video without a reward leaves the button usable for another try.
  ZanfoAndroidSdkMgr::getInstance().OnShowShiPin(VideoRequest::kongTou);
}

void KongTouJiangLiPanel::ShowGetMoney() {
  if (paying_) return;
  paying_ = true;
  // The debt must be on record before the routine starts, since the routine waits before it pays.
  OwedCoins::Owe(moneyNum_);
  StartRoutine("ZanfoRiBao", ZanfoRiBao());
}

engine::Routine KongTouJiangLiPanel::ZanfoRiBao() {
  co_await engine::WaitSeconds(kPayDelay);
  AudioMgr::getInstance().PlaySound("huodejinbi");
  OwedCoins::Pay(GameConfigMgr::getInstance(), moneyNum_, moneyNum_);
  engine::Destroy(gameObject());
}

void KongTouJiangLiPanel::BtnClose() {
  // Once the reward came the panel pays and closes by itself.
  if (paying_) return;
  engine::Destroy(gameObject());
}

}  // namespace game
