#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/shell/GameTypes.h"
#include "game/shell/Messenger.h"
#include "game/shell/WidgetIndex.h"
#include "game/ui/main/UpgradeButton.h"

namespace game {

// The main screen's lobby between fights: level, chapter bar with its boss,
// heads, attributes and their upgrade buttons, coins, the pulsing start
// button, gift icon, music switch and developer button. It binds its own
// widgets by name, listens to its own events and runs its delayed calls on
// the screen's component (`host`), which owns it.
class MainLobby {
 public:
  explicit MainLobby(engine::Component& host) : host_(host) {}
  MainLobby(const MainLobby&) = delete;
  MainLobby& operator=(const MainLobby&) = delete;

  void Bind(const WidgetIndex& w);
  void ApplyEnglish();
  // The lobby's taps and events; `toBattle` is the start tap, `staminaBought`
  // redraws the player's bar after a paid stamina level.
  void Listen(std::function<void()> toBattle, std::function<void()> staminaBought);
  void StopListening() { listeners_.Clear(); }

  // The developer button shows in Debug builds on the start screen.
  void ShowDeveloperButton(bool shown);
  void ShowLevel();
  // Which lobby widgets show in the battle state `status`.
  void ShowStatus(GameStatus status);
  void ShowStartTap(bool shown);
  // The start button pulses until the fight starts.
  void StartPulse();
  void StopPulse();
  void ShowGiftRoot(bool shown);
  void HideGift();
  void HideUpgradeButtons();
  // The gift comes back after the airdrop interval.
  void ScheduleLiBao();
  void ShowBossGuide();
  void ShowBossBar();

  // MAINUI_SHOW_MONEY: the coin counter runs from the old to the new amount.
  void ShowMoney();
  void ShowAttr();
  // RELOAD_MAINUI_HEAD_IMG: the player's and the opponent's (or boss's) heads.
  void ShowHeadImg();
  // REFRESH_MAINUI_BOSS: chapter bar and caption.
  void ShowChapterMsg();
  void ShowLiBao();
  // Tap on the gift: opens the airdrop panel; the gift comes back later.
  void HideLiBao();
  void ShowAudio();
  // Tap on the music switch.
  void SetAudio();
  void ShowCdkPanel();
  // The upgrade arrows stop bobbing (a fight starts).
  void ResetAttr();

  void UpgradeTiLi();
  void UpgradePower();
  void UpdateTiliUpgrade();
  void UpdatePowerUpgrade();
  // CHECK_MAINUI_ATTRI_CAN_UPGRADE: both buttons' looks again.
  void CheckUpdateAttrUpgrade();
  // REFRESH_MAINUI_ATTRI_AND_MONEY: texts, coins and full hit points.
  void RefreshAttrAndMoney();
  void ShowUpgradeTiliEff();
  void ShowUpgradePowerEff();
  void HideUpgradeEffects();
  // SHOW_UPGRADE_TILI_EFF / SHOW_UPGRADE_POWER_EFF: the effect 0.3 s after a video level.
  void AfterGuanggaoShowTiliEff();
  void AfterGuanggaoShowPowerEff();

 private:
  struct Attribute;
  static const Attribute kTiLi;
  static const Attribute kPower;
  void UpdateUpgrade(const Attribute& attribute, UpgradeButton& button);
  void Upgrade(const Attribute& attribute, UpgradeButton& button);
  engine::Routine DelayShowUpgradeTiliEff();
  engine::Routine DelayShowUpgradePowerEff();

  engine::Component& host_;

  engine::Ref<engine::Text> gameLevel;
  engine::Ref<engine::Text> moneyNum;
  engine::Ref<engine::Image> myMoneyIcon;
  engine::Ref<engine::GameObject> toBattleTouch;
  engine::Ref<engine::Image> imgToBattle;
  engine::Ref<engine::GameObject> bottonGroup;
  engine::Ref<engine::GameObject> vs;
  engine::Ref<engine::Image> leftHead;
  engine::Ref<engine::Image> rightHead;
  engine::Ref<engine::Slider> chapterSlider;
  engine::Ref<engine::Text> chapterTxt;
  engine::Ref<engine::GameObject> bossRoot;
  engine::Ref<engine::GameObject> bossSliderGo;
  engine::Ref<engine::GameObject> bossGuideGo;
  engine::Ref<engine::GameObject> libaoRoot;
  engine::Ref<engine::GameObject> libao;
  engine::Ref<engine::GameObject> audioRoot;
  engine::Ref<engine::GameObject> audioOpen;
  engine::Ref<engine::GameObject> audioClose;
  engine::Ref<engine::GameObject> cdk;

  engine::Ref<engine::GameObject> bottonLeftGroup;   // node "bottomLeftGroup"
  engine::Ref<engine::GameObject> bottonRightGroup;  // node "bottomRightGroup"
  engine::Ref<engine::Text> leftLv, rightLv, leftTiLi, rightPower, leftMoney, rightMoney;
  engine::Ref<engine::Text> tiLiTxt, powerTxt, tiliUpTxt, liUpTxt, noMoneyTxtL, noMoneyTxtR;
  engine::Ref<engine::Image> tiliImg, llImg, lUpImg, rUpImg;
  engine::Ref<engine::GameObject> tiliUp, llUp;

  engine::TweenHandle imgToBattleTween;  // the start button's pulse
  engine::TweenHandle moneyChangeTween;  // the coin counter
  UpgradeButton tiliButton_;
  UpgradeButton powerButton_;
  std::function<void()> staminaBought_;
  messenger::Subscriptions listeners_;
};

}  // namespace game
