/*
 * Checks how a window is mapped to the UI canvas and in which order UI graphics are drawn. The
 * first tests feed window sizes to the static Canvas functions, covering letterbox offset,
 * whole-pixel size, scale, and conversion of points both ways. The canvas size is shared static
 * state in RectTransform, so the test that changes it puts it back. The fixture tests build small
 * object trees, collect them into a draw list and compare the names of the drawn objects with the
 * expected sequence.
 */
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine {
namespace {

using test::ExpectVec;
using test::MakeBox;
using test::MakeUi;

TEST(CanvasFit, TheReferenceIsScaledToFitAndLetterboxedAlongTheLongerSide) {
  // Sizes and offsets in whole window pixels: 1000 × 9/16 = 562.5 rounds to 563.
  const struct {
    const char* name;
    glm::vec2 window;
    glm::vec2 offset, size, scale;
  } cases[] = {
      {"a portrait window shows the reference scaled", {540, 960}, {0, 0}, {540, 960}, {0.75f, 0.75f}},
      {"a phone's full HD screen", {1080, 1920}, {0, 0}, {1080, 1920}, {1.5f, 1.5f}},
      {"a wide window: bars left and right", {1000, 1000}, {218, 0}, {563, 1000}, {563.0f / 720.0f, 1000.0f / 1280.0f}},
      {"a tall window: bars top and bottom", {720, 2000}, {0, 360}, {720, 1280}, {1, 1}},
      {"an empty window gives nothing (a unit scale divides safely)", {0, 0}, {0, 0}, {0, 0}, {1, 1}},
  };
  // In the 1000 × 1000 window the height limits the scale: 1000 / 1280 = 0.78125, against 1000 /
  // 720 for the width. The bars share 1000 - 563 = 437 pixels, and the left one gets 218, the half
  // rounded down. The x scale is derived from the rounded width, 563 / 720, so it differs slightly
  // from the y scale.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Canvas::ScreenFit fit = Canvas::Fit(c.window);
    EXPECT_FLOAT_EQ(fit.offset.x, c.offset.x);
    EXPECT_FLOAT_EQ(fit.offset.y, c.offset.y);
    EXPECT_FLOAT_EQ(fit.size.x, c.size.x);
    EXPECT_FLOAT_EQ(fit.size.y, c.size.y);
    EXPECT_FLOAT_EQ(fit.scale.x, c.scale.x);
    EXPECT_FLOAT_EQ(fit.scale.y, c.scale.y);
  }
}

TEST(CanvasFit, WindowPixelsMapToCanvasPointsThroughTheLetterbox) {
  const glm::vec2 window(540.0f, 960.0f);
  const struct {
    glm::vec2 pixel, point;
  } portrait[] = {
      {{0, 0}, {0, 1280}},  // top-left → upper-left
      {{540, 960}, {720, 0}},
      {{270, 480}, {360, 640}},
  };
  // Window y runs down and canvas y runs up. At a scale of 0.75 pixel (270, 480) becomes x = 270 /
  // 0.75 = 360 and y = 1280 - 480 / 0.75 = 640.
  for (const auto& c : portrait) ExpectVec(Canvas::WindowToCanvas(c.pixel, window), c.point);

  const glm::vec2 wide(1000.0f, 1000.0f);
  // Pixel 100 lies in the left bar, which ends at 218. Such points are not clamped to the canvas
  // edge: (100 - 218) / 0.782 is about -151, so a caller can tell that they are outside.
  const glm::vec2 inBar = Canvas::WindowToCanvas({100.0f, 500.0f}, wide);
  EXPECT_LT(inBar.x, 0.0f);
  const glm::vec2 middle = Canvas::WindowToCanvas({500.0f, 500.0f}, wide);
  EXPECT_NEAR(middle.y, 640.0f, 1e-3f);
  EXPECT_NEAR(middle.x, (500.0f - 218.0f) / (563.0f / 720.0f), 1e-2f);  // x scale of the whole-pixel width
  // The way back must undo both the letterbox offset and the rounded scale, so the round trip
  // returns to the starting pixel.
  ExpectVec(Canvas::CanvasToWindow(middle, wide), {500.0f, 500.0f}, 1e-2f);
}

TEST(CanvasFit, ATallerWindowGetsATallerCanvasThatFillsItWithoutBars) {
  const struct {
    const char* name;
    glm::vec2 window;
    glm::vec2 canvas;
  } cases[] = {
      {"the native 9:16 window keeps the reference", {540, 960}, {720, 1280}},
      {"a phone in a browser: the width matches, the height grows", {780, 1688}, {720, 720.0f * 1688 / 780}},
      {"a wide window keeps the reference (bars at the sides)", {1000, 1000}, {720, 1280}},
      {"an empty window keeps the reference", {0, 0}, {720, 1280}},
  };
  // Kept so that the size can be restored after the case that replaces it; the other tests here
  // count on the 720 × 1280 reference.
  const glm::vec2 before = RectTransform::CanvasSize();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // For 780 × 1688 the width stays 720 and the height becomes 720 × 1688 / 780, about 1558.
    const glm::vec2 canvas = Canvas::SizeFor(c.window);
    EXPECT_FLOAT_EQ(canvas.x, c.canvas.x);
    EXPECT_FLOAT_EQ(canvas.y, c.canvas.y);
    // The zero test comes first, so the empty window never reaches the division. Windows of 9:16
    // or wider keep the reference and need no further check; the small tolerance keeps rounding
    // from letting the exact 9:16 window through.
    if (c.window.x <= 0.0f || c.window.x / c.window.y >= 9.0f / 16.0f - 1e-6f) continue;
    // On the phone's canvas the corners of the window are the corners of the canvas.
    RectTransform::SetCanvasSize(canvas);
    // Fit is given only the window, so the taller canvas has to be set before this call.
    const Canvas::ScreenFit fit = Canvas::Fit(c.window);
    ExpectVec(fit.offset, {0, 0});
    ExpectVec(fit.size, c.window);
    ExpectVec(Canvas::WindowToCanvas({0, 0}, c.window), {0, canvas.y}, 1e-2f);
    ExpectVec(Canvas::WindowToCanvas(c.window, c.window), {canvas.x, 0}, 1e-2f);
    // The checks above are EXPECT, not ASSERT, so a failure still reaches this line and the
    // changed size does not leak into later tests.
    RectTransform::SetCanvasSize(before);
  }
}

