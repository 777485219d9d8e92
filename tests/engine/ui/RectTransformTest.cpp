/*
 * Checks how a UI rect is placed from its anchors, pivot, position and size, and how scale and
 * rotation act on it. The braces passed to MakeUi hold the lower and upper anchor as fractions of
 * the parent, the pivot as a fraction of the rect, the offset of the pivot from the anchor, and
 * the size added to the anchored span. Objects without a parent are laid out in the 720 × 1280
 * canvas, with y pointing up.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/ui/Canvas.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine {
namespace {

using test::ExpectVec;
using test::MakeBox;
using test::MakeUi;
using test::Rect;

class RectTransformTest : public ::testing::Test {
 protected:
  test::UiWorld world;
};

TEST_F(RectTransformTest, DefaultRectIsCentredOnTheCanvas) {
  GameObject& node = MakeUi("node", nullptr);
  const auto rect = Rect(node).WorldRect();
  // A 100 × 100 rect around the canvas centre (360, 640) starts at (360 - 50, 640 - 50).
  ExpectVec(rect.min, {310.0f, 590.0f});
  ExpectVec(rect.size, {100.0f, 100.0f});
  ExpectVec(rect.Center(), {360.0f, 640.0f});
}

TEST_F(RectTransformTest, StretchedAnchorsFollowTheParentWithSizeDelta) {
  GameObject& node = MakeUi("node", nullptr, {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {-20.0f, -40.0f}});
  // The anchors span the full canvas, so the size is 720 - 20 by 1280 - 40, and the centred pivot
  // splits the difference evenly: 10 on each side, 20 above and below.
  ExpectVec(Rect(node).rectSize(), {700.0f, 1240.0f});
  ExpectVec(Rect(node).WorldRect().min, {10.0f, 20.0f});
}

TEST_F(RectTransformTest, PivotPlacesTheRectAroundTheAnchoredPosition) {
  GameObject& lowerLeft = MakeUi("a", nullptr, {{0, 0}, {0, 0}, {0, 0}, {50, 60}, {100, 100}});
  ExpectVec(Rect(lowerLeft).WorldRect().min, {50.0f, 60.0f});
  GameObject& upperRight = MakeUi("b", nullptr, {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}});
  const auto rect = Rect(upperRight).WorldRect();
  // The pivot is the upper-right corner, placed at (720 - 10, 1280 - 10).
  ExpectVec(rect.min + rect.size, {710.0f, 1270.0f});
  ExpectVec(Rect(upperRight).WorldPivot(), {710.0f, 1270.0f});
}

TEST_F(RectTransformTest, ChildrenLiveInsideTheirParentsRect) {
  GameObject& parent = MakeBox("parent", nullptr, {100, 200}, {300, 400});
  GameObject& child = MakeUi("child", &parent.transform(), {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -10}, {100, 50}});
  // The parent's top centre is (100 + 150, 200 + 400) = (250, 600). The child's top centre hangs
  // 10 below it at (250, 590), so its lower-left corner is (250 - 50, 590 - 50).
  ExpectVec(Rect(child).WorldRect().min, {200.0f, 540.0f});
  GameObject& grandchild =
      MakeUi("grandchild", &child.transform(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-10, -10}});
  ExpectVec(Rect(grandchild).rectSize(), {90.0f, 40.0f});
  ExpectVec(Rect(grandchild).WorldRect().min, {205.0f, 545.0f});
}

TEST_F(RectTransformTest, ParentScaleScalesChildrenAboutThePivot) {
  GameObject& parent = MakeUi("parent", nullptr, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200}});
  parent.transform().localScale({2.0f, 2.0f, 1.0f});
  GameObject& child = MakeBox("child", &parent.transform(), {0, 0}, {50, 50});
  const auto rect = Rect(child).WorldRect();
  // Doubled about its centre (360, 640), the 200 × 200 parent reaches from (160, 440) to (560,
  // 840), and the child starts in that corner.
  ExpectVec(rect.min, {160.0f, 440.0f});
  ExpectVec(rect.size, {100.0f, 100.0f});
  // rectSize is the unscaled size.
  ExpectVec(Rect(child).rectSize(), {50.0f, 50.0f});
}

TEST_F(RectTransformTest, LocalPositionMovesTheRectLikeAnchoredPosition) {
  GameObject& node = MakeBox("node", nullptr, {10, 10}, {20, 20});
  // The local position is added to the anchored offset and does not replace it: 10 + 5 and 10 + 7.
  node.transform().localPosition({5.0f, 7.0f, 0.0f});
  ExpectVec(Rect(node).WorldRect().min, {15.0f, 17.0f});
}

TEST_F(RectTransformTest, RotationTurnsTheRectAboutItsPivot) {
  GameObject& node = MakeUi("node", nullptr, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 40}});
  node.transform().localRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
  const auto bounds = Rect(node).WorldRect();
  // WorldRect is the upright box around the turned corners, so width and height swap here.
  ExpectVec(bounds.size, {40.0f, 200.0f});
  ExpectVec(bounds.Center(), {360.0f, 640.0f});
  EXPECT_TRUE(Rect(node).ContainsCanvasPoint({360.0f, 730.0f}));   // along the turned long side
  EXPECT_FALSE(Rect(node).ContainsCanvasPoint({450.0f, 640.0f}));  // where the long side was
  const auto corners = Rect(node).WorldCorners();
  // Corners keep their identity when turned: (-100, -20) from the pivot becomes (20, -100), which
  // is (380, 540).
  ExpectVec(corners[0], {380.0f, 540.0f});  // lower-left went to the lower right
}

TEST_F(RectTransformTest, SetSizeKeepsTheAnchors) {
  GameObject& parent = MakeBox("parent", nullptr, {0, 0}, {400, 300});
  GameObject& child = MakeUi("child", &parent.transform(), {{0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  // The anchors span 400 × 150 of the parent, so a size of 300 × 100 is stored as the difference
  // (-100, -50).
  Rect(child).SetSize({300.0f, 100.0f});
  ExpectVec(Rect(child).sizeDelta, {-100.0f, -50.0f});
  ExpectVec(Rect(child).rectSize(), {300.0f, 100.0f});
}

TEST_F(RectTransformTest, ARootCanvasSpansTheWholeCanvasWhateverItsRect) {
  // The offset and the 10 × 10 size are there to be ignored once the object is a root canvas.
  GameObject& root = MakeUi("Canvas", nullptr, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {40, 40}, {10, 10}});
  root.AddComponent<Canvas>();
  GameObject& panel = MakeUi("panel", &root.transform(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  ExpectVec(Rect(root).rectSize(), {720.0f, 1280.0f});
  ExpectVec(Rect(panel).rectSize(), {720.0f, 1280.0f});
  ExpectVec(Rect(panel).WorldRect().min, {0.0f, 0.0f});
}

TEST_F(RectTransformTest, CanvasToLocalInvertsThePlacement) {
  GameObject& node = MakeBox("node", nullptr, {100, 100}, {50, 50});
  node.transform().localScale({2.0f, 2.0f, 1.0f});
  glm::vec2 local;
  // Undoes offset and scale: (150 - 100) / 2 = 25 and (120 - 100) / 2 = 10. The assertion ends the
  // test before local is read if there is no result.
  ASSERT_TRUE(Rect(node).CanvasToLocal({150.0f, 120.0f}, local));
  ExpectVec(local, {25.0f, 10.0f});
  // A zero scale can't be inverted, so the call reports failure and the rect contains no point,
  // not even its own pivot.
  node.transform().localScale({0.0f, 0.0f, 1.0f});
  EXPECT_FALSE(Rect(node).CanvasToLocal({150.0f, 120.0f}, local));
  EXPECT_FALSE(Rect(node).ContainsCanvasPoint({100.0f, 100.0f}));
}

}  // namespace
}  // namespace engine
