/*
 * Paints the game's interface pictures from plain geometry, without any source images. A drawing
 * function makes a canvas, fills shapes on it from back to front and returns it by value, so the
 * order of the fills is the stacking order. Most measures are fractions of the canvas size and
 * scale with it; a few frames and cards use fixed pixel borders instead. Small helpers supply the
 * inked outline, the heart, the glove and the gauge's grading rule, and the larger pictures reuse
 * them. No state is kept between calls.
 */
#include "Icons.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "TextArt.h"
#include "Widgets.h"

namespace assetgen {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr Color kInk = Hex(0x1B1B2A);  // the dark outline shared by the cartoon pictures

// Degrees run anticlockwise on the screen from the right-hand side, so 90 gives the point straight
// above `c`.
Point Polar(Point c, float radius, float degrees) {
  const float a = degrees * kPi / 180.0f;
  return {c.x + radius * std::cos(a), c.y - radius * std::sin(a)};  // y grows downwards
}

// Fills a shape with an ink outline around it, the look of every cartoon icon.
void FillOutlined(Canvas& c, const Shape& s, const Paint& paint, float outline) {
  // The grown ink copy has to go first: the second fill covers its middle and leaves a rim
  // `outline` wide. A translucent `paint` would let the ink show through.
  c.Fill(Inflate(s, outline), kInk);
  c.Fill(s, paint);
}

// Two overlapping circles over a triangle that points down. At size 100 the radius is 27 and the
// circles' centres lie 25.65 either side of `cx`, so they overlap by 2.7 and the heart is about
// 105 wide, slightly more than `size`.
Shape HeartShape(float cx, float cy, float size) {
  const float r = size * 0.27f;
  Shape lobes = Union(Circle(cx - r * 0.95f, cy - size * 0.12f, r), Circle(cx + r * 0.95f, cy - size * 0.12f, r));
  Shape point =
      Polygon({{cx - r * 1.86f, cy - size * 0.02f}, {cx + r * 1.86f, cy - size * 0.02f}, {cx, cy + size * 0.4f}});
  // The triangle's slanted sides run a little inside the circles' curve. Growing it by 2 % brings
  // them closer, so the heart's flanks have less of a dent where the parts meet.
  return Union(std::move(lobes), Inflate(std::move(point), size * 0.02f));
}

// Grade of a blow for a needle turned by `turn` degrees, as the power gauge computes it: the
// art colours its zones from the same rule so the picture never disagrees with the game.
float StrengthAt(float turn) {
  // Rises from 0 at no turn to 1 at 53.5 degrees, then falls to 0 again at 109; both branches give
  // 1 at the peak. A turn of 80 gives 29 / 55.5, about 0.52. Past 109 the result is negative,
  // which ZoneOf counts as ordinary.
  if (turn <= 53.5f) return turn / 53.5f;
  return (109.0f - turn) / 55.5f;
}

// 0 ordinary, 1 excellent, 2 perfect, with the gauge's thresholds.
int ZoneOf(float strength) {
  // The higher threshold must be tested first, or a perfect blow would stop at excellent. A
  // strength exactly on a threshold belongs to the better zone.
  if (strength >= 0.7f) return 2;
  if (strength >= 0.4f) return 1;
  return 0;
}

// Green, yellow and red for ordinary, excellent and perfect. `zone` indexes the table unchecked,
// so it must be 0, 1 or 2, which is what ZoneOf returns.
Color ZoneColor(int zone) {
  constexpr Color kZones[] = {Hex(0x46C846), Hex(0xFFD21E), Hex(0xFF3A2E)};
  return kZones[zone];
}

}  // namespace

// Stacks a dropped shadow, a dark rim, a gold face, an engraved ring, a gloss and the glyph. At
// size 100 the rim has radius 46 and the face 42, which leaves 4 pixels of dark edge.
Canvas DrawCoin(TextRenderer& text, std::string_view glyph, int size) {
  Canvas c(size, size);
  const float m = size / 2.0f, r = size * 0.46f;
  c.Fill(Circle(m, m + size * 0.03f, r), Color{0, 0, 0, 0.3f});
  c.Fill(Circle(m, m, r), Hex(0x7A4A00));
  c.Fill(Circle(m, m, r - size * 0.04f), VerticalGradient(m - r, Hex(0xFFE680), m + r, Hex(0xE09000)));
  c.Fill(Outline(Circle(m, m, r * 0.72f), size * 0.035f), Hex(0xC07800));
  // The tilted gloss is cut by a circle slightly smaller than the face, so it cannot spill over
  // the dark rim.
  c.Fill(Intersect(Circle(m, m, r - size * 0.05f), Ellipse(m - r * 0.3f, m - r * 0.45f, r * 0.5f, r * 0.3f, -30)),
         Color{1, 1, 1, 0.45f});
  // With no outline and a shadow paler than the letters, the glyph looks stamped into the metal
  // instead of printed on it.
  TextStyle emboss;
  emboss.top = Hex(0xB86A00);
  emboss.bottom = Hex(0x8A4A00);
  emboss.outlineRatio = 0;
  emboss.shadow = Hex(0xFFF4B0, 0.9f);
  emboss.shadowRatio = 0.05f;
  // The glyph's box is a centred square with side r, 46 pixels on a coin of 100, which keeps it
  // inside the engraved ring of radius 33.
  DrawTextFitted(c, text, glyph, Rect{m - r * 0.5f, m - r * 0.5f, m + r * 0.5f, m + r * 0.5f}, emboss,
                 static_cast<int>(size * 0.5f));
  return c;
}

Canvas DrawVideoIcon(int size) {
  Canvas c(size, size);
  const float s = static_cast<float>(size);
  const Shape body = RoundRect(s * 0.08f, s * 0.18f, s * 0.84f, s * 0.64f, s * 0.16f);
  c.Fill(Translate(body, 0, s * 0.04f), Color{0, 0, 0, 0.3f});
  // The gradient starts and ends at the body's own top and bottom, 0.18 and 0.82 of the size, so
  // both end colours are reached. The outline takes the body out to 0.04 from the left and right
  // edges.
  FillOutlined(c, body, VerticalGradient(s * 0.18f, Hex(0xFF7AB0), s * 0.82f, Hex(0xD0206A)), s * 0.04f);
  c.Fill(Inflate(Polygon({{s * 0.4f, s * 0.33f}, {s * 0.66f, s * 0.5f}, {s * 0.4f, s * 0.67f}}), s * 0.025f),
         Hex(0xFFFFFF));
  return c;
}

