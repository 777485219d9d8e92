#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/MipChain.h"

namespace engine {
namespace {

// A picture whose texel (x, y) has red = the given value and green, blue,
// alpha = 10, 20, 255, so a wrong channel or row order shows.
std::vector<std::uint8_t> Picture(const std::vector<std::vector<int>>& reds) {
  std::vector<std::uint8_t> rgba;
  for (const auto& row : reds) {
    for (const int red : row) {
      for (const int value : {red, 10, 20, 255}) rgba.push_back(static_cast<std::uint8_t>(value));
    }
  }
  return rgba;
}

std::vector<std::uint8_t> Reds(const MipChain::Level& level) {
  std::vector<std::uint8_t> reds;
  for (std::size_t i = 0; i < level.rgba.size(); i += 4) reds.push_back(level.rgba[i]);
  return reds;
}

TEST(MipChainTest, EachLevelAveragesTheBlocksAboveItRounded) {
  struct Case {
    const char* what;
    std::vector<std::vector<int>> reds;  // rows of the picture above
    int width, height;                   // of the level below
    std::vector<std::uint8_t> expected;  // its reds, row by row
  };
  const Case cases[] = {
      {"four blocks", {{0, 4, 8, 8}, {4, 8, 8, 8}, {100, 100, 1, 2}, {100, 100, 3, 4}}, 2, 2, {4, 8, 100, 3}},
      {"a mean of a quarter or three quarters rounds to the nearest", {{0, 0, 1, 1}, {0, 1, 1, 0}}, 2, 1, {0, 1}},
      {"an odd side leaves its last row and column out", {{2, 4, 99}, {6, 8, 99}, {99, 99, 99}}, 1, 1, {5}},
      {"a column one texel wide pairs its rows", {{10}, {20}, {30}, {50}}, 1, 2, {15, 40}},
      {"a row one texel high pairs its texels", {{10, 20, 30, 50, 99}}, 2, 1, {15, 40}},
      {"one texel stays as it is", {{77}}, 1, 1, {77}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::uint8_t> above = Picture(c.reds);
    const MipChain::Level level =
        MipChain::Halve(above.data(), static_cast<int>(c.reds.front().size()), static_cast<int>(c.reds.size()));
    EXPECT_EQ(level.width, c.width);
    EXPECT_EQ(level.height, c.height);
    EXPECT_EQ(Reds(level), c.expected);
    for (std::size_t i = 0; i < level.rgba.size(); i += 4) {
      EXPECT_EQ(level.rgba[i + 1], 10);
      EXPECT_EQ(level.rgba[i + 2], 20);
      EXPECT_EQ(level.rgba[i + 3], 255);
    }
  }
}

TEST(MipChainTest, AChainEndsAtOneTexel) {
  // 6 × 3 → 3 × 1 → 1 × 1, as GL counts the levels of a picture that size.
  MipChain::Level level{6, 3, std::vector<std::uint8_t>(6 * 3 * 4, 128)};
  std::vector<std::pair<int, int>> sizes;
  while (level.width > 1 || level.height > 1) {
    level = MipChain::Halve(level.rgba.data(), level.width, level.height);
    sizes.emplace_back(level.width, level.height);
  }
  EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{3, 1}, {1, 1}}));
  EXPECT_EQ(level.rgba, std::vector<std::uint8_t>(4, 128));
}

}  // namespace
}  // namespace engine
