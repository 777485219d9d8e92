/*
 * Checks EaseAt against a table of known curve values, with every test run once per table row. One
 * test compares five sample points within a small tolerance, while the other demands exact ends
 * and clamping outside 0..1. A new row in the table is picked up by both tests without further
 * changes.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace engine {
namespace {

// Each curve at t = 0, 0.25, 0.5, 0.75, 1, worked out by hand from the
// textbook formulas (the in-out ones in their "1 - (2 - 2t)^n / 2" form).
struct EaseCase {
  const char* name;
  Ease ease;
  std::array<float, 5> expected;
};
// GoogleTest finds this overload by argument type and prints the name in its messages instead of
// the raw bytes of the struct.
void PrintTo(const EaseCase& c, std::ostream* os) { *os << c.name; }

// For example, InOutQuad at 0.75 is 1 - (2 - 1.5)^2 / 2 = 0.875, and OutQuad at 0.25 is 1 - 0.75^2
// = 0.4375.
const EaseCase kCases[] = {
    {"Linear", Ease::Linear, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
    {"InQuad", Ease::InQuad, {0.0f, 0.0625f, 0.25f, 0.5625f, 1.0f}},
    {"OutQuad", Ease::OutQuad, {0.0f, 0.4375f, 0.75f, 0.9375f, 1.0f}},
    {"InOutQuad", Ease::InOutQuad, {0.0f, 0.125f, 0.5f, 0.875f, 1.0f}},
    {"InCubic", Ease::InCubic, {0.0f, 0.015625f, 0.125f, 0.421875f, 1.0f}},
    {"OutCubic", Ease::OutCubic, {0.0f, 0.578125f, 0.875f, 0.984375f, 1.0f}},
    {"InOutCubic", Ease::InOutCubic, {0.0f, 0.0625f, 0.5f, 0.9375f, 1.0f}},
    {"InQuint", Ease::InQuint, {0.0f, 0.0009765625f, 0.03125f, 0.2373046875f, 1.0f}},
    {"OutQuint", Ease::OutQuint, {0.0f, 0.7626953125f, 0.96875f, 0.9990234375f, 1.0f}},
    {"InOutQuint", Ease::InOutQuint, {0.0f, 0.015625f, 0.5f, 0.984375f, 1.0f}},
    {"InSine", Ease::InSine, {0.0f, 0.0761204675f, 0.2928932188f, 0.6173165676f, 1.0f}},
    {"OutSine", Ease::OutSine, {0.0f, 0.3826834324f, 0.7071067812f, 0.9238795325f, 1.0f}},
    {"InOutSine", Ease::InOutSine, {0.0f, 0.1464466094f, 0.5f, 0.8535533906f, 1.0f}},
};

class EaseTest : public testing::TestWithParam<EaseCase> {};

TEST_P(EaseTest, MatchesTheFormulaAtSamplePoints) {
  const EaseCase& c = GetParam();
  const float samples[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_NEAR(EaseAt(c.ease, samples[i]), c.expected[i], 1e-6f) << c.name << " at t=" << samples[i];
  }
}

TEST_P(EaseTest, EndsAreExactAndOutOfRangeProgressIsClamped) {
  const Ease ease = GetParam().ease;
  // These use plain equality, with no tolerance, because a sine worked out in floats can miss 0 or
  // 1 by a tiny amount.
  EXPECT_EQ(EaseAt(ease, 0.0f), 0.0f);
  EXPECT_EQ(EaseAt(ease, 1.0f), 1.0f);
  EXPECT_EQ(EaseAt(ease, -0.5f), 0.0f);
  EXPECT_EQ(EaseAt(ease, 1.5f), 1.0f);
}

// The row's name becomes part of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Curves, EaseTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<EaseCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