// Both states share the disc and the loudspeaker and differ in the disc's colours and the sign on
// the right, so swapping one picture for the other does not make the button jump.
Canvas DrawSpeaker(int size, bool on) {
  Canvas c(size, size);
  const float s = static_cast<float>(size), m = s / 2;
  FillOutlined(c, Circle(m, m, s * 0.44f),
               VerticalGradient(0, on ? Hex(0x6FD0FF) : Hex(0xB0B8C4), s, on ? Hex(0x1C6CD0) : Hex(0x5A6474)),
               s * 0.04f);
  const Color white = Hex(0xFFFFFF);
  // The box runs from 0.26 to 0.38 of the width and the horn starts at 0.34 with the same height
  // there, so the two white fills overlap and show no seam.
  c.Fill(RoundRect(s * 0.26f, s * 0.41f, s * 0.12f, s * 0.18f, s * 0.02f), white);
  c.Fill(Polygon({{s * 0.34f, s * 0.41f}, {s * 0.5f, s * 0.28f}, {s * 0.5f, s * 0.72f}, {s * 0.34f, s * 0.59f}}),
         white);
  if (on) {
    // Both sound waves are centred on the horn's mouth at half the width and open 45 degrees up
    // and down. The second differs in radius alone.
    c.Fill(Arc(s * 0.5f, m, s * 0.12f, -45, 45, s * 0.05f), white);
    c.Fill(Arc(s * 0.5f, m, s * 0.22f, -45, 45, s * 0.05f), white);
  } else {
    const Color red = Hex(0xFF4A3A);
    c.Fill(Capsule({s * 0.58f, s * 0.4f}, {s * 0.76f, s * 0.6f}, s * 0.035f), red);
    c.Fill(Capsule({s * 0.58f, s * 0.6f}, {s * 0.76f, s * 0.4f}, s * 0.035f), red);
  }
  return c;
}

Canvas DrawUpArrow(int width, int height) {
  Canvas c(width, height);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const Shape arrow = Polygon({{w * 0.5f, h * 0.06f},
                               {w * 0.94f, h * 0.5f},
                               {w * 0.68f, h * 0.5f},
                               {w * 0.68f, h * 0.94f},
                               {w * 0.32f, h * 0.94f},
                               {w * 0.32f, h * 0.5f},
                               {w * 0.06f, h * 0.5f}});
  // Shrinking the arrow by 4 % of the width first makes room for the 5 % outline, so the ink ends
  // about 1 % outside the polygon, still within the canvas.
  FillOutlined(c, Inflate(arrow, -w * 0.04f), VerticalGradient(0, Hex(0xB6FF7A), h, Hex(0x1FA02A)), w * 0.05f);
  return c;
}

Canvas DrawLevelUpBurst(int size) {
  Canvas c(size, size);
  const float s = static_cast<float>(size), m = s / 2;
  // The outer colour has alpha 0, so the glow fades out at the canvas edge instead of ending in a
  // visible circle.
  c.Fill(Circle(m, m, s * 0.5f), RadialGradient({m, m}, s * 0.5f, Hex(0xC8FF8A, 0.8f), Hex(0x3CC23C, 0)));
  for (int i = 0; i < 2; ++i) {
    // The chevrons sit at 0.3 and 0.52 of the size. One reaches from 0.16 above its y to 0.08
    // below, so the first ends at 0.38 and the second starts at 0.36: the later one laps slightly
    // over the earlier.
    const float y = s * (0.3f + 0.22f * i);
    const Shape chevron = Polygon({{m, y - s * 0.16f},
                                   {m + s * 0.26f, y + s * 0.08f},
                                   {m + s * 0.14f, y + s * 0.08f},
                                   {m, y - s * 0.04f},
                                   {m - s * 0.14f, y + s * 0.08f},
                                   {m - s * 0.26f, y + s * 0.08f}});
    // The dark copy is grown by 2.5 % and laid under its own chevron, which keeps the pale shapes
    // readable on the bright glow.
    c.Fill(Inflate(chevron, s * 0.025f), Hex(0x0E4A16));
    c.Fill(chevron, VerticalGradient(y - s * 0.16f, Hex(0xFFFFFF), y + s * 0.08f, Hex(0x9BF06A)));
  }
  for (const Point p : {Point{s * 0.18f, s * 0.3f}, Point{s * 0.82f, s * 0.42f}, Point{s * 0.7f, s * 0.14f}})
    c.Fill(Polygon(StarPoints(p.x, p.y, s * 0.07f, s * 0.02f, 4)), Hex(0xFFFFFF));
  return c;
}

Canvas DrawHeart(int size, bool withPlus) {
  Canvas c(size, size);
  const float s = static_cast<float>(size), m = s / 2;
  // The heart is wider than the size it is given: at 0.86 its half width is about 0.453 of the
  // icon. With the 0.04 outline that makes 0.493, just inside the edge.
  const Shape heart = HeartShape(m, m + s * 0.04f, s * 0.86f);
  FillOutlined(c, heart, VerticalGradient(s * 0.1f, Hex(0xFF8A9A), s * 0.9f, Hex(0xD01E3A)), s * 0.04f);
  c.Fill(Ellipse(m - s * 0.2f, m - s * 0.14f, s * 0.1f, s * 0.06f, -35), Color{1, 1, 1, 0.6f});
  if (withPlus) {
    const float arm = s * 0.15f, thick = s * 0.055f;
    // The first pass lays both bars of the plus in dark red and thicker, the second both in white.
    // Finishing one bar before the other would draw the second bar's dark edge across the first
    // one's white.
    for (int pass = 0; pass < 2; ++pass) {
      const float grow = pass == 0 ? s * 0.03f : 0;
      const Color col = pass == 0 ? Hex(0x8A0A1E) : Hex(0xFFFFFF);
      c.Fill(Capsule({m - arm, m + s * 0.02f}, {m + arm, m + s * 0.02f}, thick + grow), col);
      c.Fill(Capsule({m, m + s * 0.02f - arm}, {m, m + s * 0.02f + arm}, thick + grow), col);
    }
  }
  return c;
}

