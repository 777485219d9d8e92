// Whole-game figures, headless on the virtual clock: one lobby frame's CPU
// work, one whole fight from the start tap to the last blow, and fights one
// after another through the real main screen with the frames that allocate.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "game/shell/EventType.h"
#include "game/shell/Messenger.h"
#include "game/ui/main/GaugeMath.h"
#include "tests/support/CountingNew.h"
#include "tests/support/GameSession.h"

namespace {

using tapbrawl_test::GameSession;

std::filesystem::path Assets() {
  const char* assets = std::getenv("TAPBRAWL_ASSETS");
  return assets ? assets : TAPBRAWL_BUILD_ASSETS;
}

std::filesystem::path DataDir() {
  return std::filesystem::temp_directory_path() / ("tapbrawl-bench-" + std::to_string(::getpid()));
}

// What building panels and the other frames of a fight allocated.
struct FrameAllocations {
  int frames = 0;
  int allocatingFrames = 0;      // frames that allocated, panels' building aside
  int firstAllocatingFrame = 0;  // the first of them, counted from the start tap
  long allocations = 0;          // made on those frames
  int panelFrames = 0;           // frames on which a panel was built
  long panelAllocations = 0;     // made on those frames

  // Runs one frame through `frame` and counts what it allocated: to the
  // panels when a panel opened on it, else to the fight.
  template <class F>
  void Count(GameSession& session, F&& frame) {
    const int panelsBefore = session.OpenPanels();
    const long before = counting_new::allocations.load();
    frame();
    const long made = counting_new::allocations.load() - before;
    ++frames;
    if (session.OpenPanels() > panelsBefore) {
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
[[gnu::noinline]] int PlayFight(GameSession& session, FrameAllocations* counted = nullptr) {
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

void BM_LobbyFrame(benchmark::State& state) {
  engine::Log::SetEcho(false);
  GameSession session(Assets(), DataDir());
  GameSession::StoreReturningPlayer(4);
  if (!session.Boot()) state.SkipWithError("the game did not boot (set TAPBRAWL_ASSETS)");
  session.Seconds(1.0f);
  for (auto _ : state) session.Frame();
}
BENCHMARK(BM_LobbyFrame)->Unit(benchmark::kMicrosecond);

void BM_WholeFight(benchmark::State& state) {
  engine::Log::SetEcho(false);
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto session = std::make_unique<GameSession>(Assets(), DataDir());
    GameSession::StoreReturningPlayer(4);
    const bool booted = session->Boot();
    state.ResumeTiming();
    if (!booted) {
      state.SkipWithError("the game did not boot (set TAPBRAWL_ASSETS)");
      break;
    }
    frames = PlayFight(*session);
    state.PauseTiming();
    if (game::DamageCalculation::getInstance().EnemyLastHp() > 0) {
      state.SkipWithError("the steady player lost the fight");
      break;
    }
    session.reset();
    state.ResumeTiming();
  }
  state.counters["frames"] = frames;
}
BENCHMARK(BM_WholeFight)->Unit(benchmark::kMillisecond);

// From the lobby through the frame the result panel opens, counted. The
// opponent's blows draw on the game's random numbers: each fight starts them
// from the same seed, so that every fight is the first one again.
bool FightToResult(GameSession& session, FrameAllocations& counted) {
  engine::Random::Seed(11);
  PlayFight(session, &counted);
  for (int i = 0; i < 60 * 10 && !session.Ui("HuiHeEndPanel"); ++i) counted.Count(session, [&] { session.Frame(); });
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
bool CollectToLobby(GameSession& session, const Standing& before) {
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

// Fights one after another through the real main screen, each won with the
// steady player's taps and collected, the level going up as it does for a
// player. After the first, the frames from the start tap through the one
// the result panel opens on allocate nothing; the frames on which a panel is
// built count as the panel's, apart.
void BM_ScreenFights(benchmark::State& state) {
  engine::Log::SetEcho(false);
  GameSession session(Assets(), DataDir());
  GameSession::StoreReturningPlayer(4);
  GameSession::Options quiet;
  quiet.adsAvailable = false;  // no interstitial between the fights
  if (!session.Boot(quiet)) {
    state.SkipWithError("the game did not boot (set TAPBRAWL_ASSETS)");
    return;
  }
  const Standing standing = Standing::Now();
  FrameAllocations warmUp;
  if (!FightToResult(session, warmUp) || !CollectToLobby(session, standing)) {
    state.SkipWithError("the warm-up fight was not won and collected");
    return;
  }
  FrameAllocations all;
  for (auto _ : state) {
    FrameAllocations fight;
    const bool won = FightToResult(session, fight);
    state.PauseTiming();
    if (!won || !CollectToLobby(session, standing)) {
      state.SkipWithError("a fight was not won and collected");
      break;
    }
    if (fight.allocatingFrames > 0 && all.allocatingFrames == 0) {
      all.firstAllocatingFrame = all.frames + fight.firstAllocatingFrame;
    }
    all.frames += fight.frames;
    all.allocatingFrames += fight.allocatingFrames;
    all.allocations += fight.allocations;
    all.panelFrames += fight.panelFrames;
    all.panelAllocations += fight.panelAllocations;
    state.ResumeTiming();
  }
  const auto fights = static_cast<double>(state.iterations());
  state.counters["frames_per_fight"] = all.frames / fights;
  // Frames of a fight that allocated (0 once warm), and what they made.
  state.counters["allocating_frames_per_fight"] = all.allocatingFrames / fights;
  state.counters["allocs_per_frame"] = static_cast<double>(all.allocations) / all.frames;
  // Frames that built a panel, and what they made: a panel's work.
  state.counters["panel_frames_per_fight"] = all.panelFrames / fights;
  state.counters["panel_allocs_per_fight"] = static_cast<double>(all.panelAllocations) / fights;
  state.counters["warmup_allocating_frames"] = warmUp.allocatingFrames;
}
BENCHMARK(BM_ScreenFights)->Unit(benchmark::kMillisecond);

}  // namespace
