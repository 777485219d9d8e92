/*
 * Times two engine costs: a broadcast to a varying number of listeners, and a frame full of
 * components that do almost nothing. Setup stays outside the timed loops.
 */
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/shell/EventType.h"
#include "game/shell/Messenger.h"

namespace {

using game::messenger::EventType;
using game::messenger::Messenger;

struct Counter {
  int hits = 0;
  void OnEvent() { ++hits; }
};

// One broadcast reaching N listeners.
void BM_Broadcast(benchmark::State& state) {
  Messenger::ResetForTests();
  // Sized once and not grown afterwards, because the listeners are registered with pointers to its
  // elements.
  std::vector<Counter> counters(static_cast<std::size_t>(state.range(0)));
  for (Counter& counter : counters) Messenger::AddListener(EventType::MAINUI_SHOW_MONEY, &counter, &Counter::OnEvent);
  for (auto _ : state) Messenger::Broadcast(EventType::MAINUI_SHOW_MONEY);
  benchmark::DoNotOptimize(counters.front().hits);
  // Clears the messenger while the counters its listeners point to still exist.
  Messenger::ResetForTests();
}
BENCHMARK(BM_Broadcast)->Arg(1)->Arg(10)->Arg(100);

class Idle : public engine::Component {
 protected:
  // A compiler barrier in place of an empty body, so that mostly the cost of calling Update is
  // measured.
  void Update() override { benchmark::ClobberMemory(); }
};

// A headless frame with 1,000 live components spread over 100 objects.
void BM_EmptyFrame1000Components(benchmark::State& state) {
  // Turned off before the application is created, so log output does not mix with the results.
  engine::Log::SetEcho(false);
  engine::Application app;
  app.Scenes().CreateScene("bench");
  for (int o = 0; o < 100; ++o) {
    engine::GameObject& object = engine::GameObject::Create("object");
    for (int c = 0; c < 10; ++c) object.AddComponent<Idle>();
  }
  for (auto _ : state) app.RunFrame(1.0f / 60.0f);
}
BENCHMARK(BM_EmptyFrame1000Components);

}  // namespace