namespace {

// A red boxing glove filling the square of side `s` at (ox, oy); `mirror` turns it to face
// the other way.
void PaintGlove(Canvas& c, float ox, float oy, float s, bool mirror) {
  // The mitt, thumb and cuff are placed by fractions of the square through the `x` and `y`
  // lambdas. Mirroring reverses the x fraction, while tilts and arc angles have to be turned round
  // separately because they are not positions.
  const float line = s * 0.035f;
  const float flip = mirror ? -1.0f : 1.0f;
  auto x = [&](float fraction) { return ox + (mirror ? s * (1 - fraction) : s * fraction); };
  auto y = [&](float fraction) { return oy + s * fraction; };
  const Shape mitt = Ellipse(x(0.54f), y(0.4f), s * 0.33f, s * 0.3f, -15 * flip);
  const Shape thumb = Ellipse(x(0.3f), y(0.54f), s * 0.12f, s * 0.17f, 25 * flip);
  // RoundRect starts from a left edge, and mirroring makes the old right edge the left one. The
  // cuff spans 0.3 to 0.68, so the mirrored cuff starts at x(0.68), which is 0.32 of the side.
  const float cuffLeft = mirror ? x(0.68f) : x(0.3f);
  const Shape cuff = RoundRect(cuffLeft, y(0.64f), s * 0.38f, s * 0.28f, s * 0.06f);
  // One silhouette of the three parts together gives a single outer outline. Inking them one by
  // one would draw lines across the places where they join.
  c.Fill(Inflate(Union(Union(mitt, thumb), cuff), line), kInk);
  c.Fill(cuff, VerticalGradient(y(0.64f), Hex(0xFFFFFF), y(0.92f), Hex(0xC8D0DC)));
  c.Fill(RoundRect(cuffLeft, y(0.74f), s * 0.38f, s * 0.05f, 0), Hex(0xE8382E));  // the cuff's stripe
  // The highlight is placed on the mitt's upper part and the same paint fills the thumb, so the
  // thumb, lying further from it, comes out darker and the light seems to come from one place.
  const Paint leather = RadialGradient({x(0.46f), y(0.28f)}, s * 0.5f, Hex(0xFF7A6A), Hex(0xB01818));
  c.Fill(mitt, leather);
  // The thumb gets its own outline over the mitt, so it reads as a separate part.
  c.Fill(Intersect(Inflate(thumb, line * 0.8f), Inflate(mitt, line)), kInk);
  c.Fill(thumb, leather);
  // Mirroring an angle about the vertical gives 180 minus it, so the crease from 10 to 80 degrees
  // becomes 100 to 170.
  const float creaseFrom = mirror ? 100.0f : 10.0f;
  c.Fill(Arc(x(0.5f), y(0.44f), s * 0.2f, creaseFrom, creaseFrom + 70, line * 0.8f), Hex(0x7A0A0A));  // knuckle crease
  c.Fill(Ellipse(x(0.46f), y(0.24f), s * 0.11f, s * 0.05f, -20 * flip), Color{1, 1, 1, 0.55f});
}

// A red boxing glove, the sign for "power" in a fighting game, filling a size x size box.
Canvas DrawGlove(int size) {
  Canvas c(size, size);
  PaintGlove(c, 0, 0, static_cast<float>(size), false);
  return c;
}

}  // namespace

// The plain fist is the glove at full size. The flaming one needs room for the fire, so it draws
// the flames first and then a glove of 74 % over their lower part.
Canvas DrawFist(int size, bool flaming) {
  if (!flaming) return DrawGlove(size);
  Canvas c(size, size);
  const float s = static_cast<float>(size);
  // Flames licking up behind a smaller glove: three tongues, red outside, yellow inside.
  for (int layer = 0; layer < 2; ++layer) {
    // `k` shrinks the yellow layer inside the red one: the half width drops from 0.2 to 0.124 of
    // the size, and (1 - k) * 0.28 lowers the tips by about 0.106, so a red border shows all
    // round.
    const float k = layer == 0 ? 1.0f : 0.62f;
    const Color col = layer == 0 ? Hex(0xFF4A1E) : Hex(0xFFD21E);
    for (int i = -1; i <= 1; ++i) {
      const float x = s * (0.5f + 0.24f * i), base = s * 0.66f;
      const float tip = s * (i == 0 ? 0.02f : 0.14f) + (1 - k) * s * 0.28f;
      const float r = s * 0.2f * k;
      // A circle makes the rounded foot and a triangle the tongue. The shift by 0.05 * i leans the
      // side tips outwards and leaves the middle one upright.
      const Shape tongue = Union(Circle(x, base, r), Polygon({{x - r, base}, {x + s * 0.05f * i, tip}, {x + r, base}}));
      // Ink belongs to the red layer alone; under the yellow one it would ring the inner flames.
      // Being laid tongue by tongue, it also draws a line where a tongue overlaps the one before.
      if (layer == 0) c.Fill(Inflate(tongue, s * 0.02f), kInk);
      c.Fill(tongue, VerticalGradient(tip, Lighten(col, 0.3f), base + r, col));
    }
  }
  const Canvas glove = DrawGlove(static_cast<int>(s * 0.74f));
  // The offsets match the 0.74 scale: 0.13 on both sides centres the glove, and 0.26 from the top
  // sets it on the bottom edge. The casts drop fractions, so odd sizes may be off by a pixel.
  c.Composite(glove, static_cast<int>(s * 0.13f), static_cast<int>(s * 0.26f));
  return c;
}

Canvas DrawBlankPlate(int width, int height) {
  Canvas c(width, height);
  // Rect takes two corners, not a size, so these values leave a margin of 2 pixels on all four
  // sides.
  DrawButtonPlate(c, Rect{2, 2, width - 2.0f, height - 2.0f}, palettes::kBlue);
  return c;
}

Canvas DrawBarTrack(int width, int height) {
  Canvas c(width, height);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  c.Fill(RoundRect(0, 0, w, h, h / 2), Hex(0x0A0E18));
  // Inset by 3 pixels with the radius also 3 smaller, so the dark rim keeps the same width round
  // the curved ends. The height must be more than 6 for anything to remain inside.
  c.Fill(RoundRect(3, 3, w - 6, h - 6, h / 2 - 3), VerticalGradient(0, Hex(0x2A3344), h, Hex(0x3E4A60)));
  return c;
}

