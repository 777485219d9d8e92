#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/shell/MainScreen.h"
#include "game/shell/Messenger.h"
#include "game/shell/WidgetIndex.h"
#include "game/ui/main/FightOverlay.h"
#include "game/ui/main/MainLobby.h"

namespace game {

// The one screen that is always there: the lobby between fights
// (MainLobby) and the overlay of a fight (FightOverlay: power gauge,
// hit-point bars, the opponent's speech bubble, the boost and weaken offers).
// The screen owns both parts and coordinates them: it sets them up, brings
// the start screen back after a fight and starts the fight on the start tap.
// It keeps almost no state: the fight is DamageCalculation's, the player
// GameConfigMgr's.
//
// Each part binds its widgets, the nodes of the same name below this
// screen's object (see WidgetIndex), when the screen first wakes. Start-up
// calls Init then StartUi.
class MainUiPanel : public engine::Component, public MainScreen {
 public:
  // How long the screen waits for the host to answer a weaken video before
  // the opponent strikes anyway, in real seconds.
  static constexpr float kWeakenAnswerTimeout = FightOverlay::kWeakenAnswerTimeout;

  MainUiPanel() : lobby_(*this), fight_(*this) {}

  // Throws an engine::PrefabError starting with `owner` unless the layout
  // at `root` has every widget the screen's parts bind: start-up's check of
  // the screen's file.
  static void CheckLayout(engine::GameObject& root, const std::string& owner);

  // Sets the screen up for the stored level and registers every listener.
  void Init() override;
  // The start screen of the current level: guide steps, heads, speech, music.
  void StartUi() override;
  // REFRESH_MAINUI_UI_STATUS: back to the start screen after a fight; the
  // start screen itself follows one frame later.
  void ToStartUI();
  // Which start-screen widgets show in the current battle state.
  void RefreshUiStatus();
  // Tap on the start button (also the end of the first guide step).
  void OnToBattle();
  // MAINUI_SHOW_TOBATTLE: shows or hides the start tap area.
  void RefreshBattleTouchStatus(bool isShow);

  MainLobby& lobby() { return lobby_; }
  FightOverlay& fight() { return fight_; }

  // ---- Read by scripts, tests and benchmarks ----
  // The pointer's rotation in degrees, 0 to -108, as the swing last set it.
  float currAngle() const { return fight_.currAngle(); }
  // Whether the pointer is swinging on a player's turn.
  bool IsSwinging() const { return fight_.IsSwinging(); }
  // Whether the screen waits for the host's answer to a weaken video.
  // (The answer's wait is the routine "WaitForWeakenAnswer": an answer stops it.)
  bool awaitingWeakenAnswer() const { return fight_.awaitingWeakenAnswer(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Bind(const WidgetIndex& w);
  void AddListener();
  void ShowFirstPlayGuide();
  void SendLevelStartAnalytics(int level) const;
  engine::Routine ShowStartUi();

  MainLobby lobby_;
  FightOverlay fight_;
  messenger::Subscriptions listeners_;  // Init registers them, OnDestroy removes them
  bool startUiPending_ = false;   // the start screen's set-up follows next frame
  bool startTapWaiting_ = false;  // a start tap came before that set-up
};

}  // namespace game
