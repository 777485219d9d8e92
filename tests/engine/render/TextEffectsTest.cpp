// The outline and shadow of a Text, without a GPU: which layers it draws
// and how the glyph atlas grows a glyph for an outline.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/TextLayers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

using Kind = TextLayer::Kind;

// Gives each test a Text on a RectTransform with no parent. The text colour is fully opaque, so a
// test that lowers the widget's alpha can read the fill layer's alpha directly.
class TextLayersTest : public ::testing::Test {
 protected:
  TextLayersTest() {
    app.Scenes().CreateScene("Test");
    text = &GameObject::Create("label", std::make_unique<RectTransform>(), nullptr).AddComponent<Text>();
    text->color({1.0f, 0.9f, 0.2f, 1.0f});
  }
  // Keeps the drawing order while dropping everything else, so a single comparison covers which
  // layers exist and which is drawn first.
  static std::vector<Kind> Kinds(const TextLayers& layers) {
    std::vector<Kind> kinds;
    for (const TextLayer& layer : layers) kinds.push_back(layer.kind);
    return kinds;
  }
  Application app;
  // Not owned: the component belongs to its object in the scene of app.
  Text* text = nullptr;
};

TEST_F(TextLayersTest, ShadowThenOutlineThenFillOnlyWhereAsked) {
  const struct {
    const char* name;
    float outlineWidth;
    glm::vec2 shadowOffset;
    std::vector<Kind> kinds;
  } cases[] = {
      {"plain", 0.0f, {0.0f, 0.0f}, {Kind::Fill}},
      {"outline", 3.0f, {0.0f, 0.0f}, {Kind::Outline, Kind::Fill}},
      {"shadow", 0.0f, {2.0f, -3.0f}, {Kind::Shadow, Kind::Fill}},
      {"both", 3.0f, {2.0f, -3.0f}, {Kind::Shadow, Kind::Outline, Kind::Fill}},
  };
  // One Text serves every row, so both settings are written each time. The zeros matter: they
  // clear what the row before left behind.
  for (const auto& c : cases) {
    text->outlineWidth(c.outlineWidth);
    text->shadowOffset(c.shadowOffset);
    EXPECT_EQ(Kinds(TextLayers::For(*text, 1.5f, true)), c.kinds) << c.name;
  }
}

TEST_F(TextLayersTest, OutlineGrowsByItsWidthInScreenPixelsAndTheShadowFollowsIt) {
  text->outlineWidth(3.0f);
  text->shadowOffset({2.0f, -3.0f});
  const TextLayers layers = TextLayers::For(*text, 1.5f, false);
  ASSERT_EQ(layers.size(), 3u);
  // Layers come in drawing order, so 0 is the shadow, 1 the outline and 2 the fill. The width is
  // scaled to the screen: 3 * 1.5 = 4.5 pixels.
  EXPECT_FLOAT_EQ(layers[0].dilation, 4.5f);  // the shadow is the outlined shape
  EXPECT_EQ(layers[0].offset, glm::vec2(2.0f, -3.0f));
  EXPECT_FLOAT_EQ(layers[1].dilation, 4.5f);
  EXPECT_EQ(layers[1].offset, glm::vec2(0.0f));
  EXPECT_FLOAT_EQ(layers[2].dilation, 0.0f);

  text->outlineWidth(0.0f);
  EXPECT_FLOAT_EQ(TextLayers::For(*text, 1.5f, false)[0].dilation, 0.0f);  // a plain shadow
}

TEST_F(TextLayersTest, GrowthIsInQuarterPixelsAndCapped) {
  const struct {
    float width;
    float pixelScale;
    float dilation;  // 0: no outline layer
  } cases[] = {
      {1.0f, 0.75f, 0.75f},
      {1.1f, 1.0f, 1.0f},
      {0.1f, 1.0f, 0.0f},  // too thin to see
      {100.0f, 2.0f, TextLayers::kMaxDilation},
  };
  for (const auto& c : cases) {
    text->outlineWidth(c.width);
    const TextLayers layers = TextLayers::For(*text, c.pixelScale, false);
    // Without a shadow, two layers mean outline and fill. A lone fill means the outline was
    // dropped, which the table writes as 0. For example, 1.1 at scale 1 becomes 1.0, the nearest
    // quarter, while 0.1 becomes 0 and loses its layer.
    const float dilation = layers.size() == 2 ? layers[0].dilation : 0.0f;
    EXPECT_FLOAT_EQ(dilation, c.dilation) << c.width << " at " << c.pixelScale;
  }
}