Canvas DrawBarFill(int width, int height, Color top, Color bottom) {
  Canvas c(width, height);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  c.Fill(RoundRect(0, 0, w, h, h / 2), VerticalGradient(0, top, h, bottom));
  // A pale strip in the upper part serves as gloss. At height 40 it starts 12 pixels in and covers
  // y from 4.8 to 16. The bar must be wider than 0.6 of its height, or the strip has no width
  // left.
  c.Fill(RoundRect(h * 0.3f, h * 0.12f, w - h * 0.6f, h * 0.28f, h * 0.14f), Color{1, 1, 1, 0.35f});
  return c;
}

Canvas DrawSpeechBubble(int width, int height) {
  Canvas c(width, height);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // No tail of its own: a separate tail turns towards wherever the speaker stands.
  const Shape bubble = RoundRect(6, 6, w - 12, h - 14, (h - 14) * 0.3f);
  // The bubble ends at h - 8 and its 4-pixel outline at h - 4. The shadow, grown by 3 and dropped
  // by 4, ends at h - 1, so it shows below the rim without being cut off by the canvas.
  c.Fill(Translate(Inflate(bubble, 3), 0, 4), Color{0, 0, 0, 0.25f});
  FillOutlined(c, bubble, VerticalGradient(0, Hex(0xFFFFFF), h, Hex(0xEEF2F8)), 4);
  return c;
}

Canvas DrawSpeechTail(int width, int height) {
  Canvas c(width, height);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // Points up; its lowest fifth lies inside the bubble and covers the bubble's rim there.
  const Shape tail = Polygon({{w * 0.1f, h}, {w * 0.5f, 4}, {w * 0.9f, h}});
  // The tip stands 4 pixels below the top edge, which is the room this 4-pixel outline needs.
  FillOutlined(c, tail, Solid(Hex(0xF6F8FC)), 4);
  // Paints over the foot in the tail's own flat colour after the outline is down, so no ink line
  // is left between tail and bubble.
  c.Fill(RoundRect(w * 0.1f + 5, h * 0.8f, w * 0.8f - 10, h * 0.2f, 0), Hex(0xF6F8FC));
  return c;
}

Canvas DrawBossBadge(int size) {
  Canvas c(size, size);
  const float s = static_cast<float>(size), m = s / 2;
  // The gradient's centre is raised to 0.4 of the size, above the disc's middle, so the badge
  // looks lit from above.
  FillOutlined(c, Circle(m, m, s * 0.44f), RadialGradient({m, m * 0.8f}, s * 0.5f, Hex(0xFF6A4A), Hex(0x8A0A0A)),
               s * 0.04f);
  // A skull: round cranium, narrower jaw, two sockets and a nose notch.
  const Color bone = Hex(0xF4F0E6);
  // The cranium reaches down to 0.70 of the size and the jaw starts at 0.58, so the union has no
  // gap between them.
  c.Fill(Union(Circle(m, m - s * 0.04f, s * 0.24f),
               RoundRect(m - s * 0.14f, m + s * 0.08f, s * 0.28f, s * 0.18f, s * 0.05f)),
         bone);
  c.Fill(Ellipse(m - s * 0.1f, m - s * 0.02f, s * 0.065f, s * 0.075f), Hex(0x2A0A0A));
  c.Fill(Ellipse(m + s * 0.1f, m - s * 0.02f, s * 0.065f, s * 0.075f), Hex(0x2A0A0A));
  c.Fill(Polygon({{m, m + s * 0.06f}, {m - s * 0.03f, m + s * 0.12f}, {m + s * 0.03f, m + s * 0.12f}}), Hex(0x2A0A0A));
  // Three short strokes mark the teeth. They run from 0.67 to 0.73 of the size and so stop before
  // the jaw's lower edge at 0.76.
  for (int i = -1; i <= 1; ++i)
    c.Fill(Capsule({m + i * s * 0.06f, m + s * 0.17f}, {m + i * s * 0.06f, m + s * 0.23f}, s * 0.012f), Hex(0x5A3A3A));
  return c;
}

Canvas DrawAirdrop(int width, int height) {
  Canvas c(width, height);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const float m = w / 2;
  // Canopy: a half dome in red and white panels.
  const float domeR = w * 0.46f, domeY = h * 0.36f;
  // The rectangle ends at `domeY`, the ellipse's centre line, and so cuts away its lower half and
  // leaves a flat rim for the cords.
  const Shape dome = Intersect(Ellipse(m, domeY, domeR, h * 0.3f), RoundRect(0, 0, w, domeY, 0));
  c.Fill(Inflate(dome, w * 0.02f), kInk);
  c.Fill(dome, Hex(0xFFFFFF));
  // The canopy is five panels wide, 0.4 of `domeR` each. Stepping by two paints panels 0, 2 and 4
  // red and leaves 1 and 3 in the white laid before.
  for (int i = 0; i < 5; i += 2) {
    const float x0 = m - domeR + i * domeR * 0.4f, x1 = x0 + domeR * 0.4f;
    // The wedge's apex lies 0.5 h above the rim, while the dome is 0.3 h high, so the panels
    // narrow towards the top without meeting there. The intersection trims them to the canopy.
    c.Fill(Intersect(dome, Polygon({{m, domeY - h * 0.5f}, {x0 - w * 0.06f, domeY}, {x1 + w * 0.06f, domeY}})),
           Hex(0xE8382E));
  }
  c.Fill(Intersect(dome, Ellipse(m - domeR * 0.3f, domeY - h * 0.2f, domeR * 0.35f, h * 0.06f, -15)),
         Color{1, 1, 1, 0.35f});
  // Cords from the canopy's rim to the crate's corners.
  const float crateTop = h * 0.58f, crateW = w * 0.5f;
  for (const float x : {m - domeR * 0.95f, m - domeR * 0.35f, m + domeR * 0.35f, m + domeR * 0.95f}) {
    // The two cords on the left go to the crate's left corner and the other two to its right, 4
    // pixels in from the edge.
    const float toX = x < m ? m - crateW / 2 + 4 : m + crateW / 2 - 4;
    // The constant 0.6 keeps the cords visible on a small picture, where 0.008 of the width alone
    // would be too thin.
    c.Fill(Capsule({x, domeY}, {toX, crateTop}, w * 0.008f + 0.6f), Hex(0x3A2A1A));
  }
  // A wooden crate with a gold coin badge on its face.
  const Shape crate = RoundRect(m - crateW / 2, crateTop, crateW, h * 0.4f, w * 0.03f);
  FillOutlined(c, crate, VerticalGradient(crateTop, Hex(0xE0A060), h, Hex(0x9A5A28)), w * 0.02f);
  for (const float fy : {0.33f, 0.66f})
    c.Fill(RoundRect(m - crateW / 2, crateTop + h * 0.4f * fy - w * 0.01f, crateW, w * 0.02f, 0), Hex(0x7A4218));
  // A diagonal brace across the crate, whose bottom is at 0.98 of the height; both ends are held
  // in by 0.04 of the width.
  c.Fill(Capsule({m - crateW / 2 + w * 0.04f, crateTop + w * 0.04f},
                 {m + crateW / 2 - w * 0.04f, h * 0.98f - w * 0.04f}, w * 0.02f),
         Hex(0x7A4218));
  // The badge's centre is half of the crate's 0.4 h below its top, the middle of the face. It is
  // drawn last and covers the brace where that crosses.
  const float coinR = w * 0.1f, coinY = crateTop + h * 0.2f;
  c.Fill(Circle(m, coinY, coinR + w * 0.015f), Hex(0x7A4A00));
  c.Fill(Circle(m, coinY, coinR), VerticalGradient(coinY - coinR, Hex(0xFFE680), coinY + coinR, Hex(0xE09000)));
  c.Fill(Polygon(StarPoints(m, coinY, coinR * 0.6f, coinR * 0.25f, 5)), Hex(0xFFF6C0));
  return c;
}

