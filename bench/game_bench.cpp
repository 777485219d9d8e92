// Whole-game figures, headless on the virtual clock: one lobby frame's CPU
// work and one whole fight from the start tap to the last blow.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "game/ui/main/GaugeMath.h"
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

// Plays one fight as a steady player would: every tap on the frame where
// the pointer passes the sweet spot. Returns the frames it took. Kept out of
// line so that a profiler can tell the fight from the boot around it.
[[gnu::noinline]] int PlayFight(GameSession& session) {
  game::MainUiPanel& screen = session.Screen();
  session.Tap("mainuiPanel/toBattleTouch");
  int frames = 0;
  float previous = screen.currAngle();
  while (game::DamageCalculation::getInstance().gameStatus() != game::GameStatus::end && frames < 60 * 600) {
    const float now = screen.currAngle();
    if (screen.IsSwinging() &&
        (previous + game::GaugeMath::kPeakDegrees) * (now + game::GaugeMath::kPeakDegrees) <= 0) {
      session.Tap("mainuiPanel/power/powerTouch");
    } else {
      session.Frame();
    }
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
    session.reset();
    state.ResumeTiming();
  }
  state.counters["frames"] = frames;
}
BENCHMARK(BM_WholeFight)->Unit(benchmark::kMillisecond);

}  // namespace
