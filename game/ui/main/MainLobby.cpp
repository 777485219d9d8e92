/*
 * Draws the lobby from the stored progress and turns its taps into purchases, panels and sound
 * changes. Bind must come first, because the other methods work on the references it fills; Listen
 * then connects the messenger events and the taps. The two upgrade buttons share one path,
 * UpdateUpgrade for the look and Upgrade for the tap, and a constant Attribute record supplies
 * what differs. Coins pass through two values in the progress object: Upgrade leaves the old
 * amount in TempMoney, and ShowMoney counts from there to SelfMoney. Delayed work runs on the host
 * component.
 */
#include "game/ui/main/MainLobby.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/io/Prefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "game/battle/DamageCalculation.h"
#include "game/data/Formulas.h"
#include "game/data/GameConfigMgr.h"
#include "game/sdk/VideoRequest.h"
#include "game/sdk/ZanfoAndroidSdkMgr.h"
#include "game/shell/AudioMgr.h"
#include "game/shell/EventType.h"
#include "game/shell/Messenger.h"
#include "game/shell/Util.h"
#include "game/ui/main/LobbyRules.h"
#include "game/ui/main/MainScreenParts.h"
#include "game/ui/panels/LanguageText.h"
#include "game/ui/panels/PlayerGuidePanel.h"