Canvas DrawCloseButton(int size) {
  Canvas c(size, size);
  const float s = static_cast<float>(size), m = s / 2;
  c.Fill(Circle(m, m + s * 0.03f, s * 0.45f), Color{0, 0, 0, 0.3f});
  c.Fill(Circle(m, m, s * 0.45f), Hex(0xFFFFFF));
  // The red disc at 0.38 over the white one at 0.45 leaves a white ring 7 % of the size wide.
  c.Fill(Circle(m, m, s * 0.38f), VerticalGradient(0, Hex(0xFF8F7E), s, Hex(0xC41E1E)));
  // `arm` is measured along each axis, so a diagonal bar reaches 0.16 * 1.414, about 0.226 of the
  // size, from the middle and stays well within the red disc.
  const float arm = s * 0.16f;
  c.Fill(Capsule({m - arm, m - arm}, {m + arm, m + arm}, s * 0.055f), Hex(0xFFFFFF));
  c.Fill(Capsule({m - arm, m + arm}, {m + arm, m - arm}, s * 0.055f), Hex(0xFFFFFF));
  return c;
}

Canvas DrawCrown(int width, int height, bool gold) {
  Canvas c(width, height);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // The band at the foot starts at 0.7 of the height, above the spikes' lower edge at 0.78, so
  // both fill as one piece with one outline.
  const Shape crown = Union(Polygon({{w * 0.1f, h * 0.78f},
                                     {w * 0.06f, h * 0.3f},
                                     {w * 0.3f, h * 0.52f},
                                     {w * 0.5f, h * 0.12f},
                                     {w * 0.7f, h * 0.52f},
                                     {w * 0.94f, h * 0.3f},
                                     {w * 0.9f, h * 0.78f}}),
                            RoundRect(w * 0.1f, h * 0.7f, w * 0.8f, h * 0.2f, h * 0.05f));
  // Winning and losing crowns share one geometry; `gold` picks the colours and, when false, adds
  // the crack at the end.
  const Color top = gold ? Hex(0xFFF08A) : Hex(0xC8CED8), bottom = gold ? Hex(0xE08A00) : Hex(0x5E6876);
  FillOutlined(c, crown, VerticalGradient(h * 0.1f, top, h * 0.9f, bottom), w * 0.025f);
  for (const Point p : {Point{w * 0.06f, h * 0.28f}, Point{w * 0.5f, h * 0.1f}, Point{w * 0.94f, h * 0.28f}})
    FillOutlined(c, Circle(p.x, p.y, w * 0.05f), Solid(gold ? Hex(0xFFF6C0) : Hex(0xB0B8C4)), w * 0.015f);
  const Color gems[] = {gold ? Hex(0xE8203A) : Hex(0x6A7280), gold ? Hex(0x2E8CF0) : Hex(0x7A8290),
                        gold ? Hex(0x34BC3A) : Hex(0x6A7280)};
  // The gems sit at 0.3, 0.5 and 0.7 of the width, on the middle line of the band, which runs from
  // 0.7 to 0.9 of the height.
  for (int i = 0; i < 3; ++i) c.Fill(Ellipse(w * (0.3f + 0.2f * i), h * 0.8f, w * 0.05f, h * 0.06f), gems[i]);
  if (!gold) {
    // A zigzag crack down the dull crown: the fight was lost.
    const Point crack[] = {
        {w * 0.5f, h * 0.14f}, {w * 0.54f, h * 0.38f}, {w * 0.45f, h * 0.56f}, {w * 0.53f, h * 0.88f}};
    // Four points make three segments, so the bound has to stay one below the number of points.
    for (int i = 0; i < 3; ++i) c.Fill(Capsule(crack[i], crack[i + 1], w * 0.012f), kInk);
  }
  return c;
}

Canvas DrawBurst(int size, bool victory) {
  Canvas c(size, size);
  const float s = static_cast<float>(size), m = s / 2;
  const Color glow = victory ? Hex(0xFFE27A, 0.85f) : Hex(0x7A8AA8, 0.6f);
  // The glow fades to its own colour at alpha 0, not to transparent black, which would dirty the
  // half-faded part in between.
  c.Fill(Circle(m, m, m), RadialGradient({m, m}, m, glow, WithAlpha(glow, 0)));
  DrawRays(c, {m, m}, m, 16, victory ? Hex(0xFFF4B0, 0.7f) : Hex(0xB0BCD0, 0.35f), 0.45f);
  return c;
}

