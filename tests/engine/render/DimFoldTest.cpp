#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/DimFold.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiDrawList.h"

namespace engine {
namespace {

// A rectangle of the canvas (lower-left corner and size, canvas pixels) in one colour.
struct Rect {
  glm::vec2 lowerLeft;
  glm::vec2 size;
  glm::vec4 color;
  bool sprite = false;
};

constexpr glm::vec4 kDim{0.04f, 0.05f, 0.09f, 0.69f};
constexpr glm::vec4 kOther{0.04f, 0.05f, 0.09f, 0.5f};
// 540 × 960 window pixels for the 720 × 1280 canvas.
constexpr glm::vec2 kPixelsPerUnit{0.75f};

class DimFoldFind : public ::testing::Test {
 protected:
  // The list of a canvas holding `rects` in order, after an opaque
  // backdrop, in a world of its own.
  const UiDrawList& List(const std::vector<Rect>& rects) {
    app.reset();
    app = std::make_unique<Application>();
    app->Scenes().CreateScene("Test");
    GameObject& canvas = Ui("Canvas", nullptr, {0, 0}, {720, 1280});
    canvas.AddComponent<Canvas>();
    Ui("back", &canvas.transform(), {0, 0}, {720, 1280}).AddComponent<Image>().color({0.2f, 0.6f, 0.2f, 1.0f});
    for (const Rect& rect : rects) {
      Image& image = Ui("rect", &canvas.transform(), rect.lowerLeft, rect.size).AddComponent<Image>();
      image.color(rect.color);
      if (rect.sprite) image.sprite(Sprite::FromPixels("white", 1, 1, {255, 255, 255, 255}));
    }
    list.Collect(app->Scenes());
    return list;
  }
  static GameObject& Ui(const std::string& name, Transform* parent, glm::vec2 lowerLeft, glm::vec2 size) {
    auto rect = std::make_unique<RectTransform>();
    rect->anchorMin = rect->anchorMax = rect->pivot = glm::vec2(0.0f);
    rect->anchoredPosition = lowerLeft;
    rect->sizeDelta = size;
    return GameObject::Create(name, std::move(rect), parent);
  }

