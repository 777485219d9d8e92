// One rendered frame of a UI-heavy screen in a real window (run it under
// xvfb-run: Mesa llvmpipe). Reports the median and 99th percentile frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/platform/SdlApp.h"
#include "engine/render/GlApi.h"
#include "engine/render/Camera.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/Light.h"
#include "engine/render/MeshOrder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace {

using engine::GameObject;

// Places a node by its lower-left corner. With both anchors and the pivot at zero,
// anchoredPosition is measured from the parent's lower-left corner and sizeDelta is the full size,
// so the callers can lay out plain pixel grids. The rect is moved into the new object, and the
// caller gets only a reference that it does not own.
GameObject& Node(const std::string& name, engine::Transform* parent, glm::vec2 lowerLeft, glm::vec2 size) {
  auto rect = std::make_unique<engine::RectTransform>();
  rect->anchorMin = rect->anchorMax = rect->pivot = glm::vec2(0.0f);
  rect->anchoredPosition = lowerLeft;
  rect->sizeDelta = size;
  return GameObject::Create(name, std::move(rect), parent);
}

// Draws a filled circle into RGBA bytes, row by row, with alpha as the only difference between
// inside and outside. For size 128 the centre is (64, 64) and the squared limit is 4096, so pixel
// (0, 64) at distance 64 is just outside and stays transparent.
std::shared_ptr<const engine::Sprite> Disc(int size) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size * size * 4));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float dx = static_cast<float>(x) - size / 2.0f;
      const float dy = static_cast<float>(y) - size / 2.0f;
      const bool in = dx * dx + dy * dy < size * size / 4.0f;
      std::uint8_t* p = &pixels[static_cast<std::size_t>((y * size + x) * 4)];
      p[0] = 250;
      // The remainder keeps green between 180 and 239, so the cast to a byte cannot wrap.
      p[1] = static_cast<std::uint8_t>(180 + x % 60);
      p[2] = 40;
      p[3] = in ? 255 : 0;
    }
  }
  return engine::Sprite::FromPixels("disc", size, size, std::move(pixels));
}

// A lobby-like screen over an arena: 240 images (a third with sprites), 80
// texts in both languages with colour tags, 4 sliders, and 3D fighters and
// a crowd of 150 spectators built from 5 meshes each.
void BuildScreen() {
  // The camera stands above the floor and back along z, pitched by 12 degrees, with the crowd's
  // rows at negative z on the far side of the origin.
  GameObject& camera = GameObject::Create("camera");
  camera.AddComponent<engine::Camera>();
  camera.transform().localPosition({0.0f, 3.0f, 9.0f});
  camera.transform().localEulerAngles({-12.0f, 0.0f, 0.0f});
  GameObject::Create("sun").AddComponent<engine::Light>();
  GameObject& floor = GameObject::Create("floor");
  floor.AddComponent<engine::MeshRenderer>().mesh(engine::MeshKind::Plane);
  floor.transform().localScale({4.0f, 1.0f, 4.0f});
  // Ten rows of fifteen. Fan 37 has column 7 and row 2, which puts it at x = 0 and z = -6.
  for (int s = 0; s < 150; ++s) {
    GameObject& fan = GameObject::Create("fan");
    fan.transform().localPosition({static_cast<float>(s % 15) - 7.0f, 0.0f, -4.0f - static_cast<float>(s / 15)});
    const engine::MeshKind parts[] = {engine::MeshKind::Capsule, engine::MeshKind::Sphere, engine::MeshKind::Box,
                                      engine::MeshKind::Cylinder, engine::MeshKind::Cylinder};
    // The five parts are children of the fan, stacked from height 0 to 1.6 in steps of 0.4. With
    // the fan itself, each spectator costs six objects and five mesh renderers.
    for (int p = 0; p < 5; ++p) {
      GameObject& part = GameObject::Create("part", &fan.transform());
      part.AddComponent<engine::MeshRenderer>().mesh(parts[p]);
      part.transform().localPosition({0.0f, 0.4f * static_cast<float>(p), 0.0f});
      part.transform().localScale(glm::vec3(0.3f));
    }
  }

  // One sprite is shared by the 80 images whose index divides by three; the others keep an Image
  // without a sprite.
  auto coin = Disc(128);
  GameObject& canvas = Node("Canvas", nullptr, {0, 0}, {720, 1280});
  canvas.AddComponent<engine::Canvas>();
  // Twelve columns 60 apart and twenty rows 64 apart. The last image, 239, starts at (660, 1216)
  // and ends at (716, 1272), so the grid just fits the 720 by 1280 canvas.
  for (int i = 0; i < 240; ++i) {
    engine::Image& image =
        Node("img", &canvas.transform(), {static_cast<float>((i % 12) * 60), static_cast<float>((i / 12) * 64)}, {56, 56})
            .AddComponent<engine::Image>();
    if (i % 3 == 0) image.sprite(coin);
    image.color({1.0f, 1.0f, 1.0f, 0.8f});
  }
  // The texts lie over the same area as the images, in four columns and twenty rows; text 79
  // starts at (540, 1216).
  for (int i = 0; i < 80; ++i) {
    engine::Text& text =
        Node("txt", &canvas.transform(), {static_cast<float>((i % 4) * 180), static_cast<float>((i / 4) * 64)}, {176, 60})
            .AddComponent<engine::Text>();
    // The remainder is taken before the multiplication, so the sizes cycle through 22, 26 and 30
    // and the glyphs are needed at several sizes.
    text.fontSize(22 + i % 3 * 4);
    text.text(i % 2 ? "第" + std::to_string(i) + "关 <color=#ffd24a>金币</color>" : "Level " + std::to_string(i) + " <color=#01e2ff>95</color>/120");
  }
  for (int i = 0; i < 4; ++i) {
    GameObject& bar = Node("bar", &canvas.transform(), {40, 200.0f + 80.0f * i}, {640, 30});
    bar.AddComponent<engine::Image>().color({0.1f, 0.1f, 0.1f, 1.0f});
    // The fill starts with no size of its own and is a child of the bar, whose slider receives its
    // rect below.
    GameObject& fill = Node("fill", &bar.transform(), {0, 0}, {0, 0});
    fill.AddComponent<engine::Image>().color({0.2f, 0.9f, 0.3f, 1.0f});
    engine::Slider& slider = bar.AddComponent<engine::Slider>();
    slider.fillRect(&static_cast<engine::RectTransform&>(fill.transform()));
    // The four sliders stand at 0.25, 0.5, 0.75 and 1.
    slider.value(0.25f * static_cast<float>(i + 1));
  }
}

