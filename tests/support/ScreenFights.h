#pragma once

// Fights through the real main screen, as a steady player taps them: each
// frame's allocations counted (by the operator new of CountingNew.h, which
// the binary includes once), the frames that build a panel apart. The
// benchmark and the test that a warm fight allocates on no frame
// share it.
#include <algorithm>
#include <string>

#include "engine/core/Random.h"
#include "game/battle/DamageCalculation.h"
#include "game/data/GameConfigMgr.h"
#include "game/shell/EventType.h"
#include "game/shell/Messenger.h"
#include "game/ui/main/GaugeMath.h"
#include "game/ui/main/MainUiPanel.h"
#include "tests/support/AllocationCount.h"
#include "tests/support/GameSession.h"

namespace screen_fights {

using tapbrawl_test::GameSession;

// What building panels and the other frames of a fight allocated.
struct FrameAllocations {
  int frames = 0;
  int allocatingFrames = 0;      // frames that allocated, panels' building aside
  int firstAllocatingFrame = 0;  // the first of them, counted from the start tap
  long allocations = 0;          // made on those frames
  int panelFrames = 0;           // frames on which a panel was built
  long panelAllocations = 0;     // made on those frames

  // Runs one frame through `frame` and counts what it allocated: to the
  // panels when a panel opened on it (even as another closed), else to the fight.
  template <class F>
  void Count(GameSession& session, F&& frame) {
    const auto panelsBefore = session.OpenPanels();
    const long before = counting_new::allocations.load();
    frame();
    const long made = counting_new::allocations.load() - before;
    ++frames;
    const auto panelsAfter = session.OpenPanels();
    const bool opened = std::any_of(panelsAfter.begin(), panelsAfter.end(), [&](const auto& panel) {
      return std::find(panelsBefore.begin(), panelsBefore.end(), panel) == panelsBefore.end();
    });
    if (opened) {
      ++panelFrames;
      panelAllocations += made;
    } else if (made > 0) {
      allocations += made;
      if (allocatingFrames++ == 0) firstAllocatingFrame = frames;
    }
  }
};

// Plays one fight as a steady player would: every tap on the frame where
// the pointer passes the sweet spot on its way out. Returns the frames it
// took, to the frame the fight ended. Kept out of line so that a profiler can
// tell the fight from the boot around it.
[[gnu::noinline]] inline int PlayFight(GameSession& session, FrameAllocations* counted = nullptr) {
  game::MainUiPanel& screen = session.Screen();
  const auto step = [&](auto&& frame) {
    if (counted) {
      counted->Count(session, frame);
    } else {
      frame();
    }
  };
  // Kept, so that naming a widget allocates nothing in a counted frame.
  static const std::string kStart = "mainuiPanel/toBattleTouch";
  static const std::string kGauge = "mainuiPanel/power/powerTouch";
  step([&] { session.Tap(kStart); });
  int frames = 0;
  // Only a crossing between two frames of one swing counts: the pointer
  // jumps back to 0 when the gauge comes back, which is no crossing.
  bool wasSwinging = false;
  float previous = screen.currAngle();
  while (game::DamageCalculation::getInstance().gameStatus() != game::GameStatus::end && frames < 60 * 600) {
    const float now = screen.currAngle();
    const bool swinging = screen.IsSwinging();
    if (swinging && wasSwinging &&
        (previous + game::GaugeMath::kPeakDegrees) * (now + game::GaugeMath::kPeakDegrees) <= 0) {
      step([&] { session.Tap(kGauge); });
    } else {
      step([&] { session.Frame(); });
    }
    wasSwinging = swinging;
    previous = now;
    ++frames;
  }
  return frames;
}

// From the lobby through the frame the result panel opens, counted. The
// opponent's blows draw on the game's random numbers: each fight starts them
// from the same seed, so that every fight is the first one again.
// A lost fight goes through the revive panel, declined by its close button.
inline bool FightToResult(GameSession& session, FrameAllocations& counted) {
  static const std::string kDecline = "KeepFightingPanel/card/btnClose";
  engine::Random::Seed(11);
  PlayFight(session, &counted);
  for (int i = 0; i < 60 * 10 && !session.Ui("HuiHeEndPanel"); ++i) {
    if (session.Shown(kDecline)) {
      counted.Count(session, [&] { session.Tap(kDecline); });
    } else {
      counted.Count(session, [&] { session.Frame(); });
    }
  }
  return session.Ui("HuiHeEndPanel") != nullptr;
}
// The stored progress before a fight, put back after it.
struct Standing {
  int level = 0;
  int enemyPower = 0;
  std::string history;
  static Standing Now() {
    const game::GameConfigMgr& progress = game::GameConfigMgr::getInstance();
    return {progress.GameLevel(), progress.EnemyPowerValue(), progress.GetHistory()};
  }
};

// Collects through "no thanks", takes back the level, opponent strength and
// history the win added, and runs until the lobby's new opponent is in place:
// every fight is fought at the same level.
inline bool CollectToLobby(GameSession& session, const Standing& before) {
  if (!session.RunUntil([&] { return session.Shown("HuiHeEndPanel/noThanks"); }, 10.0f)) return false;
  session.Tap("HuiHeEndPanel/noThanks");
  if (!session.RunUntil([&] { return !session.Ui("HuiHeEndPanel"); }, 2.0f)) return false;
  game::GameConfigMgr& progress = game::GameConfigMgr::getInstance();
  progress.GameLevel(before.level);
  progress.EnemyPowerValue(before.enemyPower);
  progress.SetGameHistory(before.history);
  game::messenger::Messenger::Broadcast(game::messenger::EventType::RELOAD_ENEMY_MODEL);
  session.Seconds(1.0f);
  return true;
}

}  // namespace screen_fights
