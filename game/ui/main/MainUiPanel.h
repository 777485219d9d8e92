#pragma once

#include <array>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/data/InBattleEnemySpeakConfig.h"
#include "game/data/ReadyEnemySpeakConfig.h"
#include "game/shell/GameTypes.h"
#include "game/shell/MainScreen.h"
#include "game/shell/Messenger.h"
#include "game/shell/WidgetIndex.h"
#include "game/ui/main/HpBar.h"
#include "game/ui/main/UpgradeButton.h"

namespace game {

// The one screen that is always there: the lobby between fights (level,
// chapter bar, heads, attributes and their upgrade buttons, coins, the
// pulsing start button, gift icon, music switch, developer button) and the
// overlay of a fight (power gauge, hit-point bars, the opponent's speech
// bubble, the boost and weaken offers). It keeps almost no state: it reads
// the fight from DamageCalculation and the player from GameConfigMgr and
// answers events, taps and its own routines.
//
// Its widgets are the nodes of the same name below its object (see
// WidgetIndex), bound when it first wakes. Start-up calls Init then StartUi.
class MainUiPanel : public engine::Component, public MainScreen {
 public:
  // How long the screen waits for the host to answer a weaken video before
  // the opponent strikes anyway, in real seconds.
  static constexpr float kWeakenAnswerTimeout = 90.0f;

  // Throws an engine::PrefabError starting with `owner` unless the layout
  // at `root` has every widget the screen binds: start-up's check of the
  // screen's file.
  static void CheckLayout(engine::GameObject& root, const std::string& owner);

  // ---- Set-up and the start screen ----
  // Sets the screen up for the stored level and registers every listener.
  void Init() override;
  // The start screen of the current level: guide steps, heads, speech, music.
  void StartUi() override;
  // REFRESH_MAINUI_UI_STATUS: back to the start screen after a fight; the
  // start screen itself follows one frame later.
  void ToStartUI();
  // Which start-screen widgets show in the current battle state.
  void RefreshUiStatus();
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

  // ---- Attribute upgrades ----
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
  // SHOW_UPGRADE_TILI_EFF / SHOW_UPGRADE_POWER_EFF: the effect 0.3 s after a video level.
  void AfterGuanggaoShowTiliEff();
  void AfterGuanggaoShowPowerEff();

  // ---- The power gauge ----
  // Tap on the start button (also the end of the first guide step).
  void OnToBattle();
  // MAINUI_SHOW_TOBATTLE: shows or hides the start tap area.
  void RefreshBattleTouchStatus(bool isShow);
  // MAINUI_SHOW_POWER: a player's turn begins (true), or the gauge goes away.
  void UpdatePowerStatus(bool isShow);
  // Tap on the gauge: stops the pointer and strikes.
  void PowerTouch();
  // The guided blow of the first fight, with the strength the guide chose.
  void PowerToPlayerGuide(double _val);
  // HIDE_MAINUI_POWER_IMG: the grade of the last blow goes away.
  void HidePowerImg();
  // REFRESH_MAINUI_POWER_VALUE: the gauge shows the power with any boost.
  void OnRefreshPanDingTiaoPowerValue();
  // Shows English grade image idx (1–3) only; 0 hides them all.
  void ShowAndHideAllPowerTypeImgs(int idx);

  // ---- Hit points and speech ----
  void RefreshSelfHp(HpChange change);
  void RefreshEnemyHp(HpChange change);
  // The narrator line before a fight, drawn at random.
  void ShowEnemySpeak();
  // The taunt (1) or the plea (2) of a player's turn.
  void ShowEnemySpeakInBattle(int idx);

  // ---- Boost and weaken ----
  // Tap on the boost offer: asks for its video.
  void OnUseZhuLi();
  // MAINUI_ZHULI_END_ACTION: the boost video paid out; this turn's blow is 1.5×.
  void ZhuLiGuangGaoEnd();
  // SHOW_MAINUI_WEAKEN: the opponent's turn; the weaken offer shows for 1.5 s.
  void OnShowWeaken();
  // Tap on the weaken offer: asks for its video.
  void OnWeaken();
  // SHOW_MAINUI_WEAKEN_RETURN: the weaken video's answer.
  void OnWeakenReturn(bool isTrue);