TEST_F(TextLayersTest, TheWidgetsAlphaFadesEveryLayer) {
  text->outlineWidth(2.0f);
  text->outlineColor({0.2f, 0.0f, 0.0f, 0.8f});
  text->shadowOffset({3.0f, -3.0f});
  text->shadowColor({0.0f, 0.0f, 0.0f, 0.5f});
  text->alpha(0.5f);
  const TextLayers layers = TextLayers::For(*text, 1.0f, true);
  ASSERT_EQ(layers.size(), 3u);
  // Each layer's own alpha is multiplied by the widget's: 0.5 * 0.5 = 0.25 for the shadow, 0.8 *
  // 0.5 = 0.4 for the outline and 1.0 * 0.5 = 0.5 for the fill. The colour channels are not
  // scaled, as the outline's red shows.
  EXPECT_FLOAT_EQ(layers[0].color.a, 0.25f);
  EXPECT_FLOAT_EQ(layers[1].color.a, 0.4f);
  EXPECT_FLOAT_EQ(layers[1].color.r, 0.2f);
  EXPECT_FLOAT_EQ(layers[2].color.a, 0.5f);
}

TEST_F(TextLayersTest, SnappedShadowsLandOnWholeScreenPixels) {
  text->shadowOffset({1.0f, -2.0f});
  const TextLayers snapped = TextLayers::For(*text, 0.75f, true);
  ASSERT_EQ(snapped.size(), 2u);
  // The layer's offset is still in the text's own units, so it is multiplied by the pixel scale
  // before looking for whole numbers. Unsnapped, this shadow would sit at (0.75, -1.5) pixels.
  const glm::vec2 pixels = snapped[0].offset * 0.75f;
  EXPECT_FLOAT_EQ(pixels.x, std::round(pixels.x));
  EXPECT_FLOAT_EQ(pixels.y, std::round(pixels.y));
  EXPECT_EQ(TextLayers::For(*text, 0.75f, false)[0].offset, glm::vec2(1.0f, -2.0f));
  // An offset that snaps to nothing would hide under the text.
  text->shadowOffset({0.2f, 0.2f});
  EXPECT_EQ(Kinds(TextLayers::For(*text, 1.0f, true)), std::vector<Kind>{Kind::Fill});
}

// A coverage bitmap of a ring with antialiased edges, like a rasterised "O".
Font::Bitmap Ring(int size, float outer, float inner) {
  Font::Bitmap ring;
  ring.width = ring.height = size;
  // The two offsets are different and not zero, so a Dilate that lost or swapped them would show
  // up in the comparison.
  ring.left = 3;
  ring.top = 5;
  const float centre = static_cast<float>(size) * 0.5f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // The half pixel moves the sample to the centre of the pixel, which keeps the ring symmetric
      // in the bitmap.
      const float d = std::hypot(static_cast<float>(x) + 0.5f - centre, static_cast<float>(y) + 0.5f - centre);
      // Two ramps one pixel wide, multiplied: the first fades out across the outer edge, the
      // second fades in across the inner one. With radii 10 and 6, a distance of 10 gives 0.5 * 1,
      // stored as 128.
      const float c = std::clamp(outer - d + 0.5f, 0.0f, 1.0f) * std::clamp(d - inner + 0.5f, 0.0f, 1.0f);
      ring.coverage.push_back(static_cast<std::uint8_t>(std::lround(c * 255.0f)));
    }
  }
  return ring;
}

// The growth written plainly: every inked pixel reaches radius + coverage.
std::vector<std::uint8_t> DilateByHand(const Font::Bitmap& glyph, float radius, int reach) {
  // The margin is added on both sides, so source pixel (0, 0) lies at (reach, reach) in the
  // result.
  const int width = glyph.width + 2 * reach;
  const int height = glyph.height + 2 * reach;
  std::vector<std::uint8_t> out;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      float best = 0.0f;
      for (int sy = 0; sy < glyph.height; ++sy) {
        for (int sx = 0; sx < glyph.width; ++sx) {
          const int c = glyph.coverage[static_cast<std::size_t>(sy * glyph.width + sx)];
          // An empty pixel must be skipped and not just count as zero ink, since the formula below
          // would still let it spread as far as the radius.
          if (c == 0) continue;
          const float d = std::hypot(static_cast<float>(x - reach - sx), static_cast<float>(y - reach - sy));
          // The strongest single pixel wins. Contributions are not added up, so overlapping
          // neighbours cannot make an edge heavier than its nearest ink allows.
          best = std::max(best, std::min(1.0f, radius + static_cast<float>(c) / 255.0f - d));
        }
      }
      out.push_back(static_cast<std::uint8_t>(std::lround(best * 255.0f)));
    }
  }
  return out;
}

