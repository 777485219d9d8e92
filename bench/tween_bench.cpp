// Cost of the tween stage of one frame with 10,000 tweens running, and a
// count of the allocations made while frames run (expected: none).
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "tests/support/CountingNew.h"

namespace {

constexpr int kTweens = 10000;
constexpr float kFrame = 1.0f / 60.0f;

// Steps only the tween stage, so the figure is the tweens' share of a frame.
void RunTweenFrames(benchmark::State& state) {
  engine::Tweens& tweens = engine::Tweens::Instance();
  tweens.Step(engine::FrameStage::Tweens);  // first steps read the start values
  const long before = counting_new::allocations.load();
  for (auto _ : state) {
    engine::Time::BeginFrame(kFrame);
    tweens.Step(engine::FrameStage::Tweens);
  }
  const auto frames = static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] = static_cast<double>(counting_new::allocations.load() - before) / frames;
  state.counters["ns_per_tween"] =
      benchmark::Counter(frames * kTweens, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["playing"] = tweens.playingCount();
}

// 10,000 float value tweens through a getter and a setter, endless yoyo.
void BM_ValueTweens(benchmark::State& state) {
  engine::Log::SetEcho(false);
  engine::Application app;
  app.Scenes().CreateScene("bench");
  std::vector<float> values(kTweens, 0.0f);
  for (float& value : values) {
    engine::Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, -108.0f, 0.7f)
        .SetEase(engine::Ease::InOutQuint)
        .SetLoops(-1, engine::LoopType::Yoyo);
  }
  RunTweenFrames(state);
  benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_ValueTweens)->Unit(benchmark::kMicrosecond);

// 10,000 transforms, each bobbing on one local axis (endless yoyo) with a
// checked target, as the game's arrows and buttons do.
void BM_TransformTweens(benchmark::State& state) {
  engine::Log::SetEcho(false);
  engine::Application app;
  app.Scenes().CreateScene("bench");
  for (int i = 0; i < kTweens; ++i) {
    engine::GameObject& object = engine::GameObject::Create("arrow");
    engine::Tweens::DOLocalMoveY(object.transform(), 20.0f, 0.5f).SetLoops(-1, engine::LoopType::Yoyo);
  }
  RunTweenFrames(state);
}
BENCHMARK(BM_TransformTweens)->Unit(benchmark::kMicrosecond);

// The same 10,000 transform tweens in whole frames of the loop.
void BM_TransformTweensWholeFrame(benchmark::State& state) {
  engine::Log::SetEcho(false);
  engine::Application app;
  app.Scenes().CreateScene("bench");
  for (int i = 0; i < kTweens; ++i) {
    engine::GameObject& object = engine::GameObject::Create("arrow");
    engine::Tweens::DOLocalRotate(object.transform(), {0.0f, 0.0f, 20.0f}, 0.2f).SetLoops(-1, engine::LoopType::Yoyo);
  }
  app.RunFrame(kFrame);
  const long before = counting_new::allocations.load();
  for (auto _ : state) app.RunFrame(kFrame);
  state.counters["allocs_per_frame"] =
      static_cast<double>(counting_new::allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TransformTweensWholeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
