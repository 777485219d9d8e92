/*
 * Wires the developer panel's three buttons and turns their clicks into changes of the stored
 * progress. Load has to bind the widgets before Awake adds the handlers, since a button that is
 * still null then gets none. The reset and the typed amount both go through ChangeMoney, and typed
 * text gets there only after ParseAmount has accepted it.
 */
#include "game/ui/panels/CdkPanel.h"

#include <charconv>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "game/battle/DamageCalculation.h"
#include "game/data/GameConfigMgr.h"
#include "game/shell/EventType.h"
#include "game/shell/Messenger.h"
#include "game/shell/WidgetIndex.h"

namespace game {

using engine::Log;

void CdkPanel::Load(const engine::Fields& fields) {
  const WidgetIndex w(gameObject(), fields.Where(), WidgetIndex::OnError::kThrow);
  clearMsg = w.Get<engine::Button>("clearMsg");
  inputTxt = w.Get<engine::InputField>("inputTxt");
  setMoney = w.Get<engine::Button>("setMoney");
  closeBtn = w.Get<engine::Button>("closeBtn");
}

void CdkPanel::AddListener() {
  if (clearMsg) clearMsg->onClick().AddListener([this] { OnClearMsg(); });
  if (setMoney) setMoney->onClick().AddListener([this] { OnSetMoney(); });
  if (closeBtn) closeBtn->onClick().AddListener([this] { OnClose(); });
}

void CdkPanel::OnClearMsg() {
  GameConfigMgr& progress = GameConfigMgr::getInstance();
  {
    engine::Prefs::Batch batch;  // the reset is one change of the store
    progress.SelfTiLiLevel(1);
    progress.SelfPowerLevel(1);
    ChangeMoney(0);
  }
  // Broadcast after the batch's scope has ended, so listeners run once the whole reset is done.
  messenger::Messenger::Broadcast(messenger::EventType::REFRESH_MAINUI_SELFPLAYER_HP, DamageCalculation::getInstance().SelfBar(false));
}

void CdkPanel::OnSetMoney() {
  const std::string text = inputTxt ? inputTxt->text() : std::string();
  Log::Info("OnSetMoney.txt=" + text);
  if (text.empty()) return;
  const std::optional<int> money = ParseAmount(text);
  // Tests for the presence of a number, not its value: a typed 0 is valid and empties the purse.
  if (!money) {
    Log::Warn("OnSetMoney: not a whole number, money unchanged: " + text);
    return;
  }
  Log::Info("OnSetGameLv.money=" + std::to_string(*money));
  ChangeMoney(*money);
  Log::Info("OnSetGameLv.SelfMoney=" + std::to_string(GameConfigMgr::getInstance().SelfMoney()));
}

void CdkPanel::OnClose() { engine::Destroy(gameObject()); }

// Trims spaces only, then requires the number to use up the rest. " 500 " gives 500, "+5" gives 5
// and "-5" gives -5, while "+", "+-5", "12a" and "99999999999" (too large for an int) give
// nothing.
std::optional<int> CdkPanel::ParseAmount(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::nullopt;
  const std::size_t last = text.find_last_not_of(' ');
  const char* begin = text.data() + first;
  const char* end = text.data() + last + 1;
  // from_chars reads a minus sign but not a plus sign.
  if (*begin == '+') {
    ++begin;
    if (begin == end || *begin == '-') return std::nullopt;
  }
  int value = 0;
  const auto [stop, error] = std::from_chars(begin, end, value);
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

void CdkPanel::ChangeMoney(int money) {
  GameConfigMgr& progress = GameConfigMgr::getInstance();
  // The old balance has to be read before the setter below replaces it: going from 300 to 500
  // leaves 300 in TempMoney.
  if (money >= 0) progress.TempMoney = progress.SelfMoney();  // the store ignores a negative amount
  progress.SelfMoney(money);
}

}  // namespace game
