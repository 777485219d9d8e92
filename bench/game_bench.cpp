// Whole-game figures, headless on the virtual clock: one lobby frame's CPU
// work, one whole fight from the start tap to the last blow, and fights one
// after another through the real main screen with the frames that allocate.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "tests/support/CountingNew.h"
#include "tests/support/GameSession.h"
#include "tests/support/ScreenFights.h"

namespace {

using screen_fights::CollectToLobby;
using screen_fights::FightToResult;
using screen_fights::FrameAllocations;
using screen_fights::PlayFight;
using screen_fights::Standing;
using tapbrawl_test::GameSession;

std::filesystem::path Assets() {
  const char* assets = std::getenv("TAPBRAWL_ASSETS");
  return assets ? assets : TAPBRAWL_BUILD_ASSETS;
}

std::filesystem::path DataDir() {
  return std::filesystem::temp_directory_path() / ("tapbrawl-bench-" + std::to_string(::getpid()));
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

// Fights one after another through the real main screen with the steady
// player's taps, each collected and its gains taken back, so that every one
// is the same level-4 fight (`lose`: one the opponent wins at once). Reports
// the frames after the first fight, from the start tap through the one the
// result panel opens on, that allocate; the frames on which a panel is built
// count as the panel's, apart.
void ScreenFights(benchmark::State& state, bool lose) {
  engine::Log::SetEcho(false);
  GameSession session(Assets(), DataDir());
  GameSession::StoreReturningPlayer(4);
  if (lose) {
    // The opponent knocks the player out at its first blow.
    engine::Prefs::SetInt("self_power_value", 1);
    engine::Prefs::SetInt("enemy_power_value", 1000000);
  }
  GameSession::Options quiet;
  quiet.adsAvailable = false;  // no interstitial between the fights
  quiet.audioHistory = false;  // the stand-in's record of sounds is not the game's
  if (!session.Boot(quiet)) {
    state.SkipWithError("the game did not boot (set TAPBRAWL_ASSETS)");
    return;
  }
  const Standing standing = Standing::Now();
  FrameAllocations warmUp;
  if (!FightToResult(session, warmUp) || !CollectToLobby(session, standing)) {
    state.SkipWithError("the warm-up fight did not reach its result and was not collected");
    return;
  }
  FrameAllocations all;
  for (auto _ : state) {
    FrameAllocations fight;
    const bool ended = FightToResult(session, fight);
    state.PauseTiming();
    if (!ended || !CollectToLobby(session, standing)) {
      state.SkipWithError("a fight did not reach its result and was not collected");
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
void BM_ScreenFights(benchmark::State& state) { ScreenFights(state, false); }
BENCHMARK(BM_ScreenFights)->Unit(benchmark::kMillisecond);
// The same fight lost: the revive panel opens, is declined, and the result
// panel opens; both openings count as the panels'.
void BM_ScreenFightsLost(benchmark::State& state) { ScreenFights(state, true); }
BENCHMARK(BM_ScreenFightsLost)->Unit(benchmark::kMillisecond);

}  // namespace
