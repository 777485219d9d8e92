/*
 * Prepares the intro and hands over to the main screen on a tap. Awake relies on the widgets that
 * Load has bound: it switches the texts to English when that is the language and attaches the tap
 * handler. LetMe then reports the tap, announces the main screen and destroys the panel.
 */
#include "game/ui/panels/ZanfoDailyPanel.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/io/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/GameConfigMgr.h"
#include "game/sdk/ZanfoAndroidSdkMgr.h"
#include "game/shell/EventType.h"
#include "game/shell/Messenger.h"
#include "game/shell/Util.h"
#include "game/shell/WidgetIndex.h"
#include "game/ui/panels/LanguageText.h"

namespace game {
namespace {

void SetText(const engine::Ref<engine::Text>& widget, const std::string& id) {
  if (!widget) return;
  // Without an entry for the id the layout's own text stays.
  if (std::optional<std::string> text = CurrentLanguageText(id)) widget->text(*text);
}

}  // namespace

void ZanfoDailyPanel::Load(const engine::Fields& fields) {
  const WidgetIndex w(gameObject(), fields.Where(), WidgetIndex::OnError::kThrow);
  letMe = w.Get<engine::Button>("letMe");
  letMeImg = w.Get<engine::Image>("letMeImg");
  title = w.Get<engine::Text>("title");
  msg = w.Get<engine::Text>("msg");
  findPeople = w.Get<engine::Text>("findPeople");
}

void ZanfoDailyPanel::Awake() {
  engine::Prefs::SetInt("show_daily", 1);
  if (GameConfigMgr::getInstance().CurrLanguageType() == LanguageType::en) ShowEnglish();
  if (letMe) letMe->onClick().AddListener([this] { LetMe(); });
  ZanfoAndroidSdkMgr::getInstance().GameLaunchSuccess();
}

void ZanfoDailyPanel::ShowEnglish() {
  if (letMeImg) util::Util::SetSprite(*letMeImg, "mainui_rangwolai_btn_en", "icon");
  // The paper's masthead is part of its picture.
  engine::Transform* paper = transform().Find("paper");
  // Unlike the widgets bound in Load, a missing paper node or image is tolerated: the picture is
  // just not swapped.
  if (auto* page = paper ? paper->gameObject().GetComponent<engine::Image>() : nullptr) {
    util::Util::SetSprite(*page, "mainui_baozhi_en", "icon");
  }
  SetText(title, "14");
  SetText(findPeople, "16");
  SetText(msg, "15");
}

void ZanfoDailyPanel::LetMe() {
  // A second tap in the same frame would show the main screen twice.
  if (left_) return;
  // Set before the broadcast, so a listener that led back here would find the panel already left.
  left_ = true;
  ZanfoAndroidSdkMgr::getInstance().OnLetMe();
  messenger::Messenger::Broadcast(messenger::EventType::SHOW_MAINUI);
  engine::Destroy(gameObject());
}

}  // namespace game