TEST(GlyphDilation, MatchesTheGrowthWrittenPlainly) {
  const Font::Bitmap ring = Ring(24, 10.0f, 6.0f);
  // Fractional and whole radii are both tried, and 9 is larger than the hole's radius of 6, so
  // there the growth closes the hole.
  for (float radius : {0.75f, 2.5f, 4.0f, 9.0f}) {
    const Font::Bitmap grown = GlyphAtlas::Dilate(ring, radius);
    // Full ink reaches radius + 1, rounded up to whole pixels: 2.5 needs a margin of 4, and 4.0
    // needs 5.
    const int reach = static_cast<int>(std::ceil(radius + 1.0f));
    ASSERT_EQ(grown.width, ring.width + 2 * reach);
    ASSERT_EQ(grown.height, ring.height + 2 * reach);
    EXPECT_EQ(grown.left, ring.left - reach);
    EXPECT_EQ(grown.top, ring.top - reach);
    const std::vector<std::uint8_t> expected = DilateByHand(ring, radius, reach);
    // The atlas measures distance in chamfer steps, at most 3 % long.
    const int tolerance = 1 + static_cast<int>(0.03f * (radius + 1.0f) * 255.0f);
    int worst = 0;
    // Both bytes are promoted to int before the subtraction, so a negative difference does not
    // wrap.
    for (std::size_t i = 0; i < expected.size(); ++i) worst = std::max(worst, std::abs(grown.coverage[i] - expected[i]));
    EXPECT_LE(worst, tolerance) << "radius " << radius;
  }
}

TEST(GlyphDilation, APixelGrowsIntoASmoothDisc) {
  Font::Bitmap dot;
  dot.width = dot.height = 1;
  dot.coverage = {255};
  const Font::Bitmap grown = GlyphAtlas::Dilate(dot, 2.0f);
  ASSERT_EQ(grown.width, 7);
  // The margin is 3 on each side of the single pixel, giving 7 by 7 with the dot at (3, 3). The
  // lambda takes offsets from that centre.
  auto at = [&](int dx, int dy) -> int { return grown.coverage[static_cast<std::size_t>((3 + dy) * 7 + 3 + dx)]; };
  EXPECT_EQ(at(0, 0), 255);
  EXPECT_EQ(at(2, 0), 255);  // 2 away: inside radius + 1
  EXPECT_EQ(at(0, -3), 0);   // 3 away: the edge at 3 is reached by nothing
  EXPECT_EQ(at(2, 2), 44);   // 2.83 away: 0.17 covered
  EXPECT_EQ(at(2, 1), at(1, 2));
  EXPECT_EQ(at(-2, 1), at(2, -1));

  dot.coverage = {128};  // half ink reaches half a pixel less
  // Index 3 * 7 + 5 is the pixel two to the right of the centre: 2 + 128 / 255 - 2 leaves 128 /
  // 255.
  EXPECT_EQ(static_cast<int>(GlyphAtlas::Dilate(dot, 2.0f).coverage[3 * 7 + 5]), 128);
}

TEST(GlyphDilation, NoRadiusOrNoInkChangesNothing) {
  const Font::Bitmap ring = Ring(8, 3.0f, 1.0f);
  // A radius of zero must return the glyph without a margin, although radius + 1 rounded up would
  // ask for one pixel on every side.
  const Font::Bitmap same = GlyphAtlas::Dilate(ring, 0.0f);
  EXPECT_EQ(same.width, ring.width);
  EXPECT_EQ(same.coverage, ring.coverage);
  EXPECT_EQ(GlyphAtlas::Dilate(Font::Bitmap{}, 3.0f).width, 0);
}

}  // namespace
}  // namespace engine
