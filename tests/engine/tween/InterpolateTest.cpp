/*
 * Checks Interpolate for whole numbers, floats, vectors and rotations by calling it directly, with
 * no Application or tween involved. Whole numbers run from a table because their rounding and
 * range have the most edge cases; the other types have a test for each property that matters.
 */
#include "engine/tween/Interpolate.h"

#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace engine {
namespace {

struct IntCase {
  const char* name;
  int from;
  int to;
  float t;
  int expected;
};
void PrintTo(const IntCase& c, std::ostream* os) { *os << c.name; }

class InterpolateIntTest : public testing::TestWithParam<IntCase> {};

TEST_P(InterpolateIntTest, RoundsToTheNearestWholeNumber) {
  const IntCase& c = GetParam();
  EXPECT_EQ(Interpolate(c.from, c.to, c.t), c.expected);
}

// A quarter of 10 is 2.5, which rounds to 3, and its negative goes to -3. The last two rows need
// more than float or int arithmetic: a float has 24 significant bits, too few for 1000000001, and
// the span of 4000000000 exceeds a 32-bit int.
const IntCase kIntCases[] = {
    {"HalfRoundsUp", 0, 10, 0.25f, 3},
    {"BelowHalfRoundsDown", 0, 10, 0.24f, 2},
    {"NegativeHalfRoundsAwayFromZero", 0, -10, 0.25f, -3},
    {"CountsDown", 95, 65, 0.5f, 80},
    {"LargeAmountsKeepTheirDigits", 0, 2000000001, 0.5f, 1000000001},
    {"ASpanBeyondIntDoesNotOverflow", -2000000000, 2000000000, 1.0f, 2000000000},
};

INSTANTIATE_TEST_SUITE_P(Int, InterpolateIntTest, testing::ValuesIn(kIntCases),
                         [](const testing::TestParamInfo<IntCase>& info) { return std::string(info.param.name); });

TEST(InterpolateTest, BothEndsAreExact) {
  // Compared exactly, because from + (to - from) * t can miss the end by a rounding error even at
  // t = 1.
  EXPECT_EQ(Interpolate(1.0f, 0.01f, 1.0f), 0.01f);
  EXPECT_EQ(Interpolate(0.99f, 0.01f, 0.0f), 0.99f);
  const glm::vec3 end = Interpolate(glm::vec3(1.0f, -70.0f, 0.3f), glm::vec3(0.1f, 80.0f, 0.7f), 1.0f);
  EXPECT_EQ(end, glm::vec3(0.1f, 80.0f, 0.7f));
}

TEST(InterpolateTest, VectorsAndColoursMoveEveryComponent) {
  const glm::vec4 from(0.0f, 1.0f, 2.0f, 1.0f);
  const glm::vec4 to(1.0f, 0.0f, 4.0f, 0.0f);
  const glm::vec4 mid = Interpolate(from, to, 0.25f);
  EXPECT_FLOAT_EQ(mid.x, 0.25f);
  EXPECT_FLOAT_EQ(mid.y, 0.75f);
  EXPECT_FLOAT_EQ(mid.z, 2.5f);
  EXPECT_FLOAT_EQ(mid.w, 0.75f);
  const glm::vec2 flat = Interpolate(glm::vec2(-2.0f, 8.0f), glm::vec2(2.0f, 0.0f), 0.5f);
  EXPECT_FLOAT_EQ(flat.x, 0.0f);
  EXPECT_FLOAT_EQ(flat.y, 4.0f);
}

TEST(InterpolateTest, RotationsTurnTheShortWayAtConstantSpeed) {
  const glm::vec3 up(0.0f, 0.0f, 1.0f);
  const glm::quat from = glm::angleAxis(glm::radians(170.0f), up);
  // In the opposite hemisphere from `from`: a plain slerp would turn 340°.
  const glm::quat to = glm::angleAxis(glm::radians(-170.0f), up);
  // Makes sure the inputs really pose the problem. Quaternions hold half angles, here 85 and -85
  // degrees, so the dot product is cos(170°), about -0.98.
  ASSERT_LT(glm::dot(from, to), 0.0f);
  for (float t : {0.25f, 0.5f, 0.75f}) {
    const glm::quat q = Interpolate(from, to, t);
    // The short way is 20 degrees through the half turn: at t = 0.5 the angle is 180.
    const float expected = glm::radians(170.0f + 20.0f * t);
    const glm::quat want = glm::angleAxis(expected, up);
    // The absolute value accepts q and -q alike, since both are the same rotation.
    EXPECT_GT(std::abs(glm::dot(q, want)), 0.99999f) << "t=" << t;
  }
}

}  // namespace
}  // namespace engine
