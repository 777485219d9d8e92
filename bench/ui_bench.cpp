// UI hot paths: hit-testing a screen of 500 widgets, collecting the draw
// list, laying out text, and a whole tap through the EventSystem.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "tests/support/CountingNew.h"

namespace {

using engine::GameObject;
using engine::RectTransform;

// Anchors and pivot all sit at zero, so `lowerLeft` is the offset of the node's own lower-left
// corner from its parent's, and `sizeDelta` is its plain size. A null parent is what the canvases
// pass.
GameObject& Node(const std::string& name, engine::Transform* parent, glm::vec2 lowerLeft, glm::vec2 size) {
  auto rect = std::make_unique<RectTransform>();
  rect->anchorMin = rect->anchorMax = rect->pivot = glm::vec2(0.0f);
  rect->anchoredPosition = lowerLeft;
  rect->sizeDelta = size;
  return GameObject::Create(name, std::move(rect), parent);
}

// 500 raycast widgets: 50 overlapping panels of a background, a button with
// an icon, six labels and a badge, under two canvases.
struct Screen {
  // Constructed before the constructor body runs, which needs a live application to create the
  // scene and its objects in.
  engine::Application app;
  int widgets = 0;
  Screen() {
    app.Scenes().CreateScene("Bench");
    for (int c = 0; c < 2; ++c) {
      GameObject& canvas = Node("Canvas" + std::to_string(c), nullptr, {0, 0}, {720, 1280});
      canvas.AddComponent<engine::Canvas>().sortingOrder(c);
      for (int p = 0; p < 25; ++p) {
        // Panels are 180 × 260 but stand 130 and 240 apart, so neighbours overlap by 50 across and
        // 20 upwards. The second canvas is shifted by (20, 30): its panel 7 lands at (2 × 130 +
        // 20, 1 × 240 + 30) = (280, 270).
        const glm::vec2 at(static_cast<float>((p % 5) * 130 + c * 20), static_cast<float>((p / 5) * 240 + c * 30));
        GameObject& panel = Node("panel", &canvas.transform(), at, {180, 260});
        panel.AddComponent<engine::Image>();
        GameObject& button = Node("button", &panel.transform(), {10, 10}, {160, 60});
        button.AddComponent<engine::Image>();
        button.AddComponent<engine::Button>();
        Node("icon", &button.transform(), {5, 5}, {50, 50}).AddComponent<engine::Image>();
        for (int l = 0; l < 6; ++l) {
          // Labels are 26 high in steps of 28, from 80 up to 220, so they do not overlap each
          // other; the badge at (140, 220) covers the end of the last one.
          engine::Text& text = Node("label", &panel.transform(), {10, 80.0f + 28.0f * l}, {160, 26}).AddComponent<engine::Text>();
          text.text("Lv." + std::to_string(l) + " 攻击");
          text.fontSize(20);
        }
        Node("badge", &panel.transform(), {140, 220}, {30, 30}).AddComponent<engine::Image>();
        // Panel, button, icon, six labels and badge make 10; two canvases of 25 panels give 500.
        // Keep this in step with the nodes created above.
        widgets += 10;
      }
    }
  }
};

void BM_RaycastAll500Widgets(benchmark::State& state) {
  Screen screen;
  engine::EventSystem& events = engine::EventSystem::Current();
  std::vector<engine::Ref<GameObject>> hits;
  // The queries take these points in turn, so the time and the hit count are averages over four
  // places on the screen.
  const glm::vec2 points[] = {{100, 100}, {360, 640}, {700, 1200}, {250, 900}};
  std::size_t i = 0;
  std::size_t found = 0;
  for (auto _ : state) {
    events.RaycastAll(points[i++ % 4], hits);
    found += hits.size();
    benchmark::DoNotOptimize(hits.data());
  }
  state.counters["widgets"] = screen.widgets;
  state.counters["hits/query"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastAll500Widgets);

void BM_CollectDrawList500Widgets(benchmark::State& state) {
  Screen screen;
  // Kept outside the loop, so that storage grown by one pass can serve the next.
  engine::UiDrawList list;
  for (auto _ : state) {
    list.Collect(screen.app.Scenes());
    benchmark::DoNotOptimize(list.items().data());
  }
  state.counters["items"] = static_cast<double>(list.items().size());
}
BENCHMARK(BM_CollectDrawList500Widgets);

void BM_TapThroughEventSystem(benchmark::State& state) {
  Screen screen;
  engine::EventSystem& events = engine::EventSystem::Current();
  for (auto _ : state) {
    // Queueing and handling are both timed, and each tap is processed before the next is queued.
    events.QueueTap({100, 100});
    events.ProcessEvents();
  }
}
BENCHMARK(BM_TapThroughEventSystem);

void BM_TextLayoutParagraph(benchmark::State& state) {
  engine::Application app;
  app.Scenes().CreateScene("Bench");
  engine::Text& text = Node("speech", nullptr, {0, 0}, {420, 200}).AddComponent<engine::Text>();
  text.fontSize(28);
  // The number changes the string on each pass, so no layout can be answered from an identical
  // earlier text.
  int n = 0;
  long allocations = 0;
  for (auto _ : state) {
    // A new text each time, as the speech bubble and the HP counter do.
    text.text("你的拳头太软了！Your punches are <color=#ff4040>too soft</color>, try again " + std::to_string(n++));
    // Read after the text is set: building and assigning the string count towards the time but not
    // towards the allocations.
    const long before = counting_new::allocations.load();
    benchmark::DoNotOptimize(text.preferredHeight());
    allocations += counting_new::allocations.load() - before;
  }
  // What laying the changed text out allocated (0 once its buffers have grown).
  state.counters["allocs_per_layout"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TextLayoutParagraph);

}  // namespace
