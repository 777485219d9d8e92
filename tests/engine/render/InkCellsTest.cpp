/*
 * Checks the coarse map of where a sprite may hold ink, which answers for rectangles whose right
 * and lower edges are exclusive. A nearly clear sprite is asked about ranges around its one inked
 * texel; solid, unmeasured and too short sprites cover the extremes. When nothing was measured the
 * answer must lean towards ink.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/InkCells.h"

namespace engine {
namespace {

// A 40 × 40 sprite (cells of 4: 10 × 10; squares of 16: 3 × 3, the last
// ones 8 wide) clear but for one faint texel at column 20, row 5: the cell
// of columns 20 to 23, rows 4 to 7.
std::vector<std::uint8_t> OneInkedTexel() {
  std::vector<std::uint8_t> rgba(40 * 40 * 4, 0);
  // Alpha is the fourth byte of a texel: (5 * 40 + 20) * 4 + 3 = 883. A value of 1 is the least
  // that is not clear.
  rgba[(5 * 40 + 20) * 4 + 3] = 1;
  return rgba;
}

TEST(InkCells, TellsWhichSquaresOfASpriteMayHoldInk) {
  const InkCells ink(OneInkedTexel(), 40, 40);
  EXPECT_TRUE(ink.hasClearSquares());
  const struct {
    const char* name;
    int x0, y0, x1, y1;
    bool inked;
  } cases[] = {
      {"the texel itself", 20, 5, 21, 6, true},
      {"elsewhere in its cell", 23, 7, 24, 8, true},
      {"the cell to its left", 16, 4, 20, 8, false},
      {"the cell above", 20, 0, 24, 4, false},
      {"the square below", 16, 16, 32, 32, false},
      {"one texel into its cell", 10, 7, 21, 9, true},
      {"the last, narrow squares", 32, 0, 40, 40, false},
      {"the whole sprite", 0, 0, 40, 40, true},
      {"reaching off the sprite", -100, -100, 21, 5, true},
      {"wholly off it", 50, 0, 80, 40, false},
      {"an empty range", 20, 5, 20, 6, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ink.AnyInk(c.x0, c.y0, c.x1, c.y1), c.inked);
  }
}

TEST(InkCells, WholeOrUnknownSpritesHaveNoClearSquares) {
  // Every square of this sprite is inked, so none may count as clear.
  const std::vector<std::uint8_t> solid(20 * 20 * 4, 255);
  EXPECT_FALSE(InkCells(solid, 20, 20).hasClearSquares());
  const InkCells unknown;
  EXPECT_FALSE(unknown.hasClearSquares());
  EXPECT_TRUE(unknown.AnyInk(0, 0, 1, 1)) << "what was never measured may hold ink anywhere";
  const std::vector<std::uint8_t> tooShort(10);
  EXPECT_TRUE(InkCells(tooShort, 20, 20).AnyInk(0, 0, 1, 1)) << "texels missing: not measured";
}

}  // namespace
}  // namespace engine