Canvas DrawGauge(int width, int height) {
  Canvas c(width, height);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // The needle's pivot sits on the centre line, 8 % of the height above the bottom edge.
  const Point pivot{w / 2, h * 0.92f};
  // The coloured band covers 0.3 to 0.47 of the width from the pivot. Arc is given the middle
  // radius, 0.385, and the thickness, 0.17.
  const float outer = w * 0.47f, inner = w * 0.3f, mid = (outer + inner) / 2, band = outer - inner;

  const Shape plate = Intersect(Circle(pivot.x, pivot.y, w * 0.495f), RoundRect(0, 0, w, h, 0));
  c.Fill(plate, VerticalGradient(0, Hex(0x2A3A5A, 0.95f), h, Hex(0x0E1626, 0.95f)));
  c.Fill(
      Outline(Intersect(Circle(pivot.x, pivot.y, w * 0.485f), RoundRect(0, 0, w, pivot.y + h * 0.06f, 0)), w * 0.012f),
      Hex(0xFFC61A));

  // The dim track of the whole half circle, then the live arc coloured by blow strength.
  c.Fill(Arc(pivot.x, pivot.y, mid, 4, 176, band * 0.7f), Hex(0x3A4660));
  // The needle's turn counts clockwise from the start angle while Arc's angles grow anticlockwise,
  // so the end of the sweep is passed as the first angle.
  const Shape arc = Arc(pivot.x, pivot.y, mid, kGaugeStartDeg - kGaugeSweepDeg, kGaugeStartDeg, band);
  c.Fill(Inflate(arc, w * 0.008f), kInk);
  // Chooses the colour pixel by pixel from the same turn the needle would have there. The captures
  // are copies, so the paint does not depend on this function's locals staying alive.
  c.Fill(arc, [=](float x, float y) {
    const float angle = std::atan2(pivot.y - y, x - pivot.x) * 180.0f / kPi;
    // Clamping gives soft edge pixels just beyond the arc's ends the colour of the nearest end. A
    // turn of 30 has strength 30 / 53.5, about 0.56, and is yellow.
    const float turn = std::clamp(kGaugeStartDeg - angle, 0.0f, kGaugeSweepDeg);
    // 0 at the band's inner edge and 1 at the outer one, so the colour gets up to 35 % lighter
    // towards the rim.
    const float depth = (std::hypot(x - pivot.x, y - pivot.y) - inner) / band;
    return Lighten(ZoneColor(ZoneOf(StrengthAt(turn))), 0.35f * std::clamp(depth, 0.0f, 1.0f));
  });
  // Dark dividers where the grade changes hide the hard colour step. A threshold t is met
  // twice, once on the rising side (turn = 53.5 t) and once on the falling side.
  for (const float threshold : {0.4f, 0.7f})
    for (const float turn : {53.5f * threshold, 109.0f - 55.5f * threshold}) {
      // The four turns are 21.4 and 86.8 for threshold 0.4, and 37.45 and 70.15 for 0.7. The
      // numbers repeat StrengthAt's slopes and ZoneOf's thresholds, so a change there has to be
      // made here too.
      const float angle = kGaugeStartDeg - turn;
      c.Fill(Capsule(Polar(pivot, inner, angle), Polar(pivot, outer, angle), w * 0.005f), kInk);
    }
  // Ticks along the rim and a star over the sweet spot.
  for (int i = 0; i <= 12; ++i) {
    // Thirteen ticks split the sweep into twelve equal steps, with one at either end.
    const float angle = kGaugeStartDeg - kGaugeSweepDeg * i / 12.0f;
    c.Fill(Capsule(Polar(pivot, outer + w * 0.012f, angle), Polar(pivot, outer + w * 0.03f, angle), w * 0.004f),
           Hex(0xDDE6F0));
  }
  // 53.5 is the turn at which StrengthAt peaks, so the star marks the best blow. It sits inside
  // the band, clear of the colours.
  const Point star = Polar(pivot, inner - w * 0.06f, kGaugeStartDeg - 53.5f);
  c.Fill(Inflate(Polygon(StarPoints(star.x, star.y, w * 0.04f, w * 0.017f, 5)), 2), kInk);
  c.Fill(Polygon(StarPoints(star.x, star.y, w * 0.04f, w * 0.017f, 5)), Hex(0xFFE040));
  return c;
}

Canvas DrawGaugeNeedle(int width, int height) {
  Canvas c(width, height);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // The node turns about the point w/2 above the bottom edge, the gauge's pivot. The pointer
  // is a kite that rides in the coloured band only: from the pivot out to 150 of the gauge's
  // 520 it would lie over the number and the star in the gauge's middle.
  const Point pivot{w / 2, h - w / 2};
  // The 150 is scaled by the canvas height over 260. On a canvas of 40 x 260 the pivot is at y
  // 240, the kite's lower point at 90 and its widest part at 80.
  const float base = pivot.y - 150.0f * h / 260.0f, shoulder = base - w * 0.25f;
  const Shape kite = Polygon(
      {{pivot.x - w * 0.32f, shoulder}, {pivot.x, w * 0.08f}, {pivot.x + w * 0.32f, shoulder}, {pivot.x, base}});
  FillOutlined(c, kite,
               LinearGradient({pivot.x - w * 0.32f, 0}, Hex(0xFFFFFF), {pivot.x + w * 0.32f, 0}, Hex(0xFF4A3A)),
               w * 0.06f);
  return c;
}