namespace game {

using engine::Log;
using messenger::EventType;
using messenger::Messenger;
using util::Util;
using namespace main_screen;  // the screen's own small helpers

// ---------------------------------------------------------------- set-up

void MainLobby::Bind(const WidgetIndex& w) {
  // The names are matched at run time, so a widget renamed in the layout needs the same change
  // here. SetText and SetShown skip an empty reference.
  gameLevel = w.Get<engine::Text>("gameLevel");
  moneyNum = w.Get<engine::Text>("moneyNum");
  myMoneyIcon = w.Get<engine::Image>("myMoneyIcon");
  toBattleTouch = w.Node("toBattleTouch");
  imgToBattle = w.Get<engine::Image>("imgToBattle");
  bottonGroup = w.Node("bottonGroup");
  vs = w.Node("vs");
  leftHead = w.Get<engine::Image>("leftHead");
  rightHead = w.Get<engine::Image>("rightHead");
  chapterSlider = w.Get<engine::Slider>("chapterSlider");
  chapterTxt = w.Get<engine::Text>("chapterTxt");
  bossRoot = w.Node("bossRoot");
  bossSliderGo = w.Node("bossSliderGo");
  bossGuideGo = w.Node("bossGuideGo");
  libaoRoot = w.Node("libaoRoot");
  libao = w.Node("libao");
  audioRoot = w.Node("audioRoot");
  audioOpen = w.Node("audioOpen");
  audioClose = w.Node("audioClose");
  cdk = w.Node("cdk");

  bottonLeftGroup = w.Node("bottomLeftGroup");
  bottonRightGroup = w.Node("bottomRightGroup");
  leftLv = w.Get<engine::Text>("leftLv");
  rightLv = w.Get<engine::Text>("rightLv");
  leftTiLi = w.Get<engine::Text>("leftTiLi");
  rightPower = w.Get<engine::Text>("rightPower");
  leftMoney = w.Get<engine::Text>("leftMoney");
  rightMoney = w.Get<engine::Text>("rightMoney");
  tiLiTxt = w.Get<engine::Text>("tiLiTxt");
  powerTxt = w.Get<engine::Text>("powerTxt");
  tiliUpTxt = w.Get<engine::Text>("tiliUpTxt");
  liUpTxt = w.Get<engine::Text>("liUpTxt");
  noMoneyTxtL = w.Get<engine::Text>("noMoneyTxtL");
  noMoneyTxtR = w.Get<engine::Text>("noMoneyTxtR");
  tiliImg = w.Get<engine::Image>("tiliImg");
  llImg = w.Get<engine::Image>("llImg");
  lUpImg = w.Get<engine::Image>("lUpImg");
  rUpImg = w.Get<engine::Image>("rUpImg");
  tiliUp = w.Node("tiliUp");
  llUp = w.Node("llUp");

  // The upgrade buttons are handed the references filled above, so they have to be built after
  // those lookups.
  tiliButton_ = UpgradeButton({bottonLeftGroup, leftMoney, tiliImg, tiliUp, lUpImg});
  powerButton_ = UpgradeButton({bottonRightGroup, rightMoney, llImg, llUp, rUpImg});
}

// Works on bound widgets, so it belongs after Bind. The numbered texts come from the language
// records; when a record is missing, SetEnglishText leaves the widget's text as it was.
void MainLobby::ApplyEnglish() {
  if (imgToBattle) Util::SetSprite(*imgToBattle, "mainui_dianjikaidou_btn_en", "icon");
  SetText(powerTxt, "Ste");
  SetText(tiLiTxt, "Hp");
  SetEnglishText(noMoneyTxtL, "20");
  SetEnglishText(noMoneyTxtR, "20");
  SetEnglishText(tiliUpTxt, "44");
  SetEnglishText(liUpTxt, "45");
  if (myMoneyIcon) Util::SetSprite(*myMoneyIcon, "mainui_jinbi_en", "icon");
}

void MainLobby::Listen(std::function<void()> toBattle, std::function<void()> staminaBought) {
  // Kept for Upgrade, which calls it after a paid stamina level and accepts an empty function.
  staminaBought_ = std::move(staminaBought);
  listeners_.Add(EventType::MAINUI_SHOW_MONEY, this, &MainLobby::ShowMoney);
  listeners_.Add(EventType::CHECK_MAINUI_ATTRI_CAN_UPGRADE, this, &MainLobby::CheckUpdateAttrUpgrade);
  listeners_.Add(EventType::REFRESH_MAINUI_ATTRI_AND_MONEY, this, &MainLobby::RefreshAttrAndMoney);
  listeners_.Add(EventType::RELOAD_MAINUI_HEAD_IMG, this, &MainLobby::ShowHeadImg);
  listeners_.Add(EventType::SHOW_UPGRADE_TILI_EFF, this, &MainLobby::AfterGuanggaoShowTiliEff);
  listeners_.Add(EventType::SHOW_UPGRADE_POWER_EFF, this, &MainLobby::AfterGuanggaoShowPowerEff);
  listeners_.Add(EventType::REFRESH_MAINUI_BOSS, this, &MainLobby::ShowChapterMsg);
  // The taps are not part of listeners_, so StopListening does not remove them. Each action
  // captures this, and Later keeps it from running once the host, which owns the lobby, is gone.
  Util::AddClickListener(bottonLeftGroup.Get(), Later(host_, [this] { UpgradeTiLi(); }));
  Util::AddClickListener(bottonRightGroup.Get(), Later(host_, [this] { UpgradePower(); }));
  Util::AddClickListener(libao.Get(), Later(host_, [this] { HideLiBao(); }));
  Util::AddClickListener(audioRoot.Get(), Later(host_, [this] { SetAudio(); }));
  Util::AddClickListener(toBattleTouch.Get(), Later(host_, std::move(toBattle)));
  // The developer button is a plain button with its own click event.
  if (auto* button = cdk ? cdk->GetComponent<engine::Button>() : nullptr) {
    button->onClick().AddListener(Later(host_, [this] { ShowCdkPanel(); }));
  } else if (cdk) {
    // Reached only when the node exists but carries no Button; a missing node is passed over
    // without a log line.
    Log::Error("MainUiPanel: the developer button 'cdk' is not a button");
  }
}

// ---------------------------------------------------------------- the start screen

void MainLobby::ShowDeveloperButton(bool shown) { SetShown(cdk, shown); }
void MainLobby::ShowLevel() { SetText(gameLevel, std::to_string(Progress().GameLevel())); }

// This only ever hides the boss bar. Going back to ready does not bring it back: that takes a call
// to ShowBossBar, which also looks at the level.
void MainLobby::ShowStatus(GameStatus status) {
  SetShown(vs, status != GameStatus::end);
  SetShown(bottonGroup, status == GameStatus::ready);
  // The chapter bar belongs to the lobby: in a fight it would hide the fighters' heads.
  if (status != GameStatus::ready) SetShown(bossRoot, false);
}

void MainLobby::ShowStartTap(bool shown) {
  SetShown(toBattleTouch, shown);
  // Hiding the tap area also ends the endless pulse, but showing it does not start one; StartPulse
  // does that.
  if (!shown) imgToBattleTween.Kill();
}

void MainLobby::StartPulse() {
  if (!imgToBattle) return;
  // With -1 loops the tween never finishes by itself. It swings between the current scale and 1.1,
  // half a second each way, until StopPulse or ShowStartTap(false) kills it.
  imgToBattleTween =
      engine::Tweens::DOScale(imgToBattle->transform(), glm::vec3(1.1f), 0.5f).SetLoops(-1, engine::LoopType::Yoyo);
}

void MainLobby::StopPulse() {
  imgToBattleTween.Kill();
  // Killing the tween leaves the button at whatever size it had reached, say 1.06, so the scale is
  // put back to 1 by hand.
  if (imgToBattle) imgToBattle->transform().localScale(glm::vec3(1.0f));
}

void MainLobby::ShowGiftRoot(bool shown) { SetShown(libaoRoot, shown); }
// Hides the icon without planning its return, unlike HideLiBao; a caller that wants it back has to
// call ScheduleLiBao.
void MainLobby::HideGift() { SetShown(libao, false); }
void MainLobby::HideUpgradeButtons() { SetShown(bottonGroup, false); }
// Plans a single appearance, not a repeating one; HideLiBao plans the next. The delay is 0 when
// the player's default attributes are missing or their time does not parse.
void MainLobby::ScheduleLiBao() { host_.Invoke([this] { ShowLiBao(); }, AirdropSeconds()); }
// The bar appears from level 3 on, the same level at which ShowBossGuide explains it.
void MainLobby::ShowBossBar() { SetShown(bossRoot, Progress().GameLevel() > 2); }

void MainLobby::ShowBossGuide() {
  // The guide is for level 3 alone and is skipped once its key exists. The key is written in the
  // callback handed to ShowBoss, not here, so a panel that fails to open leaves the guide still
  // due.
  if (Progress().GameLevel() != 3 || engine::Prefs::HasKey("show_boss_guide")) return;
  Log::Info("show_boss_guide");
  if (PlayerGuidePanel* guide = OpenGuide()) {
    guide->ShowBoss(5, bossSliderGo.Get(), bossGuideGo.Get(), [] {
      engine::Prefs::SetInt("show_boss_guide", 1);
      Sdk().BossGuide();
    });
  }
}

void MainLobby::ShowMoney() {
  // A counter still running would go on writing to the same text as the new one, so it ends first.
  moneyChangeTween.Kill();
  const GameConfigMgr& progress = Progress();
  // The setter captures this copy of the reference instead of the lobby, and tests it on every
  // step in case the text has gone.
  engine::Ref<engine::Text> counter = moneyNum;
  // The start value is copied into the getter, so a later change to TempMoney does not disturb a
  // running count. After an upgrade costing 120 out of 500 coins, it runs from 500 to 380.
  moneyChangeTween = engine::Tweens::To([from = progress.TempMoney] { return from; },
                                        [counter](int value) {
                                          if (counter) counter->text(Util::GetMoneyShow(value));
                                        },
                                        progress.SelfMoney(), 0.3f)
                         .SetTarget(engine::Ref<engine::Object>(&host_));
}

void MainLobby::ShowAttr() {
  const GameConfigMgr& progress = Progress();
  SetText(leftLv, "lv " + std::to_string(progress.SelfTiLiLevel()));
  SetText(leftTiLi, std::to_string(progress.GetSelfTiLiValue()));
  SetText(rightLv, "lv " + std::to_string(progress.SelfPowerLevel()));
  SetText(rightPower, std::to_string(progress.GetSelfPowerValue()));
}

void MainLobby::ShowHeadImg() {
  if (leftHead) Util::SetSprite(*leftHead, "head_suit__small", "head");
  if (!rightHead) return;
  const GameConfigMgr& progress = Progress();
  // Boss levels take the picture from the boss table, other levels from the referee's current
  // enemy.
  if (Formulas::IsBossLevel(progress.GameLevel())) {
    // CurrBossIdx counts from 1 and the table from 0, hence the minus one. An index outside the
    // table makes at() throw instead of reading past the end.
    Util::SetSprite(*rightHead, progress.BossConigs().at(progress.CurrBossIdx() - 1).bossFaceSmall, "head");
  } else if (const std::string& head = Referee().CurrEnemy().head_small; !head.empty()) {
    // An enemy without a picture name never gets here, so the head keeps the sprite it had.
    Util::SetSprite(*rightHead, head, "head");
  }
}

void MainLobby::ShowChapterMsg() {
  const GameConfigMgr& progress = Progress();
  const int level = progress.GameLevel();
  if (chapterSlider) chapterSlider->value(LobbyRules::ChapterFill(level));
  SetText(chapterTxt, LobbyRules::ChapterCaption(level, BossName(progress.CurrBossIdx()), progress.CurrLanguageType()));
}

void MainLobby::ShowLiBao() { SetShown(libao, true); }

// One turn of the gift's cycle: the icon goes, the airdrop panel opens and the next appearance is
// planned. The wait starts at the tap, not when the panel closes.
void MainLobby::HideLiBao() {
  SetShown(libao, false);
  Util::LoadUi("KongTouJiangLiPanel");
  ScheduleLiBao();
}

void MainLobby::ShowAudio() {
  const bool on = AudioMgr::getInstance().IsMusicOn();
  SetShown(audioClose, !on);
  SetShown(audioOpen, on);
  // Music that is off is stopped in any state, but music that is on is started only in the ready
  // state. Switching it on during a fight therefore changes the icons and the setting and starts
  // nothing here.
  if (!on) {
    AudioMgr::getInstance().StopBgMusic();
  } else if (Referee().gameStatus() == GameStatus::ready) {
    AudioMgr::getInstance().PlayBgMusic();
  }
}

void MainLobby::SetAudio() {
  AudioMgr& audio = AudioMgr::getInstance();
  // IsMusicOn reads without an argument and writes with one. The flip has to come before
  // ShowAudio, which reads the setting again to choose icon and playback.
  audio.IsMusicOn(!audio.IsMusicOn());
  Log::Info(std::string("SetAudio.AudioMgr.getInstance().IsMusicOn=") + (audio.IsMusicOn() ? "True" : "False"));
  ShowAudio();
}

void MainLobby::ShowCdkPanel() { Util::LoadUi("GameCdkPanel"); }

void MainLobby::ResetAttr() {
  tiliButton_.StopBobbing();
  powerButton_.StopBobbing();
}

// ---------------------------------------------------------------- attribute upgrades

// What tells the stamina button from the power button; the rules are one.
struct MainLobby::Attribute {
  const char* name;          // in the look's log: "Tili", "Power"
  const char* costLabel;     // ",tiliMoney=", ",powerMoney="
  const char* shortageLine;  // the log of a tap the coins do not reach
  const char* upgradedLine;  // the log of a paid level
  VideoRequest video;        // the request kind of the free level
  // The member pointers are applied to the progress object at each use, so these constant records
  // hold no cost or level that could go stale.
  int (GameConfigMgr::*cost)() const;
  int (GameConfigMgr::*level)() const;
  void (GameConfigMgr::*setLevel)(int);
  bool refreshesHp;  // a stamina level raises the maximum hit points
};

// The values follow the field order of Attribute. The level getter and setter share one name, so
// each cast picks the overload by its signature; without it the address would be ambiguous.
const MainLobby::Attribute MainLobby::kTiLi = {
    "Tili",
    ",tiliMoney=",
    "体力升级金币不够,money = ",
    "UpgradeTiLi = ",
    VideoRequest::tiLi,
    &GameConfigMgr::UpgradeTiLiNeedMoney,
    static_cast<int (GameConfigMgr::*)() const>(&GameConfigMgr::SelfTiLiLevel),
    static_cast<void (GameConfigMgr::*)(int)>(&GameConfigMgr::SelfTiLiLevel),
    true};
const MainLobby::Attribute MainLobby::kPower = {
    "Power",
    ",powerMoney=",
    "力量升级金币不够,money = ",
    "UpgradePower = ",
    VideoRequest::power,
    &GameConfigMgr::UpgradePowerNeedMoney,
    static_cast<int (GameConfigMgr::*)() const>(&GameConfigMgr::SelfPowerLevel),
    static_cast<void (GameConfigMgr::*)(int)>(&GameConfigMgr::SelfPowerLevel),
    false};

void MainLobby::UpdateTiliUpgrade() { UpdateUpgrade(kTiLi, tiliButton_); }
void MainLobby::UpdatePowerUpgrade() { UpdateUpgrade(kPower, powerButton_); }
void MainLobby::UpgradeTiLi() { Upgrade(kTiLi, tiliButton_); }
void MainLobby::UpgradePower() { Upgrade(kPower, powerButton_); }

// The button's look: the price when the coins reach it, the free video offer when not.
void MainLobby::UpdateUpgrade(const Attribute& attribute, UpgradeButton& button) {
  const GameConfigMgr& progress = Progress();
  const int money = progress.SelfMoney();
  const int cost = (progress.*attribute.cost)();
  // Exactly enough coins count as affordable. Upgrade refuses only when the coins are below the
  // cost, so both agree at the boundary: 100 coins for a price of 100 show the price and buy the
  // level.
  const bool affordable = money >= cost;
  Log::Info(std::string("canUpdate") + attribute.name + "=" + (affordable ? "True" : "False") +
            ",myMoney=" + std::to_string(money) + attribute.costLabel + std::to_string(cost));
  button.ShowLook(affordable, cost, English());
}

// A tap on an upgrade button: pays for a level, or asks for the video when the coins do not reach.
void MainLobby::Upgrade(const Attribute& attribute, UpgradeButton& button) {
  GameConfigMgr& progress = Progress();
  // Tested before the cost, so a tap at the top level ends here without a price lookup or a video
  // request.
  if ((progress.*attribute.level)() >= ProgressStore::kMaxLevel) {
    // Neither coins nor a video buy a level past the top.
    Log::Info(attribute.upgradedLine + std::to_string((progress.*attribute.level)()) + " is the top level");
    return;
  }
  // Read once, before the level changes, so the shortage test, the log and the payment all use the
  // same price.
  const int cost = (progress.*attribute.cost)();
  // The coins are compared afresh at the tap, whatever look the button had. When they fall short,
  // this path only asks for the video: coins and level stay untouched here.
  if (progress.SelfMoney() < cost) {
    Log::Info(attribute.shortageLine + std::to_string(progress.SelfMoney()) + ",up = " + std::to_string(cost));
    Sdk().OnShowShiPin(attribute.video);
    return;
  }
  // Ends a pulse left from an earlier tap before this purchase starts its own below.
  button.StopPulse();
  {
    // The coins paid and the level bought (with its power gain) are stored
    // together: a game killed in between keeps both or neither.
    engine::Prefs::Batch batch;
    // The old amount must be saved before the payment lowers it, because ShowMoney takes it as the
    // start of its count.
    progress.TempMoney = progress.SelfMoney();
    progress.SelfMoney(progress.SelfMoney() - cost);
    (progress.*attribute.setLevel)((progress.*attribute.level)() + 1);
  }
  // Called after the block has closed the batch, so the callback finds the coins and the level
  // already changed. Power levels skip it.
  if (attribute.refreshesHp && staminaBought_) staminaBought_();
  AudioMgr::getInstance().PlaySound("shuxingshengji");
  // The level is read again here, so the log names the one just bought.
  Log::Info(attribute.upgradedLine + std::to_string((progress.*attribute.level)()));
  button.Pulse();
  button.ShowEffect();
}

void MainLobby::CheckUpdateAttrUpgrade() {
  UpdateTiliUpgrade();
  UpdatePowerUpgrade();
}

void MainLobby::RefreshAttrAndMoney() {
  ShowAttr();
  ShowMoney();
  Referee().GetPlayerHp();
}

void MainLobby::ShowUpgradeTiliEff() { tiliButton_.ShowEffect(); }
void MainLobby::HideUpgradeEffects() {
  tiliButton_.HideEffect();
  powerButton_.HideEffect();
}
void MainLobby::ShowUpgradePowerEff() { powerButton_.ShowEffect(); }

// The wait runs as a named routine on the host, so the event handler returns at once and the
// effect follows later.
void MainLobby::AfterGuanggaoShowTiliEff() { host_.StartRoutine("DelayShowUpgradeTiliEff", DelayShowUpgradeTiliEff()); }
void MainLobby::AfterGuanggaoShowPowerEff() { host_.StartRoutine("DelayShowUpgradePowerEff", DelayShowUpgradePowerEff()); }

engine::Routine MainLobby::DelayShowUpgradeTiliEff() {
  co_await engine::WaitSeconds(kVideoEffectDelay);
  // Reached only after the wait and still working on this lobby, which is why the routine runs on
  // the component that owns it.
  ShowUpgradeTiliEff();
}

// The power button's twin of the routine above, started under its own name so that the two waits
// are told apart.
engine::Routine MainLobby::DelayShowUpgradePowerEff() {
  co_await engine::WaitSeconds(kVideoEffectDelay);
  ShowUpgradePowerEff();
}

}  // namespace game
