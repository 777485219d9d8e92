/*
 * Carries one fight turn from gauge to blow: UpdatePowerStatus starts the pointer, PowerTouch
 * turns the angle it stopped at into a strength, and the referee works out the damage. The
 * opponent's turn starts in OnShowWeaken and ends in a blow after a short offer, a video answer or
 * a timeout. Named routines on the host hold these waits, so stopping one by name cancels the blow
 * or the hiding it would have made. Bind has to run before Listen and the refreshes, since they
 * use the widgets and bars it fills in.
 */
#include "game/ui/main/FightOverlay.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/DamageCalculation.h"
#include "game/data/GameConfigMgr.h"
#include "game/data/NumberText.h"
#include "game/sdk/VideoRequest.h"
#include "game/sdk/ZanfoAndroidSdkMgr.h"
#include "game/shell/AudioMgr.h"
#include "game/shell/EventType.h"
#include "game/shell/Messenger.h"
#include "game/shell/Util.h"
#include "game/ui/main/EnemySpeech.h"
#include "game/ui/main/EnemySpeechBubble.h"
#include "game/ui/main/GaugeMath.h"
#include "game/ui/main/LobbyRules.h"
#include "game/ui/main/MainScreenParts.h"
#include "game/ui/panels/PlayerGuidePanel.h"

