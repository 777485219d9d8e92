#pragma once

#include <array>
#include <string>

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
#include "game/shell/Messenger.h"
#include "game/shell/WidgetIndex.h"
#include "game/ui/main/HpBar.h"

namespace game {

// The main screen's fight overlay: the power gauge and its grade, both
// hit-point bars, the opponent's speech bubble, the boost and weaken offers.
// It binds its own widgets by name, listens to its own events and runs its
// routines on the screen's component (`host`), which owns it; the screen
// decides when a fight starts and ends.
class FightOverlay {
 public:
  static constexpr float kWeakenAnswerTimeout = 90.0f;  // real seconds a weaken video may take

  explicit FightOverlay(engine::Component& host) : host_(host) {}
  FightOverlay(const FightOverlay&) = delete;
  FightOverlay& operator=(const FightOverlay&) = delete;

  void Bind(const WidgetIndex& w);
  void ApplyEnglish();
  // The gauge, the boost offer and the weaken offer answer taps; the events
  // of the overlay reach it until StopListening.
  void Listen();
  void StopListening() { listeners_.Clear(); }
  // No grade, speech or offer on a fresh screen.
  void HideOffersAndSpeech();

  // MAINUI_SHOW_POWER: a player's turn begins (true), or the gauge goes away.
  void UpdatePowerStatus(bool isShow);
  // The pointer stops where it is (the start tap area hides).
  void StopPointer() { tween.Kill(); }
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
  void HideBoostBadge();

  void RefreshSelfHp(HpChange change);
  void RefreshEnemyHp(HpChange change);
  // The narrator line before a fight, drawn at random.
  void ShowEnemySpeak();
  // The narrator falls silent: the fight starts.
  void StopSpeech();
  // The taunt (1) or the plea (2) of a player's turn.
  void ShowEnemySpeakInBattle(int idx);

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

  float currAngle() const { return _currAngle; }
  bool IsSwinging() const { return tween.IsPlaying() && !guidedTurn_; }
  bool awaitingWeakenAnswer() const { return host_.IsRoutineRunning("WaitForWeakenAnswer"); }

 private:
  void StartGuidedTurn(float duration);
  void FinishGuidedTurn(float targetAngle);
  void StartSwing(float duration);
  void StrikeAtRandom();
  void ResizeSpeechBubble();
  engine::Routine ShowEnemySpeakTxt(config::ReadyEnemySpeakConfig msg);
  engine::Routine HideEnemySpeakInBattle(float seconds);
  engine::Routine HideWeaken();
  engine::Routine DelayToWeaken(bool isTrue);
  engine::Routine WaitForWeakenAnswer();

  engine::Component& host_;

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

  engine::TweenHandle tween;          // the gauge pointer
  engine::TweenHandle hpChangeTween;  // the hit-point counter of either bar
  float _currAngle = 0.0f;            // the pointer's z rotation in degrees
  bool guidedTurn_ = false;           // the pointer moves by itself to the guided angle
  HpBar selfBar_;
  HpBar enemyBar_;
  messenger::Subscriptions listeners_;
};

}  // namespace game