  // ---- Read by scripts, tests and benchmarks ----
  // The pointer's rotation in degrees, 0 to -108, as the swing last set it.
  float currAngle() const { return _currAngle; }
  // Whether the pointer is swinging on a player's turn.
  bool IsSwinging() const { return tween.IsPlaying() && !guidedTurn_; }
  // Whether the screen waits for the host's answer to a weaken video.
  // (The answer's wait is the routine "WaitForWeakenAnswer": an answer stops it.)
  bool awaitingWeakenAnswer() const { return IsRoutineRunning("WaitForWeakenAnswer"); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // A call of `method` that does nothing once this screen is gone; taps and
  // guide steps hold these.
  std::function<void()> Later(void (MainUiPanel::*method)());
  struct Attribute;
  static const Attribute kTiLi;
  static const Attribute kPower;
  void UpdateUpgrade(const Attribute& attribute, UpgradeButton& button);
  void Upgrade(const Attribute& attribute, UpgradeButton& button);
  void BindWidgets(const WidgetIndex& w);
  void AddListener();
  void AddClickListeners();
  void ApplyEnglish();
  void ShowFirstPlayGuide();
  void ShowBossGuide();
  void StartGuidedTurn(float duration);
  void FinishGuidedTurn(float targetAngle);
  void StartSwing(float duration);
  void StrikeAtRandom();
  void ResizeSpeechBubble();
  void SendLevelStartAnalytics(int level) const;
  bool English() const;

  engine::Routine ShowStartUi();
  bool GuideOpen() const;
  engine::Routine ShowEnemySpeakTxt(config::ReadyEnemySpeakConfig msg);
  engine::Routine HideEnemySpeakInBattle(config::InBattleEnemySpeakConfig cfg);
  engine::Routine HideWeaken();
  engine::Routine DelayToWeaken(bool isTrue);
  engine::Routine WaitForWeakenAnswer();
  engine::Routine DelayShowUpgradeTiliEff();
  engine::Routine DelayShowUpgradePowerEff();

  // Start screen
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

  // Upgrade buttons
  engine::Ref<engine::GameObject> bottonLeftGroup;   // node "bottomLeftGroup"
  engine::Ref<engine::GameObject> bottonRightGroup;  // node "bottomRightGroup"
  engine::Ref<engine::Text> leftLv, rightLv, leftTiLi, rightPower, leftMoney, rightMoney;
  engine::Ref<engine::Text> tiLiTxt, powerTxt, tiliUpTxt, liUpTxt, noMoneyTxtL, noMoneyTxtR;
  engine::Ref<engine::Image> tiliImg, llImg, lUpImg, rUpImg;
  engine::Ref<engine::GameObject> tiliUp, llUp;

  // Battle overlay
  engine::Ref<engine::GameObject> powerGo;
  engine::Ref<engine::GameObject> pointerRoot;
  engine::Ref<engine::GameObject> powerTouch;
  engine::Ref<engine::Text> currPower;
  engine::Ref<engine::Image> powerTypeImg;
  std::array<engine::Ref<engine::GameObject>, 3> powerTypeImgEn;  // ordinary, excellent, perfect
  engine::Ref<engine::Text> leftHp, rightHp, hpMoveL, hpMoveR;
  engine::Ref<engine::Slider> leftHpValue, rightHpValue;
  engine::Ref<engine::GameObject> leftHpMove, rightHpMove;
  engine::Ref<engine::GameObject> enemySpeakParent;
  engine::Ref<engine::Text> enemySpeakTxt;
  engine::Ref<engine::GameObject> freeUpRoot, weakenRoot;
  engine::Ref<engine::Image> freeUpImg;
  engine::Ref<engine::Text> freeUpTxt, zhuliTxt;

  // Tweens a later step may kill
  engine::TweenHandle tween;             // the gauge pointer
  engine::TweenHandle imgToBattleTween;  // the start button's pulse
  engine::TweenHandle moneyChangeTween;  // the coin counter
  engine::TweenHandle hpChangeTween;     // the hit-point counter of either bar

  float _currAngle = 0.0f;  // the pointer's z rotation in degrees

  HpBar selfBar_;
  HpBar enemyBar_;
  UpgradeButton tiliButton_;
  UpgradeButton powerButton_;
  messenger::Subscriptions listeners_;  // Init registers them, OnDestroy removes them
  bool guidedTurn_ = false;  // the pointer moves by itself to the guided angle
  bool startUiPending_ = false;   // the start screen's set-up follows next frame
  bool startTapWaiting_ = false;  // a start tap came before that set-up
};

}  // namespace game