class CanvasOrderTest : public ::testing::Test {
 protected:
  // Collects into a new list on each call, so a test can change the tree and ask again without
  // leftovers from the previous order.
  std::vector<std::string> DrawOrder() {
    UiDrawList list;
    list.Collect(world.app.Scenes());
    std::vector<std::string> names;
    for (const auto& item : list.items()) names.push_back(item.graphic->gameObject().name());
    return names;
  }
  // A null parent makes the object a root, and therefore its canvas a root canvas.
  GameObject& CanvasRoot(const std::string& name, int order) {
    GameObject& root = MakeUi(name, nullptr);
    root.AddComponent<Canvas>().sortingOrder(order);
    return root;
  }
  test::UiWorld world;
};

TEST_F(CanvasOrderTest, TreeOrderInsideACanvasAndSortingOrderAcross) {
  GameObject& high = CanvasRoot("high", 5);
  MakeBox("h1", &high.transform(), {0, 0}, {10, 10}).AddComponent<Image>();
  GameObject& low = CanvasRoot("low", 1);
  GameObject& parent = MakeBox("l1", &low.transform(), {0, 0}, {10, 10});
  parent.AddComponent<Image>();
  MakeBox("l1child", &parent.transform(), {0, 0}, {10, 10}).AddComponent<Image>();
  MakeBox("l2", &low.transform(), {0, 0}, {10, 10}).AddComponent<Image>();
  // The canvas with order 1 comes first although it was created last. Inside it a parent precedes
  // its child, and the child precedes the parent's next sibling.
  EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"l1", "l1child", "l2", "h1"}));
}

TEST_F(CanvasOrderTest, ANestedCanvasWithOverrideSortingDrawsAtItsOwnOrder) {
  GameObject& back = CanvasRoot("back", 0);
  GameObject& popup = MakeBox("popup", &back.transform(), {0, 0}, {10, 10});
  popup.AddComponent<Image>();
  Canvas& nested = popup.AddComponent<Canvas>();
  EXPECT_FALSE(nested.isRootCanvas());
  MakeBox("after", &back.transform(), {0, 0}, {10, 10}).AddComponent<Image>();
  GameObject& front = CanvasRoot("front", 3);
  MakeBox("f1", &front.transform(), {0, 0}, {10, 10}).AddComponent<Image>();

  // Without override the nested canvas is part of its parent.
  EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"popup", "after", "f1"}));
  // With override on, order 10 lifts the popup above the front canvas at 3, out of its place in
  // the tree below "back".
  nested.overrideSorting(true);
  nested.sortingOrder(10);
  EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"after", "f1", "popup"}));
}

TEST_F(CanvasOrderTest, InactiveObjectsDisabledGraphicsAndDisabledCanvasesAreLeftOut) {
  GameObject& root = CanvasRoot("root", 0);
  MakeBox("shown", &root.transform(), {0, 0}, {10, 10}).AddComponent<Image>();
  GameObject& hidden = MakeBox("hidden", &root.transform(), {0, 0}, {10, 10});
  hidden.AddComponent<Image>();
  // This object is not deactivated itself; it must drop out because its parent is.
  MakeBox("underHidden", &hidden.transform(), {0, 0}, {10, 10}).AddComponent<Image>();
  hidden.SetActive(false);
  MakeBox("disabled", &root.transform(), {0, 0}, {10, 10}).AddComponent<Image>().enabled(false);
  GameObject& off = CanvasRoot("off", 2);
  MakeBox("inOff", &off.transform(), {0, 0}, {10, 10}).AddComponent<Image>();
  // Only the Canvas component is switched off. The object and its Image stay enabled, yet the
  // graphic below must not be drawn.
  off.GetComponent<Canvas>()->enabled(false);
  EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"shown"}));
}

TEST_F(CanvasOrderTest, AUiTreeWithoutACanvasDrawsAtOrderZero) {
  GameObject& bare = MakeUi("bare", nullptr);
  bare.AddComponent<Image>();
  GameObject& above = CanvasRoot("above", 1);
  MakeBox("a1", &above.transform(), {0, 0}, {10, 10}).AddComponent<Image>();
  GameObject& below = CanvasRoot("below", -1);
  MakeBox("b1", &below.transform(), {0, 0}, {10, 10}).AddComponent<Image>();
  // The orders -1 and 1 on either side pin the tree without a canvas to exactly 0.
  EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"b1", "bare", "a1"}));
}

TEST_F(CanvasOrderTest, ThreeDObjectsAreNotUi) {
  GameObject& world3d = GameObject::Create("arena");
  GameObject::Create("fighter", &world3d.transform()).AddComponent<Image>();  // no rect: not UI
  // An empty canvas adds no item of its own, so a non-empty list could only come from the
  // fighter's Image.
  CanvasRoot("ui", 0);
  EXPECT_TRUE(DrawOrder().empty());
}

}  // namespace
}  // namespace engine