Canvas DrawPointingHand(int size) {
  Canvas c(size, size);
  const float s = static_cast<float>(size);
  // A white cartoon glove, index finger up towards what the tutorial highlights.
  const Shape index = Capsule({s * 0.44f, s * 0.14f}, {s * 0.44f, s * 0.56f}, s * 0.075f);
  const Shape palm = RoundRect(s * 0.3f, s * 0.46f, s * 0.44f, s * 0.36f, s * 0.12f);
  const Shape curled = Union(Union(Circle(s * 0.58f, s * 0.5f, s * 0.075f), Circle(s * 0.68f, s * 0.55f, s * 0.07f)),
                             Circle(s * 0.72f, s * 0.64f, s * 0.065f));
  const Shape thumb = Capsule({s * 0.3f, s * 0.64f}, {s * 0.2f, s * 0.5f}, s * 0.065f);
  const Shape cuff = RoundRect(s * 0.32f, s * 0.8f, s * 0.42f, s * 0.14f, s * 0.04f);
  // Joining the fingers, palm and thumb before filling gives the hand one outline and one
  // gradient, with no lines at the joints.
  const Shape glove = Union(Union(index, palm), Union(curled, thumb));
  c.Fill(Translate(Inflate(Union(glove, cuff), s * 0.03f), s * 0.03f, s * 0.03f), Color{0, 0, 0, 0.3f});
  c.Fill(Inflate(Union(glove, cuff), s * 0.03f), kInk);
  c.Fill(glove, VerticalGradient(s * 0.1f, Hex(0xFFFFFF), s * 0.85f, Hex(0xDCE2EA)));
  // The cuff is filled after the glove because the palm reaches down to 0.82 of the size and would
  // otherwise cover the cuff's top at 0.8.
  c.Fill(cuff, VerticalGradient(s * 0.8f, Hex(0xFFD21E), s * 0.94f, Hex(0xD08E00)));
  // These two short strokes put back the folds between the fingers, which the joined shape has
  // lost.
  c.Fill(Capsule({s * 0.52f, s * 0.5f}, {s * 0.52f, s * 0.58f}, s * 0.01f), kInk);
  c.Fill(Capsule({s * 0.63f, s * 0.58f}, {s * 0.6f, s * 0.64f}, s * 0.01f), kInk);
  return c;
}

Canvas DrawGuideArrow(int width, int height) {
  Canvas c(width, height);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const Shape arrow = Polygon({{w * 0.3f, h * 0.06f},
                               {w * 0.7f, h * 0.06f},
                               {w * 0.7f, h * 0.5f},
                               {w * 0.94f, h * 0.5f},
                               {w * 0.5f, h * 0.94f},
                               {w * 0.06f, h * 0.5f},
                               {w * 0.3f, h * 0.5f}});
  // The same fitting as in DrawUpArrow: 4 % off the shape, then a 5 % outline, so the ink stays on
  // the canvas.
  FillOutlined(c, Inflate(arrow, -w * 0.04f), VerticalGradient(0, Hex(0xFFF48A), h, Hex(0xFF9A00)), w * 0.05f);
  return c;
}

Canvas DrawHighlightFrame(int size) {
  Canvas c(size, size);
  // The widest glow outline is 0.1 of the size, less than this inset of 0.14, so the glow fades
  // out before the picture's edge. The faint outlines pile up towards the frame: where all five
  // overlap, the alpha is 1 - 0.88^5, about 0.47.
  const float s = static_cast<float>(size), inset = s * 0.14f, r = s * 0.14f;
  // Meant for nine-slice stretching: the corners stay inside the outer quarter.
  for (int i = 5; i >= 1; --i)
    c.Fill(Outline(RoundRect(inset, inset, s - 2 * inset, s - 2 * inset, r), i * s * 0.02f), Hex(0xFFE040, 0.12f));
  c.Fill(Outline(RoundRect(inset, inset, s - 2 * inset, s - 2 * inset, r), s * 0.025f), Hex(0xFFF6A0));
  return c;
}

Canvas DrawPanelFrame(int size) {
  Canvas c(size, size);
  const float s = static_cast<float>(size), r = s * 0.12f;
  c.Fill(RoundRect(0, s * 0.02f, s, s * 0.98f, r), Color{0, 0, 0, 0.35f});
  // The gold plate ends at 0.97 of the height and the shadow at the full height, so 3 % of shadow
  // shows below.
  c.Fill(RoundRect(0, 0, s, s * 0.97f, r), Hex(0xFFC61A));
  // The blue field ends at 0.945 of the height, which leaves the same 0.025 of gold at the bottom
  // as on the other sides.
  c.Fill(RoundRect(s * 0.025f, s * 0.025f, s * 0.95f, s * 0.92f, r * 0.8f),
         VerticalGradient(0, Hex(0x2E4A80), s, Hex(0x14223E)));
  c.Fill(Outline(RoundRect(s * 0.05f, s * 0.05f, s * 0.9f, s * 0.87f, r * 0.6f), s * 0.006f), Hex(0xFFE27A, 0.6f));
  return c;
}

Canvas DrawNewspaper(TextRenderer& text, std::string_view masthead, int width, int height) {
  Canvas c(width, height);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // The page keeps 8 pixels free on all sides, and the shadow's shift of 6 and 8 pixels uses up
  // that margin on the right and below without leaving the canvas.
  c.Fill(Translate(RoundRect(8, 8, w - 16, h - 16, 10), 6, 8), Color{0, 0, 0, 0.35f});
  c.Fill(RoundRect(8, 8, w - 16, h - 16, 10), VerticalGradient(0, Hex(0xF7F1DE), h, Hex(0xE6DCC0)));

  TextStyle print;
  print.top = Hex(0x1A1A1A);
  print.bottom = Hex(0x1A1A1A);
  print.outlineRatio = 0;
  // A default Color has alpha 0, so the letters are printed flat, without a shadow.
  print.shadow = Color{};
  DrawTextFitted(c, text, masthead, Rect{w * 0.08f, h * 0.04f, w * 0.92f, h * 0.15f}, print,
                 static_cast<int>(h * 0.1f));
  for (const float y : {h * 0.165f, h * 0.178f})
    c.Fill(RoundRect(w * 0.06f, y, w * 0.88f, y == h * 0.165f ? 4.0f : 1.5f, 0), Hex(0x1A1A1A));

  // The front-page photo: a glove landing a blow, with an impact star.
  const Rect photo{w * 0.08f, h * 0.21f, w * 0.92f, h * 0.55f};
  c.Fill(RoundRect(photo.x0, photo.y0, photo.x1 - photo.x0, photo.y1 - photo.y0, 4),
         VerticalGradient(photo.y0, Hex(0x8A8272), photo.y1, Hex(0x4A463E)));
  const float pcx = (photo.x0 + photo.x1) / 2, pcy = (photo.y0 + photo.y1) / 2;
  const float ph = photo.y1 - photo.y0;
  DrawRays(c, {pcx + ph * 0.3f, pcy}, ph * 0.7f, 14, Hex(0xF0E8D0, 0.35f), 0.5f);
  // The star's centre is right of the photo's middle and the glove, drawn later, ends at 0.25 of
  // the photo's height to the right, so the fist overlaps the star's left points.
  c.Fill(Polygon(StarPoints(pcx + ph * 0.35f, pcy - ph * 0.05f, ph * 0.3f, ph * 0.14f, 8, 10)), Hex(0xE8E0C8));
  // The glove gets its own canvas because Desaturate works on a whole picture; on `c` it would
  // grey the page as well.
  Canvas glove = DrawFist(static_cast<int>(ph * 0.9f), false);
  glove.Desaturate(0.85f, 0.95f);  // newsprint photos are nearly grey
  c.Composite(glove, static_cast<int>(pcx - ph * 0.65f), static_cast<int>(pcy - ph * 0.45f));
  // The frame goes on last, so it stays unbroken over whatever the rays, star and glove put at the
  // photo's border.
  c.Fill(Outline(RoundRect(photo.x0, photo.y0, photo.x1 - photo.x0, photo.y1 - photo.y0, 4), 3), Hex(0x1A1A1A));

  // Faint column rules below the photo, light enough for the panel's own text to sit on.
  for (float y = h * 0.6f; y < h * 0.93f; y += h * 0.035f)
    for (int col = 0; col < 2; ++col)
      c.Fill(RoundRect(w * (0.08f + col * 0.44f), y, w * 0.4f, 3, 1.5f), Hex(0x1A1A1A, 0.1f));
  return c;
}

