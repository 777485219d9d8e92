#include "engine/core/Random.h"

#include <climits>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

// The draws are the game's own arithmetic over mt19937, so a seed gives the
// same values in every build (the browser build's standard library draws
// differently from the native one's). These sequences must never change:
// recorded fights replay from them.
TEST(RandomTest, ASeedDrawsTheSameSequenceEverywhere) {
  Random::Seed(7);
  std::vector<int> digits;
  for (int i = 0; i < 4; ++i) digits.push_back(Random::Range(0, 10));
  EXPECT_EQ(digits, (std::vector<int>{5, 2, 1, 6}));
  Random::Seed(7);
  EXPECT_FLOAT_EQ(Random::Value(), 0.534921408f);
}

TEST(RandomTest, DrawsStayInsideTheirBounds) {
  struct Case {
    int min;
    int max;
  };
  const Case cases[] = {{0, 1}, {-3, 3}, {5, 6}, {0, 7}, {INT_MIN, INT_MAX}, {INT_MAX - 2, INT_MAX}};
  Random::Seed(1);
  for (const Case& c : cases) {
    for (int i = 0; i < 200; ++i) {
      const int between = Random::Between(c.min, c.max);
      EXPECT_GE(between, c.min);
      EXPECT_LE(between, c.max);
      const int range = Random::Range(c.min, c.max);
      EXPECT_GE(range, c.min);
      EXPECT_LT(range, c.max);
    }
  }
}

TEST(RandomTest, EmptyRangesGiveTheirMinimum) {
  EXPECT_EQ(Random::Range(4, 4), 4);
  EXPECT_EQ(Random::Range(4, 2), 4);
  EXPECT_EQ(Random::Between(4, 3), 4);
  EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
}

TEST(RandomTest, EveryIntegerOfASmallRangeComesOut) {
  Random::Seed(3);
  std::vector<int> seen(6, 0);
  for (int i = 0; i < 600; ++i) ++seen[Random::Between(0, 5)];
  for (int count : seen) EXPECT_GT(count, 60);  // 100 expected of each
}

TEST(RandomTest, FloatsCoverTheClosedInterval) {
  Random::Seed(5);
  float low = 1.0f;
  float high = 0.0f;
  for (int i = 0; i < 2000; ++i) {
    const float value = Random::Range(-2.0f, 2.0f);
    ASSERT_GE(value, -2.0f);
    ASSERT_LE(value, 2.0f);
    low = std::min(low, value);
    high = std::max(high, value);
  }
  EXPECT_LT(low, -1.9f);
  EXPECT_GT(high, 1.9f);
}

}  // namespace
}  // namespace engine
