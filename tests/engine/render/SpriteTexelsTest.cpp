/*
 * Checks what is worked out from a sprite's pixels before they become a texture: premultiplied mip
 * levels, the largest fully opaque rectangle and the map of inked cells. The results are compared
 * with plain, slower calculations written here. The later tests follow texels prepared ahead of
 * use, which are held in static state until SpriteTexels::Of takes them or they are forgotten.
 * MadeCount shows whether texels were made or merely taken, so those tests compare differences in
 * it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/render/SpriteTexels.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiDrawList.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine {
namespace {

// Adding 127 before the division rounds to the nearest level: 77 at alpha 128 is 9856 / 255 =
// 38.65, and 9983 / 255 gives 39. A tie cannot occur, because 255 is odd.
std::uint8_t Premultiplied(unsigned colour, unsigned alpha) { return static_cast<std::uint8_t>((colour * alpha + 127) / 255); }

// A picture drawn in characters, one a texel: '#' opaque, '.' clear, '+'
// half transparent; rows top to bottom.
std::vector<std::uint8_t> Drawn(const std::vector<std::string>& rows) {
  std::vector<std::uint8_t> rgba;
  for (const std::string& row : rows) {
    for (const char texel : row) {
      // Clear texels keep the same colour as the others, so a level that forgets to premultiply
      // shows it.
      const std::uint8_t alpha = texel == '#' ? 255 : texel == '+' ? 128 : 0;
      for (const std::uint8_t value : {std::uint8_t{200}, std::uint8_t{100}, std::uint8_t{50}, alpha}) rgba.push_back(value);
    }
  }
  return rgba;
}

TEST(SpriteTexelsTest, PremultipliesEveryTexelAsTheBlendingExpects) {
  // Each texel's colour scaled by its alpha, rounded to the nearest level;
  // alpha 255 keeps it and alpha 0 makes it black, alpha itself unchanged.
  const std::vector<unsigned> alphas = {0, 1, 2, 127, 128, 200, 254, 255};
  const std::vector<unsigned> colours = {0, 1, 77, 128, 254, 255};
  std::vector<std::uint8_t> rgba;
  for (const unsigned alpha : alphas) {
    for (const unsigned colour : colours) {
      // Three different values for most texels, so swapped channels show. Each alpha fills one row
      // of the picture, with one column per colour.
      for (const unsigned value : {colour, 255 - colour, colour / 2, alpha}) rgba.push_back(static_cast<std::uint8_t>(value));
    }
  }
  const int width = static_cast<int>(colours.size());
  const int height = static_cast<int>(alphas.size());
  const SpriteTexels texels(rgba, width, height);
  const std::vector<std::uint8_t>& level = texels.levels().front().rgba;
  // The loop below indexes the level by the size of the source, so a shorter level has to stop the
  // test.
  ASSERT_EQ(level.size(), rgba.size());
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    SCOPED_TRACE("texel " + std::to_string(i / 4) + ", alpha " + std::to_string(rgba[i + 3]));
    for (std::size_t c = 0; c < 3; ++c) EXPECT_EQ(level[i + c], Premultiplied(rgba[i + c], rgba[i + 3]));
    EXPECT_EQ(level[i + 3], rgba[i + 3]);
  }
}

TEST(SpriteTexelsTest, TheLevelsHalveThePremultipliedPictureDownToOneTexel) {
  const std::vector<std::uint8_t> rgba = Drawn({"##+..", "#+..#", "+.###"});
  const SpriteTexels texels(rgba, 5, 3);
  // 5 x 3, then 2 x 1, then 1 x 1: each side is halved and rounded down, but not below one.
  ASSERT_EQ(texels.levels().size(), 3u);
  MipChain::Level expected{5, 3, rgba};
  // Only the first level is premultiplied by hand; the smaller ones are halved from it, so the
  // order is premultiply first, average after.
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    for (std::size_t c = 0; c < 3; ++c) expected.rgba[i + c] = Premultiplied(rgba[i + c], rgba[i + 3]);
  }
  for (const MipChain::Level& level : texels.levels()) {
    SCOPED_TRACE(std::to_string(level.width) + " x " + std::to_string(level.height));
    EXPECT_EQ(level.width, expected.width);
    EXPECT_EQ(level.height, expected.height);
    EXPECT_EQ(level.rgba, expected.rgba);
    // After the last level this halves a single texel, which stays as it is.
    expected = MipChain::Halve(expected.rgba.data(), expected.width, expected.height);
  }
  EXPECT_EQ(texels.levels().back().width, 1);
  EXPECT_EQ(texels.levels().back().height, 1);
}

TEST(SpriteTexelsTest, FindsTheLargestRectangleOfOpaqueTexels) {
  // Rectangles are x0, y0, x1, y1 with the last two exclusive. Half transparent texels do not
  // count as opaque. In the L the upright arm covers 1 x 4 = 4 texels and the foot only 3 x 1 = 3.
  const struct {
    const char* name;
    std::vector<std::string> rows;
    SpriteTexels::Rect opaque;
  } cases[] = {
      {"all opaque", {"###", "###"}, {0, 0, 3, 2}},
      {"none opaque", {"++.", ".+."}, {0, 0, 0, 0}},
      {"a wide bar beats a tall one", {"#....", "#####", "#...."}, {0, 1, 5, 2}},
      {"a block inside a frame of half alpha", {"+++++", "+##++", "+##++", "+++++"}, {1, 1, 3, 3}},
      {"an L: its taller arm", {"#..", "#..", "#..", "###"}, {0, 0, 1, 4}},
      {"two of equal area: the first found", {"##.##", "##.##"}, {0, 0, 2, 2}},
      {"the last column and row", {"....", "...#", "...#"}, {3, 1, 4, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int width = static_cast<int>(c.rows.front().size());
    const SpriteTexels texels(Drawn(c.rows), width, static_cast<int>(c.rows.size()));
    const SpriteTexels::Rect& opaque = texels.opaque();
    EXPECT_EQ(opaque.empty(), c.opaque.empty());
    // For an empty result only the emptiness is checked, not where its corners lie.
    if (c.opaque.empty()) continue;
    EXPECT_EQ(opaque.x0, c.opaque.x0);
    EXPECT_EQ(opaque.y0, c.opaque.y0);
    EXPECT_EQ(opaque.x1, c.opaque.x1);
    EXPECT_EQ(opaque.y1, c.opaque.y1);
  }
}

TEST(SpriteTexelsTest, MeasuresARandomPictureAsThePlainWaysDo) {
  // One pass does what the texture needs; each part checked against a plain
  // pass of its own over a picture with clear, faint and opaque texels.
  constexpr int kWidth = 53;
  // Neither side is a multiple of 4 or 16: 53 = 13 * 4 + 1 and 37 = 9 * 4 + 1, so the last cells
  // are a single texel wide or high.
  constexpr int kHeight = 37;
  std::mt19937 random(7);
  std::vector<std::uint8_t> rgba(kWidth * kHeight * 4);
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    for (std::size_t c = 0; c < 3; ++c) rgba[i + c] = static_cast<std::uint8_t>(random() % 256);
    // Three in eight texels are opaque and two in eight clear; the rest get a random alpha, which
    // may still be 0 or 255.
    const unsigned pick = random() % 8;
    rgba[i + 3] = static_cast<std::uint8_t>(pick < 3 ? 255 : pick < 5 ? 0 : random() % 256);
  }
  for (int y = 0; y < kHeight; ++y) {  // no square of 16 fully clear but these rows
    for (int x = 0; x < kWidth; ++x) {
      // Columns 0 to 15 of rows 16 to 31 are exactly one aligned square; a clear patch lying
      // across square borders need not leave any square clear.
      if (y >= 16 && y < 32 && x < 16) rgba[(static_cast<std::size_t>(y) * kWidth + x) * 4 + 3] = 0;
    }
  }
  const SpriteTexels texels(rgba, kWidth, kHeight);

  const InkCells plain(rgba, kWidth, kHeight);
  EXPECT_EQ(texels.ink().hasClearSquares(), plain.hasClearSquares());
  // Without this, the comparison above would also pass if both found no clear square.
  EXPECT_TRUE(texels.ink().hasClearSquares());
  for (int y = 0; y < kHeight; y += InkCells::kCell) {
    for (int x = 0; x < kWidth; x += InkCells::kCell) {
      SCOPED_TRACE("cell at " + std::to_string(x) + ", " + std::to_string(y));
      // One texel is enough to ask about a whole cell, because the answer is given by cell.
      EXPECT_EQ(texels.ink().AnyInk(x, y, x + 1, y + 1), plain.AnyInk(x, y, x + 1, y + 1));
    }
  }

  // Every rectangle, by a table of opaque texels above and left of each corner.
  const auto opaqueAt = [&](int x, int y) { return rgba[(static_cast<std::size_t>(y) * kWidth + x) * 4 + 3] == 255; };
  // One row and column larger than the picture and zero there, so rectangles touching the top or
  // left edge need no special case.
  std::vector<int> sums((kWidth + 1) * (kHeight + 1), 0);
  const auto sum = [&](int x, int y) -> int& { return sums[static_cast<std::size_t>(y) * (kWidth + 1) + x]; };
  for (int y = 0; y < kHeight; ++y) {
    // The texels above and those to the left both include the block diagonally before this one, so
    // that block is subtracted once.
    for (int x = 0; x < kWidth; ++x) sum(x + 1, y + 1) = (opaqueAt(x, y) ? 1 : 0) + sum(x, y + 1) + sum(x + 1, y) - sum(x, y);
  }
  int largest = 0;
  for (int y0 = 0; y0 < kHeight; ++y0) {
    for (int y1 = y0 + 1; y1 <= kHeight; ++y1) {
      for (int x0 = 0; x0 < kWidth; ++x0) {
        for (int x1 = x0 + 1; x1 <= kWidth; ++x1) {
          const int area = (x1 - x0) * (y1 - y0);
          // A rectangle is fully opaque when its count of opaque texels equals its area. Testing
          // the area first skips the table for rectangles that could not win.
          if (area > largest && sum(x1, y1) - sum(x0, y1) - sum(x1, y0) + sum(x0, y0) == area) largest = area;
        }
      }
    }
  }
  const SpriteTexels::Rect& opaque = texels.opaque();
  // Several rectangles may share the largest area, so the position is left open. The loop below
  // then proves that the one chosen is really opaque throughout.
  EXPECT_EQ((opaque.x1 - opaque.x0) * (opaque.y1 - opaque.y0), largest);
  for (int y = opaque.y0; y < opaque.y1; ++y) {
    for (int x = opaque.x0; x < opaque.x1; ++x) ASSERT_TRUE(opaqueAt(x, y)) << x << ", " << y;
  }
}

TEST(SpriteTexelsTest, TexelsMissingFromAShortPictureAreClear) {
  // Four bytes where 2 x 2 texels need sixteen; the other twelve must read as zero.
  const SpriteTexels texels(std::vector<std::uint8_t>(4, 255), 2, 2);  // only the first texel given
  const std::vector<std::uint8_t> expected = {255, 255, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(texels.levels().front().rgba, expected);
  EXPECT_EQ(texels.opaque().x1 - texels.opaque().x0, 1);
}

class SpriteTexelsAheadTest : public ::testing::Test {
 protected:
  // What is prepared ahead outlives a test, so it is dropped here to keep it out of the next one's
  // counts.
  void TearDown() override { SpriteTexels::ForgetPreparedAhead(); }
  static std::shared_ptr<const Sprite> Picture(const std::string& name) {
    return Sprite::FromPixels(name, 2, 1, {10, 20, 30, 255, 40, 50, 60, 128});
  }
  test::UiWorld world;
};

TEST_F(SpriteTexelsAheadTest, TexelsMadeAheadAreTakenOnceAndForgottenWhenNotTaken) {
  const auto sprite = Picture("ahead");
  const SpriteTexels expected = SpriteTexels::Of(*sprite);
  // Read after the reference texels were made, so that those are not counted.
  const int madeBefore = SpriteTexels::MadeCount();
  SpriteTexels::PrepareAhead(sprite);
  SpriteTexels::PrepareAhead(sprite);  // already held: not made twice
  SpriteTexels::PrepareAhead(nullptr);
  EXPECT_EQ(SpriteTexels::MadeCount(), madeBefore + 1);
  EXPECT_EQ(SpriteTexels::Of(*sprite).levels().front().rgba, expected.levels().front().rgba);
  EXPECT_EQ(SpriteTexels::MadeCount(), madeBefore + 1) << "taken, not made again";
  EXPECT_EQ(SpriteTexels::Of(*sprite).levels().front().rgba, expected.levels().front().rgba);
  EXPECT_EQ(SpriteTexels::MadeCount(), madeBefore + 2) << "taken already: made anew";

  SpriteTexels::PrepareAhead(sprite);
  SpriteTexels::ForgetPreparedAhead();
  SpriteTexels::Of(*sprite);
  // Preparing made the third and this last call the fourth; had the forgotten texels still been
  // held, the count would have stopped at three.
  EXPECT_EQ(SpriteTexels::MadeCount(), madeBefore + 4);
}

TEST_F(SpriteTexelsAheadTest, ASpriteThatDiedIsNotMistakenForANewOne) {
  auto first = Picture("first");
  SpriteTexels::PrepareAhead(first);
  // Gives up the test's reference. A later sprite may be allocated at the same address, so an
  // address alone cannot tell whose texels are held.
  first.reset();
  // Differs from the first in size and colour, so texels handed over by mistake would show. Being
  // opaque, it keeps its colours unchanged.
  const auto second = Sprite::FromPixels("second", 1, 1, {1, 2, 3, 255});
  const SpriteTexels texels = SpriteTexels::Of(*second);
  EXPECT_EQ(texels.levels().front().rgba, (std::vector<std::uint8_t>{1, 2, 3, 255}));
}

TEST_F(SpriteTexelsAheadTest, OnlyTheSpritesOfImagesThatAreDrawnAreMadeAhead) {
  GameObject& root = test::MakeUi("root", nullptr);
  root.AddComponent<Canvas>();
  const auto pictured = [&](const std::string& name) -> Image& {
    Image& image = test::MakeBox(name, &root.transform(), {0, 0}, {10, 10}).AddComponent<Image>();
    image.sprite(Picture(name));
    return image;
  };
  Image& shown = pictured("shown");
  Image& twice = pictured("twice");
  twice.sprite(shown.sprite());  // one sprite under two images: made once
  Image& hidden = pictured("hidden");
  hidden.gameObject().SetActive(false);
  test::MakeBox("plain", &root.transform(), {0, 0}, {10, 10}).AddComponent<Image>();

  UiDrawList list;
  // Collected once the scene is complete, with one image hidden and one without a sprite.
  list.Collect(world.app.Scenes());
  const int madeBefore = SpriteTexels::MadeCount();
  SpriteTexels::PrepareAhead(list);
  // Two drawn images share a sprite, so one set of texels is made for them and none for the
  // others.
  EXPECT_EQ(SpriteTexels::MadeCount(), madeBefore + 1);
  SpriteTexels::Of(*shown.sprite());
  EXPECT_EQ(SpriteTexels::MadeCount(), madeBefore + 1);
  SpriteTexels::Of(*hidden.sprite());
  // The hidden image's sprite was not prepared, so asking for its texels has to make them now.
  EXPECT_EQ(SpriteTexels::MadeCount(), madeBefore + 2);
}

}  // namespace
}  // namespace engine