Canvas DrawGlovePair(int size) {
  Canvas c(size, size);
  // Two gloves of 0.56 are wider than the canvas together, so they overlap by 0.12 of the size in
  // the middle, with the mirrored right one on top.
  const float s = static_cast<float>(size), glove = s * 0.56f;
  const Point hook{s * 0.5f, s * 0.08f};
  // The laces run from the cuffs up to one nail, drawn first so the gloves hang over them.
  for (const float cuff : {s * 0.28f, s * 0.72f})
    FillOutlined(c, Capsule({cuff, s * 0.86f}, hook, s * 0.014f), Solid(Hex(0xF4F4F0)), s * 0.01f);
  PaintGlove(c, s * 0.0f, s * 0.36f, glove, false);
  PaintGlove(c, s - glove, s * 0.36f, glove, true);
  // The nail is drawn after the laces and hides their meeting ends.
  FillOutlined(c, Circle(hook.x, hook.y, s * 0.035f), Solid(Hex(0xC8CED8)), s * 0.012f);
  return c;
}

Canvas DrawTrackBand(int width, int height) {
  Canvas c(width, height);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // The band fills the full width with square corners and leaves a clear margin of 8 % of the
  // height above and below.
  c.Fill(RoundRect(0, h * 0.08f, w, h * 0.84f, 0),
         VerticalGradient(h * 0.08f, Hex(0x0E1830, 0.92f), h * 0.92f, Hex(0x24345C, 0.92f)));
  for (const float y : {h * 0.08f, h * 0.9f}) c.Fill(RoundRect(0, y, w, h * 0.025f, 0), Hex(0xFFC61A));
  // The road the heads stand on: a dashed line through their middle.
  for (float x = w * 0.02f; x < w; x += w * 0.05f)
    c.Fill(RoundRect(x, h * 0.42f, w * 0.03f, h * 0.05f, h * 0.02f), Hex(0x5E7AB0, 0.8f));
  return c;
}

Canvas DrawCurrentRing(int size) {
  Canvas c(size, size);
  const float s = static_cast<float>(size), m = s / 2;
  c.Fill(Circle(m, m, m), RadialGradient({m, m}, m, Hex(0xFFE27A, 0.0f), Hex(0xFFE27A, 0.0f)));
  // Cutting out the inner disc confines the halo to the space between the ring and the canvas
  // edge, where it fades out, and keeps the middle clear.
  c.Fill(Subtract(Circle(m, m, m), Circle(m, m, m * 0.8f)),
         RadialGradient({m, m}, m, Hex(0xFFF4B0, 0.9f), Hex(0xFFC61A, 0.0f)));
  // A thin pale line over a wider gold one on the same circle makes the ring look rounded.
  c.Fill(Outline(Circle(m, m, m * 0.8f), s * 0.05f), Hex(0xFFC61A));
  c.Fill(Outline(Circle(m, m, m * 0.8f), s * 0.015f), Hex(0xFFF6C0));
  return c;
}

Canvas DrawPanelCard(int width, int height) {
  Canvas c(width, height);
  // Borders and corners are in pixels, so they look the same on cards of different sizes. The
  // canvas must be well over 80 pixels each way for the corners to fit.
  const float w = static_cast<float>(width), h = static_cast<float>(height), r = 40;
  c.Fill(RoundRect(0, 10, w, h - 10, r), Color{0, 0, 0, 0.35f});
  c.Fill(RoundRect(0, 0, w, h - 12, r), VerticalGradient(0, Hex(0xFFE27A), h, Hex(0xE89A00)));
  // The gold plate ends at h - 12 and this field at h - 22, so the gold rim is 10 pixels wide at
  // the bottom too. The radius shrinks with the inset, which keeps the corners close to parallel.
  c.Fill(RoundRect(10, 10, w - 20, h - 32, r - 8), VerticalGradient(0, Hex(0x2E4A80), h, Hex(0x14223E)));
  c.Fill(Outline(RoundRect(22, 22, w - 44, h - 56, r - 16), 2.5f), Hex(0xFFE27A, 0.6f));
  // Soft light from the top, where the title and the picture sit.
  c.Fill(Ellipse(w / 2, h * 0.3f, w * 0.42f, h * 0.24f),
         RadialGradient({w / 2, h * 0.3f}, w * 0.42f, Hex(0x6A8AD0, 0.45f), Hex(0x6A8AD0, 0.0f)));
  return c;
}

Canvas DrawTitleRibbon(int width, int height) {
  Canvas c(width, height);
  // The corners leave 4 pixels free on all sides, so the canvas must be larger than 8 in both
  // directions.
  DrawRibbon(c, Rect{4, 4, width - 4.0f, height - 4.0f}, palettes::kRed);
  return c;
}

}  // namespace assetgen