void BM_RenderUiHeavyFrame(benchmark::State& state) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    state.SkipWithError("needs a display: run under xvfb-run");
    return;
  }
  engine::Application app;
  app.Scenes().CreateScene("Bench");
  BuildScreen();
  engine::SdlAppOptions options;
  options.multisamples = static_cast<int>(state.range(0));
  engine::SdlApp window(app, options);
  std::string error;
  if (!window.Open(&error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (int i = 0; i < 10; ++i) window.Step(1.0f / 60.0f);  // textures and glyphs made
  std::vector<double> frames;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    window.Step(1.0f / 60.0f);
    engine::glFinish();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    frames.push_back(seconds);
  }
  std::sort(frames.begin(), frames.end());
  const auto pick = [&](double q) { return frames[std::min(frames.size() - 1, static_cast<std::size_t>(q * static_cast<double>(frames.size())))]; };
  state.counters["median_ms"] = pick(0.5) * 1e3;
  state.counters["p99_ms"] = pick(0.99) * 1e3;
  const engine::FrameStats stats = engine::RenderSystem::Find()->renderer().stats();
  state.counters["meshes"] = stats.meshes;
  state.counters["meshDraws"] = stats.meshDraws;
  state.counters["quads"] = stats.uiQuads;
  state.counters["batches"] = stats.uiBatches;
  state.counters["glyphs"] = stats.glyphs;
}
// Argument: multisampling (4: as the game runs, 0: none).
BENCHMARK(BM_RenderUiHeavyFrame)->Arg(4)->Arg(0)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

// Growing one glyph for an outline, on the CPU, as the atlas does the first
// time a text draws at a size (a scale tween does it every frame).
// Arguments: the glyph's pixel size, the outline in quarter pixels.
void BM_DilateGlyph(benchmark::State& state) {
  auto font = engine::Font::Get(static_cast<int>(state.range(0)), true);
  engine::Font::Bitmap glyph;
  if (!font || !font->Rasterize(U'龘', glyph)) {  // a dense ideograph
    state.SkipWithError("no CJK font installed");
    return;
  }
  // The second argument counts quarter pixels so that integer arguments can express fractions: 6,
  // 12 and 30 become radii of 1.5, 3 and 7.5 pixels. The glyph is rasterized once above, so the
  // loop times only the dilation.
  const float radius = static_cast<float>(state.range(1)) / 4.0f;
  for (auto _ : state) benchmark::DoNotOptimize(engine::GlyphAtlas::Dilate(glyph, radius));
}
BENCHMARK(BM_DilateGlyph)->Args({36, 6})->Args({72, 12})->Args({144, 30})->Unit(benchmark::kMicrosecond);

// Ordering a frame's opaque meshes (MeshOrder), on the CPU: figures of
// five touching boxes in rows on one slab, seen from above the front row,
// as the arena's crowd and ring are. Argument: how many meshes.
void BM_MeshOrder(benchmark::State& state) {
  const glm::vec3 eye(0.0f, 6.0f, 12.0f);
  const glm::mat4 view = glm::lookAt(eye, glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f));
  std::vector<engine::MeshOrder::Entry> entries;
  const auto add = [&](glm::vec3 at, glm::vec3 size) {
    const glm::mat4 model = glm::scale(glm::translate(glm::mat4(1.0f), at), size);
    entries.push_back(engine::MeshOrder::Measure(model, glm::vec3(0.5f), view));
  };
  add({0.0f, -0.25f, 0.0f}, {60.0f, 0.5f, 60.0f});
  for (int figure = 0; static_cast<int>(entries.size()) < state.range(0); ++figure) {
    const glm::vec3 foot(static_cast<float>(figure % 12) * 1.5f - 8.0f, 0.0f, -static_cast<float>(figure / 12) * 1.5f);
    add(foot + glm::vec3(0.0f, 0.4f, 0.0f), {0.4f, 0.8f, 0.3f});   // legs, on the slab
    add(foot + glm::vec3(0.0f, 1.1f, 0.0f), {0.5f, 0.6f, 0.3f});   // torso, on the legs
    add(foot + glm::vec3(0.0f, 1.55f, 0.0f), {0.3f, 0.3f, 0.3f});  // head
    add(foot + glm::vec3(-0.3f, 1.1f, 0.0f), {0.1f, 0.6f, 0.1f});  // arms, against the torso
    add(foot + glm::vec3(0.3f, 1.1f, 0.0f), {0.1f, 0.6f, 0.1f});
  }
  engine::MeshOrder order;
  std::vector<engine::MeshOrder::Placed> placed;
  for (auto _ : state) {
    order.Order(entries, {eye, 0.1f, 200.0f}, placed);
    benchmark::DoNotOptimize(placed.data());
  }
}
BENCHMARK(BM_MeshOrder)->Arg(155)->Arg(750)->Unit(benchmark::kMicrosecond);

}  // namespace