namespace game {

using engine::Log;
using messenger::EventType;
using messenger::Messenger;
using util::Util;
using namespace main_screen;  // the screen's own small helpers

// ---------------------------------------------------------------- set-up

void FightOverlay::Bind(const WidgetIndex& w) {
  powerGo = w.Node("powerGo");
  pointerRoot = w.Node("pointerRoot");
  powerTouch = w.Node("powerTouch");
  currPower = w.Get<engine::Text>("currPower");
  powerTypeImg = w.Get<engine::Image>("powerTypeImg");
  // The count asked for is the array's own size, so the copy fits. Element i is the picture for
  // grade i + 1.
  const auto grades = w.Nodes("powerTypeImgEn", powerTypeImgEn.size());
  std::copy(grades.begin(), grades.end(), powerTypeImgEn.begin());
  leftHp = w.Get<engine::Text>("leftHp");
  rightHp = w.Get<engine::Text>("rightHp");
  hpMoveL = w.Get<engine::Text>("hpMoveL");
  hpMoveR = w.Get<engine::Text>("hpMoveR");
  leftHpValue = w.Get<engine::Slider>("leftHpValue");
  rightHpValue = w.Get<engine::Slider>("rightHpValue");
  leftHpMove = w.Node("leftHpMove");
  rightHpMove = w.Node("rightHpMove");
  enemySpeakParent = w.Node("enemySpeakParent");
  enemySpeakTxt = w.Get<engine::Text>("enemySpeakTxt");
  freeUpRoot = w.Node("freeUpRoot");
  weakenRoot = w.Node("weakenRoot");
  freeUpImg = w.Get<engine::Image>("freeUpImg");
  freeUpTxt = w.Get<engine::Text>("freeUpTxt");
  zhuliTxt = w.Get<engine::Text>("zhuliTxt");

  // A missing trail node gives a null transform instead of a dereference, so the bar can still be
  // built.
  auto trail = [](const engine::Ref<engine::GameObject>& node) {
    return node ? engine::RefTo(node->transform()) : nullptr;
  };
  // Both bars call their writer with current before maximum, but WriteSelfHpText takes the maximum
  // first, so this lambda swaps the two. The enemy writer below keeps the order. The two bars also
  // get opposite x values, -70 and 70.
  selfBar_ = HpBar(
      {leftHp, leftHpValue, trail(leftHpMove), hpMoveL},
      [](std::string& out, int current, int maximum) { LobbyRules::WriteSelfHpText(out, maximum, current); },
      glm::vec3(-70.0f, 0.0f, 0.0f));
  enemyBar_ = HpBar(
      {rightHp, rightHpValue, trail(rightHpMove), hpMoveR},
      [](std::string& out, int current, int maximum) { LobbyRules::WriteEnemyHpText(out, current, maximum); },
      glm::vec3(70.0f, 0.0f, 0.0f));
}

void FightOverlay::ApplyEnglish() {
  SetEnglishText(freeUpTxt, "43");
  SetEnglishText(zhuliTxt, "47");
  // The weaken offer is a picture with words: its English form.
  if (auto* weaken = weakenRoot ? weakenRoot->GetComponent<engine::Image>() : nullptr) {
    Util::SetSprite(*weaken, "mainui_xueruo_btn_en", "icon");
  }
}

void FightOverlay::Listen() {
  listeners_.Add(EventType::REFRESH_MAINUI_SELFPLAYER_HP, this, &FightOverlay::RefreshSelfHp);
  listeners_.Add(EventType::REFRESH_MAINUI_ENEMYPLAYER_HP, this, &FightOverlay::RefreshEnemyHp);
  listeners_.Add(EventType::MAINUI_SHOW_POWER, this, &FightOverlay::UpdatePowerStatus);
  listeners_.Add(EventType::REFRESH_MAINUI_POWER_VALUE, this, &FightOverlay::OnRefreshPanDingTiaoPowerValue);
  listeners_.Add(EventType::HIDE_MAINUI_POWER_IMG, this, &FightOverlay::HidePowerImg);
  listeners_.Add(EventType::MAINUI_ZHULI_END_ACTION, this, &FightOverlay::ZhuLiGuangGaoEnd);
  listeners_.Add(EventType::SHOW_MAINUI_WEAKEN, this, &FightOverlay::OnShowWeaken);
  listeners_.Add(EventType::SHOW_MAINUI_WEAKEN_RETURN, this, &FightOverlay::OnWeakenReturn);
  // The taps are bound on the widgets and not kept in listeners_, so StopListening leaves them in
  // place. Binding again replaces the earlier action, so a tap does not run twice.
  Util::AddClickListener(powerTouch.Get(), Later(host_, [this] { PowerTouch(); }));
  Util::AddClickListener(freeUpRoot.Get(), Later(host_, [this] { OnUseZhuLi(); }));
  Util::AddClickListener(weakenRoot.Get(), Later(host_, [this] { OnWeaken(); }));
}

void FightOverlay::HideOffersAndSpeech() {
  SetShown(enemySpeakParent, false);
  SetShown(freeUpRoot, false);
  ShowAndHideAllPowerTypeImgs(0);
  HideBoostBadge();
  SetShown(weakenRoot, false);
}

void FightOverlay::HideBoostBadge() { SetShown(freeUpImg, false); }

// ---------------------------------------------------------------- the power gauge

void FightOverlay::UpdatePowerStatus(bool isShow) {
  Log::Info(std::string("isShow = ") + (isShow ? "True" : "False"));
  SetShown(powerTypeImg, false);
  // The swing reads its starting angle from _currAngle, so this reset must come before StartSwing;
  // otherwise the pointer would set off from where the last blow stopped.
  _currAngle = 0.0f;
  GameConfigMgr& progress = Progress();
  SetText(currPower, std::to_string(progress.GetSelfPowerValue()));
  if (pointerRoot) pointerRoot->transform().localEulerAngles(glm::vec3(0.0f));
  const float duration = progress.GetCurrPandDingTime();
  // The guided turn returns early: no tap area, no boost offer, no speech and no BeginPlayerTurn
  // call. Hiding the gauge in the first fight still takes the common path below.
  if (isShow && progress.IsFirstPlay()) {
    StartGuidedTurn(duration);
    SetShown(powerGo, true);
    return;
  }
  guidedTurn_ = false;
  if (isShow) StartSwing(duration);
  SetShown(powerGo, isShow);
  SetShown(powerTouch, isShow);
  if (isShow) {
    SetShown(freeUpRoot, true);
    DamageCalculation& referee = Referee();
    const int turn = referee.BeginPlayerTurn();
    Log::Info({"currHuiIdx=", engine::LogNumber(turn)});
    // Turn 1 taunts. Turn 2 pleads only when the player is strictly ahead: 80 against 50 pleads,
    // 50 against 50 stays silent. Later turns start no line.
    if (turn == 1) {
      ShowEnemySpeakInBattle(static_cast<int>(EnemySpeech::InBattle::taunt));
    } else if (turn == 2 && referee.SelfLastHp() > referee.EnemyLastHp()) {
      ShowEnemySpeakInBattle(static_cast<int>(EnemySpeech::InBattle::plea));
    }
  }
  // Runs on showing and on hiding alike, so the boost stored by ZhuLiGuangGaoEnd lasts no longer
  // than the next unguided call.
  progress.SetCurrPowerPer(0);
}

// Swings from 0 to -kSweepDegrees and back without end, until StopPointer or PowerTouch kills the
// tween. The setter stores each angle in _currAngle, which PowerTouch reads, and turns the node
// only while it still exists.
void FightOverlay::StartSwing(float duration) {
  engine::Ref<engine::GameObject> pointer = pointerRoot;
  tween = engine::Tweens::To([this] { return _currAngle; },
                             [this, pointer](float angle) {
                               _currAngle = angle;
                               if (pointer) pointer->transform().localEulerAngles(glm::vec3(0.0f, 0.0f, angle));
                             },
                             -GaugeMath::kSweepDegrees, duration)
              .SetEase(engine::Ease::InOutQuint)
              .SetLoops(-1, engine::LoopType::Yoyo)
              .SetTarget(engine::Ref<engine::Object>(&host_));
}

// The first fight: the pointer turns by itself and the guide supplies the blow.
void FightOverlay::StartGuidedTurn(float duration) {
  // Set ahead of the pointer check, so IsSwinging is false throughout a guided turn.
  guidedTurn_ = true;
  if (!pointerRoot) return;
  const DamageCalculation& referee = Referee();
  // An opponent at full hit points means that no blow has landed yet: 100 of 100 turns to
  // kGuideFirstAngle, 60 of 100 to the peak.
  const float target = referee.EnemyLastHp() >= referee.EnemyHp() ? kGuideFirstAngle : -GaugeMath::kPeakDegrees;
  // This tween rotates the node directly and leaves _currAngle at 0, so the target is handed on to
  // FinishGuidedTurn instead of being read back.
  tween = engine::Tweens::DOLocalRotate(pointerRoot->transform(), glm::vec3(0.0f, 0.0f, target), duration)
              .SetEase(engine::Ease::InOutQuint)
              .OnComplete([this, target] { FinishGuidedTurn(target); });
}

void FightOverlay::FinishGuidedTurn(float targetAngle) {
  const int power = Progress().GetSelfPowerValue();
  // The angle is the constant chosen in StartGuidedTurn, passed through unchanged, so an exact
  // comparison is enough to recognise the first blow.
  const bool firstBlow = targetAngle == kGuideFirstAngle;
  SetText(currPower, std::to_string(firstBlow ? GaugeMath::GuidedPreview(power) : power));
  if (PlayerGuidePanel* guide = OpenGuide()) {
    // The overlay lives as long as its screen: a guide step outliving the screen strikes nothing.
    std::function<void(double)> strike = [host = engine::RefTo(host_), this](double per) {
      if (host) PowerToPlayerGuide(per);
    };
    guide->LoadDataAndShow(firstBlow ? 2 : 3, strike);
  } else {
    // Without the guide nobody would ever strike: the fight would stand still.
    PowerToPlayerGuide(firstBlow ? PlayerGuidePanel::kFirstBlowStrength : PlayerGuidePanel::kGuidedBlowStrength);
  }
  if (firstBlow) {
    Sdk().OnGameLvOnePressScreen();
  } else {
    Sdk().OnGameLvOneRed();
  }
}

// The strength goes to the referee as given; the gauge angle, the grade and the damage text of
// PowerTouch play no part.
void FightOverlay::PowerToPlayerGuide(double _val) { Referee().CalculateDamage(AttackType::attack, _val); }

void FightOverlay::PowerTouch() {
  // The tap area goes first, so that a second tap cannot strike again in the same turn.
  SetShown(powerTouch, false);
  SetShown(freeUpRoot, false);
  SetShown(enemySpeakParent, false);
  Messenger::Broadcast(EventType::SHOW_PEOPLES_ANIM, CrowdMood::idle);
  // Killed before the angle is read: _currAngle then keeps the last value the swing wrote, and the
  // strength matches where the pointer rests.
  tween.Kill();
  tween.Clear();
  Log::Info({"BtnStopPointer._currAngle=", config::NumberText::FormatFloat(_currAngle)});
  AudioMgr::getInstance().PlaySound("zhizhen");
  ShowAndHideAllPowerTypeImgs(0);
  // The swing runs through negative angles while the gauge functions take the size of the turn, so
  // -40 becomes 40.
  const float angle = std::fabs(_currAngle);
  Log::Info({"BtnStopPointer._angleValue=", config::NumberText::FormatFloat(angle)});
  const double per = GaugeMath::StrengthAt(angle);
  // The comparison with the peak only picks the log text; the strength is already settled.
  Log::Info({angle <= GaugeMath::kPeakDegrees ? "BtnStopPointer--左边伤害区域>= -53.5f,_va="
                                             : "BtnStopPointer--右边伤害区域< -53.5f,_va=",
             std::to_string(per)});
  const PowerGrade grade = GaugeMath::GradeOf(per);
  if (English()) {
    ShowAndHideAllPowerTypeImgs(static_cast<int>(grade));
  } else if (powerTypeImg) {
    // Grades count from 1 and this array from 0, so grade 3 takes the entry at index 2. The
    // English pictures above take the grade itself.
    static constexpr const char* kGradeSprites[] = {"mainui_yiban", "mainui_youxiu", "mainui_wanmei"};
    Util::SetSprite(*powerTypeImg, kGradeSprites[static_cast<int>(grade) - 1], "icon");
    // The Chinese grade picture shows too, as the English one does.
    SetShown(powerTypeImg, true);
  }
  SetText(currPower, std::to_string(GaugeMath::ShownDamage(per, Progress().GetSelfPowerValue())));
  // In the first fight the blow comes through PowerToPlayerGuide, so striking here too would count
  // it twice.
  if (!Progress().IsFirstPlay()) Referee().CalculateDamage(AttackType::attack, per);
}

// Clears the pictures of both languages, whichever of them the last blow used.
void FightOverlay::HidePowerImg() {
  SetShown(powerTypeImg, false);
  ShowAndHideAllPowerTypeImgs(0);
}

void FightOverlay::OnRefreshPanDingTiaoPowerValue() {
  // Puts the plain power back in the text where PowerTouch left the damage of the blow.
  SetText(currPower, std::to_string(Progress().GetSelfPowerValue()));
}

void FightOverlay::ShowAndHideAllPowerTypeImgs(int idx) {
  // Compares against i + 1, so idx 2 shows element 1 alone, and an idx outside 1 to 3 hides them
  // all.
  for (std::size_t i = 0; i < powerTypeImgEn.size(); ++i) SetShown(powerTypeImgEn[i], idx == static_cast<int>(i) + 1);
}

// ---------------------------------------------------------------- hit points and speech

void FightOverlay::RefreshSelfHp(HpChange change) {
  Log::Info("RefreshDamage...Self");
  // The new value comes before the old one in this call. Both bars are given the same
  // hpChangeTween, and the returned fill is used only for the log.
  const float fill = selfBar_.Refresh(change.to, change.from, change.maximum, change.animate, hpChangeTween);
  Log::Info({"RefreshDamage...Self = ", config::NumberText::FormatFloat(fill)});
}

void FightOverlay::RefreshEnemyHp(HpChange change) {
  const float fill = enemyBar_.Refresh(change.to, change.from, change.maximum, change.animate, hpChangeTween);
  Log::Info({"RefreshDamage...Enemy", config::NumberText::FormatFloat(fill)});
}

void FightOverlay::ShowEnemySpeak() {
  // The upper bound is excluded, so this draws 1 to 5.
  const int number = Util::GetRandomInt(1, 6);
  const config::ReadyEnemySpeakConfig* line = EnemySpeech::NarratorLine(Progress().GetReadyEnemySpeakConfigs(), number);
  if (line) host_.StartRoutine("ShowEnemySpeakTxt", ShowEnemySpeakTxt(*line));
}

// The record is taken by value because the coroutine outlives the call: its own copy stays valid
// across both waits, whatever happens to the table.
engine::Routine FightOverlay::ShowEnemySpeakTxt(config::ReadyEnemySpeakConfig msg) {
  co_await engine::WaitSeconds(ParseSeconds(msg.start_show));
  // The narrator keeps quiet while a guide step explains the screen.
  if (GuideOpen()) co_return;
  SetShown(enemySpeakParent, true);
  // The text has to be set before the resize, which measures it.
  SetText(enemySpeakTxt, English() ? msg.narrator_en : msg.narrator_ch);
  ResizeSpeechBubble();
  co_await engine::WaitSeconds(ParseSeconds(msg.duration_tm));
  SetShown(enemySpeakParent, false);
}

void FightOverlay::StopSpeech() {
  // Stopping the routine drops a line still waiting to appear, but also skips the hiding at its
  // end, so the bubble is hidden here.
  host_.StopRoutine("ShowEnemySpeakTxt");
  SetShown(enemySpeakParent, false);
}

void FightOverlay::ShowEnemySpeakInBattle(int idx) {
  const config::InBattleEnemySpeakConfig* line =
      EnemySpeech::FightLine(Progress().GetInBattleEnemySpeakConfigs(), idx, Progress().GameLevel());
  // With no matching line the bubble is hidden, so an older text does not stay up.
  SetShown(enemySpeakParent, line != nullptr);
  if (!line) return;
  Log::Info({"currSpeakCfg.id=", line->id});
  const bool taunt = idx == static_cast<int>(EnemySpeech::InBattle::taunt);
  if (English()) {
    SetText(enemySpeakTxt, taunt ? line->provoke_en : line->pardon_en);
  } else {
    SetText(enemySpeakTxt, taunt ? line->provoke_ch : line->pardon_ch);
  }
  ResizeSpeechBubble();
  // Only the parsed duration goes into the routine, so it does not depend on the record after this
  // call.
  host_.StartRoutine("HideEnemySpeakInBattle", HideEnemySpeakInBattle(ParseSeconds(line->duration_tm)));
}

engine::Routine FightOverlay::HideEnemySpeakInBattle(float seconds) {
  co_await engine::WaitSeconds(seconds);
  SetShown(enemySpeakParent, false);
}

// The bubble is as tall as its text plus its frame; its width stays as laid out.
void FightOverlay::ResizeSpeechBubble() {
  if (!enemySpeakParent || !enemySpeakTxt) return;
  auto* bubble = dynamic_cast<engine::RectTransform*>(&enemySpeakParent->transform());
  if (!bubble) return;
  auto* layout = enemySpeakParent->GetComponent<EnemySpeechBubble>();
  const float height = enemySpeakTxt->preferredHeight() + 150.0f;
  // Only the height changes: a text 60 high gives 210. It must be set before Follow, which places
  // the bubble by its current size.
  bubble->sizeDelta.y = height;
  Log::Info("in hei=" + config::NumberText::FormatFloat(height));
  // Beside the opponent from the first frame it shows.
  if (layout) layout->Follow();
}

// ---------------------------------------------------------------- boost and weaken

void FightOverlay::OnUseZhuLi() {
  Log::Info("OnUseZhuLi");
  // The offer stays up and the pointer keeps swinging after this request; the boost arrives only
  // through ZhuLiGuangGaoEnd.
  Sdk().OnShowShiPin(VideoRequest::zhuLi);
}

void FightOverlay::ZhuLiGuangGaoEnd() {
  Progress().SetCurrPowerPer(kBoostPer);
  SetShown(freeUpRoot, false);
}

void FightOverlay::OnShowWeaken() {
  // The first fight makes no weaken offer and strikes at once.
  if (Progress().IsFirstPlay()) {
    StrikeAtRandom();
    return;
  }
  SetShown(weakenRoot, true);
  host_.StartRoutine("HideWeaken", HideWeaken());
}

// Letting the offer run out is what makes the opponent strike. A tap stops this routine first, and
// the blow then comes from OnWeaken's path.
engine::Routine FightOverlay::HideWeaken() {
  co_await engine::WaitSeconds(kWeakenWindow);
  SetShown(weakenRoot, false);
  Referee().EnemyDamage();
}

void FightOverlay::OnWeaken() {
  Log::Info("OnUseZhuLi");
  // The offer's timer has to stop before the video is requested, or the opponent would strike
  // while it plays.
  host_.StopRoutine("HideWeaken");
  SetShown(weakenRoot, false);
  // A false result means there is no answer to wait for, so the turn goes on at once.
  if (!Sdk().OnShowShiPin(VideoRequest::weaken)) {
    StrikeAtRandom();
    return;
  }
  // This running routine is itself the sign that an answer is awaited, so OnWeakenReturn accepts
  // one only from here on.
  host_.StartRoutine("WaitForWeakenAnswer", WaitForWeakenAnswer());
}

void FightOverlay::OnWeakenReturn(bool isTrue) {
  // Only the answer the opponent's turn waits for moves the fight on: a late
  // or repeated answer would otherwise make the opponent strike twice.
  if (!awaitingWeakenAnswer()) {
    Log::Warn("MainUiPanel.OnWeakenReturn: no weaken video is out; answer ignored");
    return;
  }
  // Cancels the timeout's blow and ends the waiting state, so a second answer fails the check
  // above.
  host_.StopRoutine("WaitForWeakenAnswer");
  host_.StartRoutine("DelayToWeaken", DelayToWeaken(isTrue));
}

engine::Routine FightOverlay::DelayToWeaken(bool isTrue) {
  // Only a positive answer changes the opponent, and it does so before the blow. A negative one
  // leads to the same delayed blow without it.
  if (isTrue) Progress().SetEnemyWeaken(0);
  co_await engine::WaitSeconds(kWeakenStrikeDelay);
  Referee().EnemyDamage();
}

// A host that never answers must not hold the fight for ever.
engine::Routine FightOverlay::WaitForWeakenAnswer() {
  // Counted in real seconds, unlike the other waits here. The blow that follows is made without
  // SetEnemyWeaken, and an answer arriving after this routine has ended is ignored.
  co_await engine::WaitRealSeconds(kWeakenAnswerTimeout);
  Log::Warn("MainUiPanel: the weaken video had no answer after " +
            config::NumberText::FormatFloat(kWeakenAnswerTimeout) + " s; the opponent strikes");
  Referee().EnemyDamage();
}

// Any strength from 0 to 1, both ends included, goes to CalculateDamage, whereas the weaken
// routines call EnemyDamage.
void FightOverlay::StrikeAtRandom() { Referee().CalculateDamage(AttackType::attack, Util::GetRandomFloat(0.0f, 1.0f)); }

}  // namespace game
