/*
 * Runs the main screen as a coordinator: widget work goes to the lobby and fight parts, and the
 * state of the fight is read from the referee. Init prepares the screen and subscribes, StartUi
 * dresses the start screen, OnToBattle hands over to the fight, and ToStartUI comes back from it
 * with StartUi delayed by one frame. Two flags carry a start tap across that frame, so that the
 * fight does not begin before the delayed set-up has run.
 */
#include "game/ui/main/MainUiPanel.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/io/Prefs.h"
#include "game/battle/DamageCalculation.h"
#include "game/data/GameConfigMgr.h"
#include "game/sdk/ZanfoAndroidSdkMgr.h"
#include "game/shell/AudioMgr.h"
#include "game/shell/EventType.h"
#include "game/shell/Messenger.h"
#include "game/shell/WidgetIndex.h"
#include "game/ui/main/MainScreenParts.h"
#include "game/ui/panels/PlayerGuidePanel.h"

namespace game {

using engine::Log;
using messenger::EventType;
using namespace main_screen;  // the screen's own small helpers

// ---------------------------------------------------------------- set-up

void MainUiPanel::Awake() { Bind(WidgetIndex(gameObject(), "MainUiPanel")); }

// Goes through the same Bind as Awake, but with kThrow, so a widget added to either part's binding
// is covered by this check without further work.
void MainUiPanel::CheckLayout(engine::GameObject& root, const std::string& owner) {
  MainUiPanel probe;  // never on a node: it only binds
  probe.Bind(WidgetIndex(root, owner, WidgetIndex::OnError::kThrow));
}

void MainUiPanel::Bind(const WidgetIndex& w) {
  lobby_.Bind(w);
  fight_.Bind(w);
}

void MainUiPanel::Init() {
  // The status tested here is the one Init finds, as WaitForStart runs only further down.
  lobby_.ShowDeveloperButton(Progress().CurrProductType() == ProductType::Debug &&
                             Referee().gameStatus() == GameStatus::ready);
  if (English()) {
    lobby_.ApplyEnglish();
    fight_.ApplyEnglish();
  }
  // A second subscription could run a handler twice for one event, so a repeated Init skips this
  // step alone and still redraws the rest.
  if (!listeners_.empty()) {
    Log::Warn("MainUiPanel.Init: already set up; listeners are kept as they are");
  } else {
    AddListener();
  }
  // Must precede RefreshUiStatus, which reads the referee's status to choose what shows.
  Referee().WaitForStart();
  RefreshUiStatus();
  fight_.UpdatePowerStatus(false);
  lobby_.ShowMoney();
  lobby_.ShowAttr();
  lobby_.HideGift();
  lobby_.ShowAudio();
  Referee().GetPlayerHp();
  fight_.RefreshSelfHp(Referee().SelfBar(false));
  fight_.RefreshEnemyHp(Referee().EnemyBar(false));
  lobby_.ShowLevel();
  lobby_.ScheduleLiBao();
  lobby_.HideUpgradeEffects();
  fight_.HideOffersAndSpeech();
}

// The screen's own listeners and those of its parts; OnDestroy removes them all.
void MainUiPanel::AddListener() {
  listeners_.Add(EventType::REFRESH_MAINUI_UI_STATUS, this, &MainUiPanel::ToStartUI);
  listeners_.Add(EventType::MAINUI_SHOW_TOBATTLE, this, &MainUiPanel::RefreshBattleTouchStatus);
  // The first callback starts the fight, the second redraws the player's bar in the other part.
  // Both capture this, which is why OnDestroy tells the lobby to stop listening.
  lobby_.Listen([this] { OnToBattle(); }, [this] { fight_.RefreshSelfHp(Referee().SelfBar(false)); });
  fight_.Listen();
}

void MainUiPanel::OnDestroy() {
  listeners_.Clear();
  lobby_.StopListening();
  fight_.StopListening();
}

// ---------------------------------------------------------------- the start screen

void MainUiPanel::StartUi() {
  ShowFirstPlayGuide();
  lobby_.ShowBossGuide();
  Referee().ResetPlayerTurns();
  lobby_.ShowHeadImg();
  lobby_.StartPulse();
  lobby_.UpdateTiliUpgrade();
  lobby_.UpdatePowerUpgrade();
  fight_.ShowEnemySpeak();
  fight_.ShowAndHideAllPowerTypeImgs(0);
  fight_.HideBoostBadge();
  lobby_.ShowBossBar();
  AudioMgr::getInstance().PlayBgMusic();
  lobby_.ShowChapterMsg();
  Sdk().EnterGameLvUser(Progress().GameLevel());
}

// Opens at most one guide step per call: step 1 on level 1 or step 4 on level 2, and only while
// the first-play flag is set and the step's own key is absent. From level 3 on nothing opens, even
// with the flag still set.
void MainUiPanel::ShowFirstPlayGuide() {
  GameConfigMgr& progress = Progress();
  if (!progress.IsFirstPlay()) return;
  const int level = progress.GameLevel();
  if (level == 1 && !engine::Prefs::HasKey("first_start")) {
    Log::Info("first_start");
    if (PlayerGuidePanel* guide = OpenGuide()) guide->LoadDataAndShow(1, Later(*this, [this] { OnToBattle(); }));
    Sdk().OnLevelStart(1);
    // Written at once, unlike the key of the level 2 step, so a guide left unfinished brings back
    // neither this step nor its level-start event.
    engine::Prefs::SetInt("first_start", 1);
  } else if (level == 2 && !engine::Prefs::HasKey("first_upgrade_attr")) {
    Log::Info("first_upgrade_attr");
    if (PlayerGuidePanel* guide = OpenGuide()) {
      // Stored only once the step is done, so an unfinished step comes back next launch.
      guide->LoadDataAndShow(4, std::function<void()>([] {
                               // Once this flag is cleared, ShowFirstPlayGuide returns at its
                               // first test. The lambda captures nothing, so it does not depend on
                               // this screen still existing.
                               Progress().IsFirstPlay(false);
                               engine::Prefs::SetInt("first_upgrade_attr", 1);
                             }));
    }
    Sdk().OnGameLvOneUpgradeAttr();
  }
}

void MainUiPanel::ToStartUI() {
  Referee().GetPlayerHp();
  fight_.RefreshSelfHp(Referee().SelfBar(false));
  fight_.RefreshEnemyHp(Referee().EnemyBar(false));
  lobby_.ShowLevel();
  RefreshUiStatus();
  fight_.UpdatePowerStatus(false);
  lobby_.ShowGiftRoot(true);
  // Set before the routine starts, so that OnToBattle holds back a tap made in the gap.
  startUiPending_ = true;
  StartRoutine("ShowStartUi", ShowStartUi());
}

engine::Routine MainUiPanel::ShowStartUi() {
  co_await engine::NextFrame();
  // Cleared before the set-up and the waiting tap below; otherwise that OnToBattle would only
  // queue itself again.
  startUiPending_ = false;
  StartUi();
  // A start tap in the frame the start screen came back waited for this set-up;
  // a guide step that the set-up opened comes first.
  if (std::exchange(startTapWaiting_, false) && !GuideOpen()) OnToBattle();
}

void MainUiPanel::RefreshUiStatus() {
  const GameStatus status = Referee().gameStatus();
  // A status other than ready hides the tap area and, through the same call, stops the pointer.
  RefreshBattleTouchStatus(status == GameStatus::ready);
  lobby_.ShowStatus(status);
}

// ---------------------------------------------------------------- the start of a fight

void MainUiPanel::OnToBattle() {
  Log::Info("OnToBattle");
  // The fight may only start on a start screen that is set up for its level.
  if (startUiPending_) {
    Log::Info("OnToBattle: waits one frame for the start screen");
    // A flag and not a counter: several taps in the waiting frame lead to one start, when
    // ShowStartUi takes the flag.
    startTapWaiting_ = true;
    return;
  }
  AudioMgr::getInstance().StopBgMusic();
  fight_.StopSpeech();
  lobby_.HideUpgradeButtons();
  Referee().TakeStartTap();
  RefreshUiStatus();
  Referee().ToBattleIdle();
  lobby_.ShowGiftRoot(false);
  AudioMgr::getInstance().PlaySound("startgm");
  lobby_.StopPulse();
  lobby_.ResetAttr();
  SendLevelStartAnalytics(Progress().GameLevel());
}

void MainUiPanel::SendLevelStartAnalytics(int level) const {
  if (level != 1) Sdk().OnLevelStart(level);  // level 1's start goes with the first guide step
}

void MainUiPanel::RefreshBattleTouchStatus(bool isShow) {
  Log::Info("RefreshBattleTouchStatus");
  lobby_.ShowStartTap(isShow);
  if (!isShow) fight_.StopPointer();
}

}  // namespace game