  std::unique_ptr<Application> app;
  UiDrawList list;
};

// The four panes of a guide round a window [200, 520] × [600, 700], reaching far off the canvas.
std::vector<Rect> Panes(glm::vec2 low, glm::vec2 high, glm::vec4 color = kDim) {
  return {{{-4000, high.y}, {8000, 4000}, color},
          {{-4000, low.y - 4000}, {8000, 4000}, color},
          {{low.x - 4000, low.y}, {4000, high.y - low.y}, color},
          {{high.x, low.y}, {4000, high.y - low.y}, color}};
}

TEST_F(DimFoldFind, FindsOneColourOverTheCanvasOrAllOfItButOneRectangle) {
  const struct {
    const char* name;
    std::vector<Rect> rects;
    bool found;
    std::size_t first, pieces;  // items of the list (the backdrop is item 0)
    glm::vec2 windowLow, windowHigh;
  } cases[] = {
      {"a full-screen dim", {{{0, 0}, {720, 1280}, kDim}}, true, 1, 1, {0, 0}, {0, 0}},
      {"a dim larger than the canvas", {{{-50, -50}, {900, 1400}, kDim}}, true, 1, 1, {0, 0}, {0, 0}},
      {"panes round a window", Panes({200, 600}, {520, 700}), true, 1, 4, {200, 600}, {520, 700}},
      {"a window on the canvas's edge", {{{0, 0}, {720, 1000}, kDim}}, true, 1, 1, {0, 1000}, {720, 1280}},
      {"the last of two dims", {{{0, 0}, {720, 1280}, kOther}, {{0, 0}, {720, 1280}, kDim}}, true, 2, 1, {0, 0}, {0, 0}},
      {"an opaque layer", {{{0, 0}, {720, 1280}, {0, 0, 0, 1}}}, false, 0, 0, {}, {}},
      {"a sprite", {{{0, 0}, {720, 1280}, kDim, true}}, false, 0, 0, {}, {}},
      // The side panes are no dim, of one colour or two; the top and bottom
      // ones are, round the band between them, and are drawn before the sides.
      {"panes of two colours", [] { auto p = Panes({200, 600}, {520, 700}); p[2].color = kOther; return p; }(), true, 1, 2,
       {0, 600}, {720, 700}},
      {"overlapping halves: dimmed twice", {{{0, 0}, {720, 700}, kDim}, {{0, 600}, {720, 680}, kDim}}, false, 0, 0, {}, {}},
      {"two windows", {{{0, 0}, {100, 1280}, kDim}, {{300, 0}, {100, 1280}, kDim}, {{600, 0}, {120, 1280}, kDim}}, false, 0,
       0, {}, {}},
      {"off the canvas: nothing dimmed", {{{800, 0}, {100, 1280}, kDim}}, false, 0, 0, {}, {}},
      // Canvas y 602 is window row 451.5 + ½: an edge right through pixel
      // centres is decided by the rule; 602.01 is too near to tell.
      {"a window edge through pixel centres", Panes({200, 602}, {520, 700}), true, 1, 4, {200, 602}, {520, 700}},
      {"a window edge nearly through them", Panes({200, 602.01f}, {520, 700}), false, 0, 0, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<DimFold> fold = DimFold::Find(List(c.rects), {720, 1280}, kPixelsPerUnit);
    ASSERT_EQ(fold.has_value(), c.found);
    if (!fold) continue;
    EXPECT_EQ(fold->first(), c.first);
    EXPECT_EQ(fold->pieces(), c.pieces);
    EXPECT_EQ(fold->windowLow(), c.windowLow);
    EXPECT_EQ(fold->windowHigh(), c.windowHigh);
    EXPECT_TRUE(fold->Folds(c.first - 1));
    EXPECT_FALSE(fold->Folds(c.first));
    EXPECT_TRUE(fold->Skips(c.first + c.pieces - 1));
    EXPECT_FALSE(fold->Skips(c.first + c.pieces));
  }
}

TEST_F(DimFoldFind, FoldedColoursAreTheDimmedOnes) {
  const std::optional<DimFold> fold = DimFold::Find(List({{{0, 0}, {720, 1280}, {1.0f, 0.0f, 0.0f, 0.5f}}}), {720, 1280},
                                                    kPixelsPerUnit);
  ASSERT_TRUE(fold);
  // Alpha 0.5 is 128 of 255 on the way to the vertices, and so here.
  const float a = 128.0f / 255.0f;
  const glm::vec4 opaque = fold->Apply({0.2f, 0.4f, 0.6f, 1.0f});
  EXPECT_FLOAT_EQ(opaque.r, 0.2f * (1.0f - a) + a);
  EXPECT_FLOAT_EQ(opaque.g, 0.4f * (1.0f - a));
  EXPECT_FLOAT_EQ(opaque.a, 1.0f);
  // A premultiplied half-transparent layer takes the dim's colour by its own alpha.
  const glm::vec4 half = fold->Apply({0.1f, 0.0f, 0.0f, 0.5f});
  EXPECT_FLOAT_EQ(half.r, 0.1f * (1.0f - a) + a * 0.5f);
  EXPECT_FLOAT_EQ(half.a, 0.5f);
}

TEST_F(DimFoldFind, TheShadersWindowIsTheWholePixelsWhoseCentresLieInIt) {
  // Canvas x 200 → window 150, 520 → 390 and y 700 → 525 fall between
  // pixel centres; y 602 → 451.5 runs through row 451's. All are offset by
  // the canvas's corner (10, 20). Whose that row is follows the device's
  // rule for the upper edge of the pane below.
  const std::optional<DimFold> fold = DimFold::Find(List(Panes({200, 602}, {520, 700})), {720, 1280}, kPixelsPerUnit);
  ASSERT_TRUE(fold);
  const struct {
    const char* name;
    DimFold::EdgeRule rule;
    glm::vec4 window;
  } cases[] = {
      {"left and lower edges keep them", {true, false, true, false}, {160, 400, 471, 545}},
      {"right and upper edges keep them", {false, true, false, true}, {160, 400, 472, 545}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const DimFold::Uniforms values = fold->ShaderValues({10, 20}, kPixelsPerUnit, c.rule);
    EXPECT_EQ(values.window, c.window);
    EXPECT_FLOAT_EQ(values.fold.a, 1.0f - 176.0f / 255.0f);
  }
  const DimFold::Uniforms none;
  EXPECT_EQ(none.fold, glm::vec4(0, 0, 0, 1)) << "the default leaves every colour as it is";
}

}  // namespace
}  // namespace engine
