/*
 * Checks where a speech bubble and its tail go for a given head position, and how a world point is
 * turned into a canvas point. Beside takes the head, the bubble's size, the canvas and a vertical
 * band, and its placement is tested by rules that hold for every listed head, not by fixed
 * coordinates. ToCanvas is tested with a simple camera whose results can be worked out by hand.
 */
#include "game/ui/main/SpeechBubbleLayout.h"

#include <gtest/gtest.h>

#include <vector>

#include <glm/gtc/matrix_transform.hpp>

namespace game {
namespace {

const glm::vec2 kCanvas{720.0f, 1280.0f};
const glm::vec2 kBubble{270.0f, 250.0f};

// Edges count as inside, so a head exactly on the bubble's border is reported as covered.
bool Contains(const BubblePlacement& p, glm::vec2 size, glm::vec2 point) {
  const glm::vec2 min = p.centre - size * 0.5f, max = p.centre + size * 0.5f;
  return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
}

struct BesideCase {
  const char* what;
  glm::vec2 head;
  // The band the bubble must stay in. With a top of 1013 and a height of 250, its centre can be no
  // higher than 888, so a head at 990 gets a slanting tail.
  float bottom, top;
  bool bubbleLeftOfHead;
};

// The bubble keeps the speaker's head free, stays in its band and on the
// canvas, and its tail runs from its facing side to just short of the head.
TEST(SpeechBubbleLayoutTest, TheBubbleSitsBesideTheHeadWithItsTailPointingAtIt) {
  const std::vector<BesideCase> cases = {
      {"lobby: the opponent stands right", {520, 767}, 435, 887, true},
      {"first turn: the opponent stands left of centre", {313, 880}, 490, 1013, false},
      {"head close to the right edge", {700, 700}, 435, 887, true},
      {"head close to the left edge", {20, 700}, 435, 887, false},
      {"head high up, near the widgets above", {500, 990}, 490, 1013, true},
      {"head low, near the widgets below", {200, 470}, 435, 887, false},
  };
  for (const BesideCase& c : cases) {
    SCOPED_TRACE(c.what);
    const BubblePlacement p = SpeechBubbleLayout::Beside(c.head, kBubble, kCanvas, c.bottom, c.top);
    EXPECT_FALSE(Contains(p, kBubble, c.head)) << "the bubble covers the speaker's head";
    EXPECT_EQ(p.centre.x < c.head.x, c.bubbleLeftOfHead);
    EXPECT_GE(p.centre.x - kBubble.x / 2, 0.0f);
    EXPECT_LE(p.centre.x + kBubble.x / 2, kCanvas.x);
    EXPECT_GE(p.centre.y - kBubble.y / 2, c.bottom);
    EXPECT_LE(p.centre.y + kBubble.y / 2, c.top);
    ASSERT_TRUE(p.tail);
    // The side towards the head: the right edge, 135 from the centre, when the bubble is on the
    // left, otherwise the left edge.
    const float facingSide = p.centre.x + (c.bubbleLeftOfHead ? 1.0f : -1.0f) * kBubble.x / 2;
    EXPECT_FLOAT_EQ(p.tailBase.x, facingSide);
    EXPECT_NEAR(glm::length(c.head - p.tailTip), SpeechBubbleLayout::kHeadRadius, 0.01f);
    // The tip lies on the way from the base to the head.
    const glm::vec2 toTip = p.tailTip - p.tailBase, toHead = c.head - p.tailBase;
    // The cross product is 0 when both vectors lie on one line. It multiplies two lengths, which
    // magnifies rounding, hence the wider tolerance.
    EXPECT_NEAR(toTip.x * toHead.y - toTip.y * toHead.x, 0.0f, 0.5f);
  }
}

TEST(SpeechBubbleLayoutTest, NoTailWhenTheHeadIsOffTheCanvasOrUnderTheBubble) {
  EXPECT_FALSE(SpeechBubbleLayout::Beside({-300, 700}, kBubble, kCanvas, 435, 887).tail);
  EXPECT_FALSE(SpeechBubbleLayout::Beside({360, 1500}, kBubble, kCanvas, 435, 887).tail);
  // A band too small for the bubble: it keeps to the band's top, over the head.
  const BubblePlacement squeezed = SpeechBubbleLayout::Beside({360, 700}, {720, 250}, kCanvas, 600, 800);
  // 125 is half the height, so this is the top edge. The bottom edge then falls below 550, under
  // the band's bottom of 600.
  EXPECT_FLOAT_EQ(squeezed.centre.y + 125.0f, 800.0f - SpeechBubbleLayout::kMargin);
  EXPECT_FALSE(squeezed.tail);
}

TEST(SpeechBubbleLayoutTest, AWorldPointLandsWhereTheCameraSeesIt) {
  const glm::mat4 view = glm::lookAt(glm::vec3(0, 0, 5), glm::vec3(0), glm::vec3(0, 1, 0));
  const glm::mat4 viewProjection = glm::perspective(glm::radians(60.0f), kCanvas.x / kCanvas.y, 0.1f, 100.0f) * view;
  const auto centre = SpeechBubbleLayout::ToCanvas(viewProjection, glm::vec3(0), kCanvas);
  ASSERT_TRUE(centre);
  EXPECT_NEAR(centre->x, 360.0f, 0.01f);
  EXPECT_NEAR(centre->y, 640.0f, 0.01f);
  const auto above = SpeechBubbleLayout::ToCanvas(viewProjection, glm::vec3(0, 1, 0), kCanvas);
  ASSERT_TRUE(above);
  EXPECT_GT(above->y, 640.0f) << "y grows upwards on the canvas";
  // This point is on the camera's axis, so dividing by its negative depth would still give the
  // canvas centre; it has to be refused before that.
  EXPECT_FALSE(SpeechBubbleLayout::ToCanvas(viewProjection, glm::vec3(0, 0, 10), kCanvas)) << "behind the camera";
}

}  // namespace
}  // namespace game
