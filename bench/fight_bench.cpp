// Whole fights headless in the real arena, through the shipped clips: CPU
// time per fight, how many times faster than real time that is, and the
// allocations made once the first fight has warmed everything up, on every
// frame from the start tap through the frame the result panel opens. A
// fight's frames allocate nothing; the result panel, built on the last one,
// is counted apart. Exits with 1, saying so, when a frame of a fight after
// the first allocated. Needs TAPBRAWL_ASSETS (scripts/bench.sh sets it).
#include <cstdio>
#include <cstdlib>

#include <benchmark/benchmark.h>

#include "tests/support/BareArena.h"
#include "tests/support/CountingNew.h"

namespace {

using bare_arena::BareArena;
using bare_arena::FightFrames;
using bare_arena::kFrame;

// Frames of fights after the first that allocated, kept for main's verdict.
long lateAllocatingFrames = 0;
int firstLateAllocatingFrame = 0;

void BM_WholeFight(benchmark::State& state) {
  const char* assets = std::getenv("TAPBRAWL_ASSETS");
  if (!assets || !*assets) {
    state.SkipWithError("TAPBRAWL_ASSETS is not set");
    return;
  }
  BareArena arena(assets);
  if (!arena.loaded()) {
    state.SkipWithError("the arena did not load");
    return;
  }
  // The first fight loads clips, fills pools and grows buffers.
  if (arena.Fight().frames == 0) {
    state.SkipWithError("the warm-up fight never ended");
    return;
  }
  arena.Reset();
  long frames = 0;
  FightFrames all;
  for (auto _ : state) {
    const FightFrames fight = arena.Fight();
    state.PauseTiming();
    if (fight.frames == 0 || !fight.resultOpened) state.SkipWithError("a fight never reached its result panel");
    frames += fight.frames;
    all.allocations += fight.allocations;
    all.panelAllocations += fight.panelAllocations;
    if (fight.allocatingFrames > 0 && all.allocatingFrames == 0) all.firstAllocatingFrame = fight.firstAllocatingFrame;
    all.allocatingFrames += fight.allocatingFrames;
    arena.Reset();
    state.ResumeTiming();
  }
  if (all.allocatingFrames > 0 && lateAllocatingFrames == 0) firstLateAllocatingFrame = all.firstAllocatingFrame;
  lateAllocatingFrames += all.allocatingFrames;
  const auto fights = static_cast<double>(state.iterations());
  state.counters["frames_per_fight"] = static_cast<double>(frames) / fights;
  // Frames of a fight that allocated (0 once warm), and what they made.
  state.counters["allocating_frames_per_fight"] = static_cast<double>(all.allocatingFrames) / fights;
  state.counters["allocs_per_frame"] = static_cast<double>(all.allocations) / static_cast<double>(frames);
  // Building the result panel: a panel's work, not a fight frame's.
  state.counters["panel_allocs_per_fight"] = static_cast<double>(all.panelAllocations) / fights;
  // Game seconds per CPU second.
  state.counters["x_real_time"] = benchmark::Counter(static_cast<double>(frames) * kFrame, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeFight)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (lateAllocatingFrames > 0) {
    std::fprintf(stderr,
                 "FAIL: %ld frames of fights after the first allocated (the first at frame %d from the start tap); "
                 "a fight's frames must allocate nothing once warm\n",
                 lateAllocatingFrames, firstLateAllocatingFrame);
    return 1;
  }
  return 0;
}
