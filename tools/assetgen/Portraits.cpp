/*
 * Paints cartoon head-and-shoulders portraits from a Face description. DrawPortrait picks the
 * pixel size, wraps the canvas in a Pen that scales 0..100 units to pixels, and hands it to
 * DrawFace, which paints layers from back to front. Frame then clips the picture and adds the
 * border. The layers share no state but the canvas; they line up because they use the same head
 * constants, HeadRx and HeadShape. Their order matters, since later layers hide the unfinished
 * edges of earlier ones.
 */
#include "Portraits.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Widgets.h"

namespace assetgen {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// The head runs from y 25 to y 75. Many features are placed with literal 50s rather than these
// constants, so changing kHeadX or kHeadY alone would pull the face apart.
constexpr float kHeadX = 50, kHeadY = 50, kHeadRy = 25;  // the head, in 100 x 100 portrait units
constexpr float kEyeY = 51, kMouthY = 65;

// Draws in portrait units (0..100 across) on a canvas of any size, so one description of a
// face serves every form from the 128-pixel badge to the 320-pixel result picture.
struct Pen {
  // Held by reference, so the canvas must outlive the Pen. It also lets the const methods below
  // paint, since they change the canvas and not the Pen.
  Canvas& c;
  // A 320-pixel picture gives 3.2, a 128-pixel one 1.28.
  float k;  // pixels per unit

  // The shape builders scale positions and lengths but pass angles through, because uniform
  // scaling leaves angles unchanged.
  Shape circle(float x, float y, float r) const { return Circle(x * k, y * k, r * k); }
  Shape ellipse(float x, float y, float rx, float ry, float deg = 0) const {
    return Ellipse(x * k, y * k, rx * k, ry * k, deg);
  }
  Shape rect(float x, float y, float w, float h, float r) const { return RoundRect(x * k, y * k, w * k, h * k, r * k); }
  // Takes the points by value, so they can be scaled in place without touching the caller's list.
  Shape poly(std::vector<Point> pts) const {
    for (Point& p : pts) p = {p.x * k, p.y * k};
    return Polygon(std::move(pts));
  }
  Shape capsule(Point a, Point b, float r) const { return Capsule({a.x * k, a.y * k}, {b.x * k, b.y * k}, r * k); }
  Shape arc(float x, float y, float r, float from, float to, float thick) const {
    return Arc(x * k, y * k, r * k, from, to, thick * k);
  }
  // The amount is in portrait units, so outlines keep their relative weight: 0.8 is 2.56 pixels at
  // size 320 and 1.28 at size 160.
  Shape grow(Shape s, float by) const { return Inflate(std::move(s), by * k); }
  // Everything above (smaller y than) `y`, or below it.
  Shape above(float y) const { return RoundRect(-1000, -1000, 3000, y * k + 1000, 0); }
  // Both half-planes are really big rectangles with fixed pixel limits, x from -1000 to 2000,
  // which is ample for the portrait sizes used here. They are meant for Intersect, to cut a shape
  // along a horizontal line.
  Shape below(float y) const { return RoundRect(-1000, y * k, 3000, 3000, 0); }

  void fill(const Shape& s, Color col) const { c.Fill(s, col); }
  void fill(const Shape& s, const Paint& p) const { c.Fill(s, p); }
  Paint vgrad(float y0, Color a, float y1, Color b) const { return VerticalGradient(y0 * k, a, y1 * k, b); }
  Paint radial(float x, float y, float r, Color a, Color b) const {
    return RadialGradient({x * k, y * k}, r * k, a, b);
  }
};

// The head's half-width, 21 units at width 1. Ears, chin, blush, hairline and headband tails take
// their positions or widths from it, so they follow a wider or narrower face.
float HeadRx(const Face& f) { return 21.0f * f.width; }

Shape HeadShape(const Pen& p, const Face& f) {
  const float rx = HeadRx(f);
  Shape head = p.ellipse(kHeadX, kHeadY, rx, kHeadRy);
  if (f.squareJaw) head = Union(std::move(head), p.rect(kHeadX - rx * 0.86f, kHeadY, rx * 1.72f, kHeadRy - 1, 9));
  return head;
}

Color Shadow(Color skin) { return Darken(skin, 0.45f); }

void DrawBackground(const Pen& p, const Face& f) {
  // The rectangle overshoots the canvas by 5 units on each side, which keeps its edges out of the
  // picture.
  p.fill(p.rect(-5, -5, 110, 110, 0), p.radial(50, 40, 75, f.background, f.backgroundEdge));
  if (f.boss) {
    DrawRays(p.c, {50 * p.k, 45 * p.k}, 80 * p.k, 14, Hex(0xFFE27A, 0.35f), 0.45f);
  } else {
    // A few soft light spots so the plain backgrounds do not look flat.
    for (const Point s : {Point{18, 22}, Point{84, 30}, Point{76, 12}})
      p.fill(p.circle(s.x, s.y, 9), Color{1, 1, 1, 0.12f});
  }
}

// Holds only the hair that belongs behind the neck and head, so it must run before DrawBody and
// DrawHead. Styles without such a part fall through to the default, and DrawHairFront adds the
// rest.
void DrawHairBack(const Pen& p, const Face& f) {
  const Color hair = f.hairColor;
  switch (f.hair) {
    case HairStyle::Long:
      p.fill(p.grow(p.rect(24, 30, 52, 62, 22), 0.8f), Darken(hair, 0.5f));
      p.fill(p.rect(24, 30, 52, 62, 22), p.vgrad(30, hair, 92, Darken(hair, 0.25f)));
      break;
    case HairStyle::Ponytail:
      p.fill(p.grow(p.capsule({72, 32}, {84, 70}, 8), 0.8f), Darken(hair, 0.5f));
      p.fill(p.capsule({72, 32}, {84, 70}, 8), p.vgrad(30, Lighten(hair, 0.15f), 78, hair));
      break;
    case HairStyle::Bob:
      p.fill(p.grow(p.ellipse(50, 50, 30, 29), 0.8f), Darken(hair, 0.5f));
      p.fill(p.ellipse(50, 50, 30, 29), hair);
      break;
    case HairStyle::PunkSpikes: {
      std::vector<Point> spikes;
      for (int i = 0; i <= 14; ++i) {
        // Fifteen points fan from 200 down to -20 degrees, alternating between radius 26 and 44,
        // which makes seven spikes. Point 7 is at 90 degrees with radius 44, so the middle spike
        // points straight up to (50, 2).
        const float a = (200 - i * 220.0f / 14) * kPi / 180;
        const float r = i % 2 == 0 ? 26.0f : 44.0f;
        // The sine is subtracted because canvas y grows downwards while the angles run
        // counter-clockwise.
        spikes.push_back({50 + r * std::cos(a), 46 - r * std::sin(a)});
      }
      p.fill(p.grow(p.poly(spikes), 0.9f), Darken(hair, 0.55f));
      p.fill(p.poly(spikes), p.radial(50, 46, 44, Lighten(hair, 0.3f), hair));
      p.fill(p.rect(25, 36, 50, 50, 18), hair);  // long sides down to the shoulders
      break;
    }
    default:
      break;
  }
}

void DrawBody(const Pen& p, const Face& f) {
  const Color skin = f.skin, cloth = f.clothesColor;
  // Neck first, so the collar and shoulders overlap it.
  p.fill(p.rect(42, 64, 16, 26, 4), p.vgrad(64, Shadow(skin), 80, Darken(skin, 0.2f)));
  // The centre lies below the picture, so only the top of the ellipse shows, starting at y 81.
  // Shoulders widen only once f.width passes about 1.11; a width of 1.3 gives a half-width of 51.5
  // instead of 44. Narrow faces keep the normal shoulders.
  const Shape shoulders = p.ellipse(50, 108, 44 * std::max(1.0f, f.width * 0.9f), 27);
  switch (f.clothes) {
    case Clothes::TankTop:
    case Clothes::Bare:
      p.fill(p.grow(shoulders, 0.8f), Shadow(skin));
      p.fill(shoulders, p.vgrad(80, skin, 100, Darken(skin, 0.2f)));
      // Both cases paint bare shoulders first. The tank top is then laid over the skin, while the
      // bare chest gets only a line. Intersecting with the shoulders stops the garment from
      // spilling past the body.
      if (f.clothes == Clothes::TankTop)
        p.fill(Intersect(shoulders, p.poly({{34, 84}, {41, 84}, {50, 92}, {59, 84}, {66, 84}, {70, 110}, {30, 110}})),
               p.vgrad(84, cloth, 100, Darken(cloth, 0.3f)));
      else
        p.fill(Intersect(shoulders, p.arc(50, 70, 26, 235, 305, 1.2f)), Shadow(skin));  // chest line
      break;
    case Clothes::Tee:
      p.fill(p.grow(shoulders, 0.8f), Darken(cloth, 0.5f));
      p.fill(shoulders, p.vgrad(80, cloth, 100, Darken(cloth, 0.3f)));
      // The neckline is a patch of skin painted over the shirt, not a hole cut in it; the other
      // open collars work the same way.
      p.fill(Intersect(shoulders, p.ellipse(50, 82, 9, 6)), p.vgrad(78, skin, 88, Darken(skin, 0.2f)));
      break;
    case Clothes::Gi:
      p.fill(p.grow(shoulders, 0.8f), Darken(cloth, 0.55f));
      p.fill(shoulders, p.vgrad(80, cloth, 100, Darken(cloth, 0.15f)));
      p.fill(Intersect(shoulders, p.poly({{43, 80}, {57, 80}, {50, 100}})),
             p.vgrad(80, skin, 100, Darken(skin, 0.25f)));
      p.fill(Intersect(shoulders, p.capsule({42, 80}, {56, 104}, 1.0f)), Darken(cloth, 0.35f));
      p.fill(Intersect(shoulders, p.capsule({58, 80}, {50, 96}, 1.0f)), Darken(cloth, 0.35f));
      break;
    case Clothes::Suit:
      p.fill(p.grow(shoulders, 0.8f), Hex(0x05070C));
      p.fill(shoulders, p.vgrad(80, cloth, 100, Darken(cloth, 0.4f)));
      p.fill(Intersect(shoulders, p.poly({{41, 80}, {59, 80}, {54, 104}, {46, 104}})), Hex(0xF4F6FA));
      p.fill(p.poly({{48, 82}, {52, 82}, {53.5f, 86}, {51.5f, 100}, {50, 102}, {48.5f, 100}, {46.5f, 86}}), f.accent);
      p.fill(Intersect(shoulders, p.capsule({40, 80}, {47, 100}, 1.0f)), Hex(0x000000));
      p.fill(Intersect(shoulders, p.capsule({60, 80}, {53, 100}, 1.0f)), Hex(0x000000));
      break;
    case Clothes::Leather:
      p.fill(p.grow(shoulders, 0.8f), Hex(0x000000));
      p.fill(shoulders, p.vgrad(80, Lighten(cloth, 0.2f), 100, cloth));
      p.fill(Intersect(shoulders, p.poly({{42, 80}, {58, 80}, {52, 104}, {48, 104}})),
             p.vgrad(80, skin, 100, Shadow(skin)));
      for (const float x : {30.0f, 36.0f, 64.0f, 70.0f}) p.fill(p.circle(x, 88, 1.3f), Hex(0xD8DEE6));
      break;
  }
  if (f.choker) {
    p.fill(p.rect(42, 72, 16, 4, 1.5f), Hex(0x111111));
    for (const float x : {45.0f, 50.0f, 55.0f}) p.fill(p.circle(x, 74, 1.1f), f.accent);
  }
}

// Paints ears and double chin before the head so that it covers their inner parts, and the skin
// details after it so that they stay visible.
void DrawHead(const Pen& p, const Face& f) {
  const Color skin = f.skin;
  const float rx = HeadRx(f);
  // Ears sit behind the head outline.
  for (const float side : {-1.0f, 1.0f}) {
    // Ear centres sit just inside the head's edge, so about half of each ear is hidden once the
    // head is painted. Here, as in the other loops over `side`, -1 and 1 mirror the feature about
    // the middle.
    const float ex = kHeadX + side * rx * 0.97f;
    p.fill(p.grow(p.ellipse(ex, 53, 4.5f, 6), 0.8f), Shadow(skin));
    p.fill(p.ellipse(ex, 53, 4.5f, 6), skin);
    p.fill(p.ellipse(ex + side * 0.6f, 53, 2, 3.4f), Darken(skin, 0.2f));
    if (f.earrings) p.fill(p.circle(ex, 61, 1.6f), f.accent);
  }
  const Shape head = HeadShape(p, f);
  // This ellipse reaches down to y 80 and the head to y 75, so only a crescent of it remains below
  // the chin.
  if (f.doubleChin) {
    p.fill(p.grow(p.ellipse(50, 73, rx * 0.72f, 7), 0.8f), Shadow(skin));
    p.fill(p.ellipse(50, 73, rx * 0.72f, 7), Darken(skin, 0.08f));
  }
  p.fill(p.grow(head, 0.8f), Shadow(skin));
  // The gradient is centred up and to the left of the face's middle, so the light seems to come
  // from there.
  p.fill(head, p.radial(42, 40, 36, Lighten(skin, 0.18f), Darken(skin, 0.12f)));
  if (f.blush)
    for (const float x : {50 - rx * 0.58f, 50 + rx * 0.58f}) p.fill(p.ellipse(x, 60, 4.5f, 2.6f), Hex(0xFF6A7A, 0.35f));
  if (f.freckles)
    for (const Point s : {Point{37, 57}, Point{40, 59}, Point{35, 60}, Point{63, 57}, Point{60, 59}, Point{65, 60}})
      p.fill(p.circle(s.x, s.y, 0.7f), Darken(skin, 0.35f));
  // Each arc's centre lies 14 units, its own radius, below y, so the tops of the two lines fall
  // exactly at 33 and 36.5.
  if (f.wrinkles)
    for (const float y : {33.0f, 36.5f}) p.fill(p.arc(50, y + 14, 14, 60, 120, 0.8f), Darken(skin, 0.25f));
  // A faint tint of the hair colour from y 58 down. Clipping to the head keeps it off the neck and
  // background.
  if (f.stubble) p.fill(Intersect(head, p.ellipse(50, 80, rx * 1.05f, 22)), WithAlpha(f.hairColor, 0.22f));
}

void DrawEyes(const Pen& p, const Face& f) {
  // Eyes move apart with the face, but only up to width 1.1, or 9.9 units from the middle, so very
  // wide faces do not look wall-eyed. DrawBrows repeats this formula, and the two must match for
  // the brows to stay above the eyes.
  const float spread = 9.0f * std::min(f.width, 1.1f);
  // Glasses replace the eyes completely: the early return skips eye shadow, whites and pupils.
  if (f.eyes == EyeStyle::Shades) {
    for (const float side : {-1.0f, 1.0f}) {
      const Shape lens = p.rect(50 + side * spread - 7, kEyeY - 4, 14, 8, 3);
      p.fill(p.grow(lens, 0.8f), Hex(0x000000));
      p.fill(lens, p.vgrad(kEyeY - 4, Hex(0x3A4460), kEyeY + 4, Hex(0x0A0C14)));
      p.fill(p.capsule({50 + side * spread - 4, kEyeY - 2}, {50 + side * spread - 1, kEyeY - 2}, 0.7f),
             Color{1, 1, 1, 0.6f});
    }
    // The bridge must overlap both lenses to join them. At width 1 it runs from 47 to 53, while
    // the lenses' inner edges are at 48 and 52.
    p.fill(p.capsule({50 - spread + 6, kEyeY - 2.5f}, {50 + spread - 6, kEyeY - 2.5f}, 0.9f), Hex(0x000000));
    return;
  }
  for (const float side : {-1.0f, 1.0f}) {
    const float ex = 50 + side * spread;
    if (f.eyeShadow) p.fill(p.ellipse(ex, kEyeY - 1, 6.5f, 4.5f), Hex(0x7A2AA8, 0.55f));
    if (f.eyes == EyeStyle::Narrow) {
      // Content, squeezed eyes: a dark curved line.
      p.fill(p.arc(ex, kEyeY + 2, 3.6f, 30, 150, 1.3f), Hex(0x1A1010));
      // A narrow eye is just the line, so white, iris and lashes are skipped. Eye shadow has
      // already been painted and still shows.
      continue;
    }
    p.fill(p.grow(p.ellipse(ex, kEyeY, 4.6f, 3.6f), 0.6f), Hex(0x1A1010));
    p.fill(p.ellipse(ex, kEyeY, 4.6f, 3.6f), Hex(0xFFFFFF));
    // The offset is multiplied by `side`, so both irises shift 0.4 towards the nose. Clipping to
    // the eye's ellipse keeps the iris inside the white if either size is changed.
    p.fill(Intersect(p.ellipse(ex, kEyeY, 4.6f, 3.6f), p.circle(ex + side * -0.4f, kEyeY + 0.2f, 2.6f)), f.iris);
    p.fill(p.circle(ex + side * -0.4f, kEyeY + 0.2f, 1.3f), Hex(0x050505));
    // The 0.9 shift is not mirrored: the glint sits to the right of both pupils, as a single light
    // source would put it.
    p.fill(p.circle(ex + side * -0.4f + 0.9f, kEyeY - 0.8f, 0.7f), Hex(0xFFFFFF));
    if (f.eyes == EyeStyle::Lashes) {
      p.fill(p.arc(ex, kEyeY + 1.2f, 5, 20, 160, 1.2f), Hex(0x1A1010));
      p.fill(p.capsule({ex + side * 4.4f, kEyeY - 2.2f}, {ex + side * 6.2f, kEyeY - 3.6f}, 0.6f), Hex(0x1A1010));
    }
  }
}

void DrawBrows(const Pen& p, const Face& f) {
  // Bald and topknot heads take the brow colour from the skin, much darkened; the others use a
  // slightly darkened hair colour.
  const Color col =
      f.hair == HairStyle::Bald || f.hair == HairStyle::Topknot ? Darken(f.skin, 0.65f) : Darken(f.hairColor, 0.25f);
  const float spread = 9.0f * std::min(f.width, 1.1f);
  const float thick = 1.6f * f.browWeight;
  for (const float side : {-1.0f, 1.0f}) {
    // Inner means the end nearer the nose. At width 1 the left brow runs from x 45.5 out to 35.5
    // and the right one from 54.5 to 64.5.
    const float inner = 50 + side * (spread - 4.5f), outer = 50 + side * (spread + 5.5f);
    switch (f.brows) {
      case BrowStyle::Angry:  // inner ends pulled down: a fighter's glare
        p.fill(p.capsule({inner, 46}, {outer, 42}, thick), col);
        break;
      case BrowStyle::Calm:
        p.fill(p.capsule({inner, 44.5f}, {outer, 44}, thick), col);
        break;
      case BrowStyle::Raised:
        p.fill(p.arc(50 + side * spread, 47, 5.5f, 40, 140, thick * 1.6f), col);
        break;
    }
  }
}

void DrawNoseAndMouth(const Pen& p, const Face& f) {
  const Color line = Darken(f.skin, 0.5f);
  p.fill(p.ellipse(50, 58.5f, 3.2f, 2.2f), Darken(f.skin, 0.15f));
  p.fill(p.ellipse(49.2f, 57.8f, 1.2f, 0.8f), Lighten(f.skin, 0.35f));
  // Without lipstick the mouth is outlined in darkened skin, so the cases below can use `lips`
  // either way.
  const Color lips = f.lipstick ? f.lipColor : line;
  const Color inside = Hex(0x5A0A14);
  switch (f.mouth) {
    case MouthStyle::Grin: {
      // Cutting off the ellipse's top leaves a bowl from y 64.5 to 70.5 with a straight upper
      // edge. The teeth are the part of it above 67.2.
      const Shape open = Intersect(p.ellipse(50, kMouthY, 8, 5.5f), p.below(kMouthY - 0.5f));
      p.fill(p.grow(open, 0.7f), lips);
      p.fill(open, inside);
      p.fill(Intersect(open, p.above(kMouthY + 2.2f)), Hex(0xFFFFFF));
      break;
    }
    case MouthStyle::Smile:
      if (f.lipstick) p.fill(Intersect(p.ellipse(50, kMouthY + 0.5f, 6, 2.6f), p.below(kMouthY - 1)), f.lipColor);
      // Angles run counter-clockwise from the right, so 220 to 320 is the bottom of the circle and
      // curves as a smile. The frown uses 40 to 140, the top of a circle centred lower down.
      p.fill(p.arc(50, kMouthY - 4, 6, 220, 320, 1.2f), Darken(lips, 0.2f));
      break;
    case MouthStyle::Frown:
      p.fill(p.arc(50, kMouthY + 5, 6, 40, 140, 1.4f), lips);
      break;
    case MouthStyle::Shout: {
      const Shape open = p.ellipse(50, kMouthY + 1, 5.5f, 4.8f);
      p.fill(p.grow(open, 0.8f), lips);
      p.fill(open, inside);
      // The tongue is an ellipse centred near the lower lip. Clipping it to the opening leaves
      // only a mound at the bottom, as the next line leaves only a strip of teeth at the top.
      p.fill(Intersect(open, p.ellipse(50, kMouthY + 5, 3.5f, 2.5f)), Hex(0xE85A6A));
      p.fill(Intersect(open, p.above(kMouthY - 1.8f)), Hex(0xFFFFFF));
      break;
    }
    case MouthStyle::Smirk:
      if (f.lipstick) p.fill(p.ellipse(51, kMouthY, 5.5f, 2.2f, -8), f.lipColor);
      p.fill(p.capsule({44.5f, kMouthY + 0.8f}, {56.5f, kMouthY - 1.2f}, 0.8f), Darken(lips, 0.2f));
      p.fill(p.capsule({56.5f, kMouthY - 1.2f}, {58, kMouthY - 2.6f}, 0.7f), Darken(lips, 0.2f));
      break;
  }
}

void DrawFacialHair(const Pen& p, const Face& f) {
  const Color hair = f.hairColor;
  if (f.beard) {
    const Shape head = HeadShape(p, f);
    // The beard is the head outline grown by 2.5 units and kept below y 58, so it follows the jaw
    // and stands out from it. It is painted after the mouth, so an ellipse is cut out around
    // kMouthY to let the mouth show through.
    const Shape beard = Subtract(Intersect(p.grow(head, 2.5f), p.below(58)), p.ellipse(50, kMouthY, 7, 3.6f));
    p.fill(p.grow(beard, 0.6f), Darken(hair, 0.4f));
    p.fill(beard, p.vgrad(58, Lighten(hair, 0.12f), 78, hair));
  }
  if (f.mustache) {
    for (const float side : {-1.0f, 1.0f}) {
      // Multiplying the tilt by `side` turns the halves in opposite directions, which makes them
      // mirror images that overlap at the middle.
      const Shape half = p.ellipse(50 + side * 5, 61.5f, 6.5f, 2.4f, side * -14);
      p.fill(p.grow(half, 0.5f), Darken(hair, 0.45f));
      p.fill(half, hair);
    }
  }
}

// The hair over the skull down to an arched hairline: highest (at `line`) mid-forehead and
// six units lower at the temples, as real hairlines run.
Shape HairCap(const Pen& p, const Face& f, float line) {
  const Shape skull = Intersect(p.grow(HeadShape(p, f), 2.5f), p.above(line + 6));
  return Subtract(skull, p.ellipse(50, line + 13, HeadRx(f) * 0.8f, 13));
}

// The dark, slightly larger copy must go first so that only its rim is left as an outline. The
// gradient has fixed ends at y 18 and 50, so different styles are shaded alike.
void FillHair(const Pen& p, const Face& f, const Shape& s) {
  p.fill(p.grow(s, 0.8f), Darken(f.hairColor, 0.55f));
  p.fill(s, p.vgrad(18, Lighten(f.hairColor, 0.25f), 50, f.hairColor));
}

// Spikes fanned around the top of the head between two angles.
Shape SpikeCrown(const Pen& p, int count, float fromDeg, float toDeg, float inner, float outer, float cy) {
  // Even points lie on the inner radius and odd ones on the outer, so `count` spikes need 2 *
  // count + 1 points and both ends finish on the inner radius. The extra point at the centre
  // closes the fan into a solid shape. For the spiky style, 7 spikes from 170 to 10 degrees put
  // the middle tip at (50, 13).
  std::vector<Point> pts;
  for (int i = 0; i <= count * 2; ++i) {
    const float a = (fromDeg + (toDeg - fromDeg) * i / (count * 2.0f)) * kPi / 180;
    const float r = i % 2 == 0 ? inner : outer;
    pts.push_back({50 + r * std::cos(a), cy - r * std::sin(a)});
  }
  pts.push_back({50, cy});
  return p.poly(pts);
}

// Runs after the eyes and brows so that fringes can fall over the forehead. Pieces of one style
// are joined with Union before FillHair, which gives them a single outline instead of dark seams
// where they meet.
void DrawHairFront(const Pen& p, const Face& f) {
  switch (f.hair) {
    case HairStyle::Spiky:
      FillHair(p, f, Union(HairCap(p, f, 37), SpikeCrown(p, 7, 170, 10, 22, 33, 46)));
      break;
    case HairStyle::SideSwept:
      FillHair(p, f,
               Union(HairCap(p, f, 35), p.poly({{27, 44},
                                                {30, 24},
                                                {44, 16},
                                                {62, 15},
                                                {76, 26},
                                                {74, 40},
                                                {64, 33},
                                                {56, 40},
                                                {50, 32},
                                                {40, 42}})));
      break;
    case HairStyle::Long:
      // The two capsules are locks falling in front of the ears; the mass behind the neck comes
      // from DrawHairBack.
      FillHair(
          p, f,
          Union(HairCap(p, f, 34), Union(p.capsule({30, 40}, {28, 74}, 5.5f), p.capsule({70, 40}, {72, 74}, 5.5f))));
      p.fill(p.poly({{34, 38}, {50, 27}, {60, 41}, {54, 30}}), Darken(f.hairColor, 0.2f));  // the parting
      break;
    case HairStyle::Ponytail:
      // The tail itself was painted in DrawHairBack. The tie sits at the tail's upper end, near
      // (72, 32), so the two positions must move together.
      FillHair(p, f, HairCap(p, f, 35));
      p.fill(p.rect(69, 27, 7, 5, 2), f.accent);  // hair tie
      break;
    case HairStyle::Bob:
      // A flat fringe cut at y 42, plus side panels down to y 68 that cover the ears.
      FillHair(p, f,
               Union(Intersect(p.ellipse(50, 46, 27, 26), p.above(42)),
                     Union(p.rect(22, 38, 9, 30, 4), p.rect(69, 38, 9, 30, 4))));
      break;
    case HairStyle::Bald:
      p.fill(p.ellipse(43, 31, 7, 3.5f, -20), Color{1, 1, 1, 0.35f});  // shine on the scalp
      break;
    case HairStyle::Mohawk: {
      // A darker strip 12 units wide across the cap, painted without an outline, serves as the
      // base from which the crest rises.
      p.fill(Intersect(HairCap(p, f, 40), p.rect(44, 0, 12, 60, 0)), Darken(f.hairColor, 0.3f));
      FillHair(p, f,
               p.poly({{45, 32},
                       {42, 20},
                       {47, 22},
                       {45, 8},
                       {50, 13},
                       {53, 2},
                       {55, 14},
                       {60, 10},
                       {57, 22},
                       {61, 22},
                       {55, 32}}));
      break;
    }
    case HairStyle::Buzz:
      // Filled directly rather than through FillHair: with no outline and slight transparency, it
      // reads as cropped hair close to the skin.
      p.fill(HairCap(p, f, 34), WithAlpha(f.hairColor, 0.9f));
      break;
    case HairStyle::Slick:
      // Combed back with a little volume over the forehead and a side parting.
      FillHair(p, f, Union(HairCap(p, f, 35), p.ellipse(47, 27, 19, 8, -6)));
      p.fill(p.capsule({38, 24}, {40, 33}, 0.6f), Darken(f.hairColor, 0.6f));
      p.fill(p.arc(50, 42, 18, 95, 135, 1.6f), Color{1, 1, 1, 0.35f});  // the oiled gloss
      break;
    case HairStyle::Topknot:
      p.fill(p.ellipse(44, 31, 6, 3, -20), Color{1, 1, 1, 0.3f});
      FillHair(p, f, Union(p.circle(50, 20, 6.5f), p.rect(47, 22, 6, 6, 2)));
      p.fill(p.rect(45.5f, 25, 9, 2.6f, 1.2f), f.accent);
      break;
    case HairStyle::PunkSpikes:
      // Only the cap and short fringe are added here; the tall spikes are already behind the head
      // from DrawHairBack.
      FillHair(
          p, f,
          Union(HairCap(p, f, 35), p.poly({{28, 42}, {36, 28}, {44, 38}, {50, 26}, {58, 36}, {66, 26}, {72, 42}})));
      break;
  }
}

void DrawHeadband(const Pen& p, const Face& f) {
  const Color band = f.headbandColor;
  // A strip of the head outline between y 34 and 40. It is grown by 2.8 units where the hair cap
  // uses 2.5, so the band appears to lie over the hair.
  const Shape strip = Intersect(p.grow(HeadShape(p, f), 2.8f), Intersect(p.below(34), p.above(40)));
  p.fill(p.grow(strip, 0.6f), Darken(band, 0.55f));
  p.fill(strip, p.vgrad(34, Lighten(band, 0.2f), 40, Darken(band, 0.15f)));
  // Knot tails flying out to the right.
  const float x = 50 + HeadRx(f) + 1;
  // Both tails begin 2 units back from x so that they join the band. At width 1, x is 72 and the
  // tails reach as far as 85.
  for (const auto& tail : {std::vector<Point>{{x - 2, 35}, {x + 13, 29}, {x + 11, 34}, {x - 1, 39}},
                           std::vector<Point>{{x - 2, 37}, {x + 12, 44}, {x + 8, 47}, {x - 2, 40}}}) {
    p.fill(p.grow(p.poly(tail), 0.6f), Darken(band, 0.55f));
    p.fill(p.poly(tail), band);
  }
}

// Placed at fixed coordinates on the cheek at the viewer's right; it does not move with the face's
// width.
void DrawScar(const Pen& p) {
  const Color scar = Hex(0xC0606A);
  p.fill(p.capsule({60, 55}, {67, 64}, 0.9f), scar);
  for (int i = 0; i < 3; ++i) {
    // Stitches sit at a quarter, half and three quarters of the cut. For the middle one t is 0.5,
    // which gives the centre (63.5, 59.5).
    const float t = 0.25f + 0.25f * i;
    const Point c{60 + 7 * t, 55 + 9 * t};
    p.fill(p.capsule({c.x - 2, c.y + 1.2f}, {c.x + 2, c.y - 1.2f}, 0.5f), scar);
  }
}

// The order is what makes the layers work: hair front over brows, headband over hair, and the scar
// last so that nothing covers it. A new feature belongs after whatever it should overlap.
void DrawFace(const Pen& p, const Face& f) {
  DrawBackground(p, f);
  DrawHairBack(p, f);
  DrawBody(p, f);
  DrawHead(p, f);
  DrawEyes(p, f);
  DrawBrows(p, f);
  DrawNoseAndMouth(p, f);
  DrawFacialHair(p, f);
  DrawHairFront(p, f);
  if (f.headband) DrawHeadband(p, f);
  if (f.scar) DrawScar(p);
}

// The frame: a rounded square for the big picture, a ringed circle for the badges. Bosses
// are framed in gold, everyone else in white.
void Frame(Canvas& c, const Face& face, PortraitForm form) {
  // The width alone sets the scale, so the canvas must be square.
  const float s = static_cast<float>(c.Width());
  const Color ring = face.boss ? Hex(0xFFC61A) : Hex(0xFFFFFF);
  if (form == PortraitForm::Big) {
    const Shape outer = RoundRect(0, 0, s, s, s * 0.12f);
    // In both branches the clip comes before the ring is painted, because clipping afterwards
    // would trim the border too.
    c.ClipTo(outer);
    c.Fill(Outline(RoundRect(s * 0.02f, s * 0.02f, s * 0.96f, s * 0.96f, s * 0.1f), s * 0.035f), ring);
    c.Fill(Outline(RoundRect(0.5f, 0.5f, s - 1, s - 1, s * 0.12f), 2.0f), Hex(0x10141E));
  } else {
    // The clip radius lies between the ring at 0.45 and the dark rim at 0.48, so the border
    // straddles the cut edge of the picture. At 128 pixels these radii are about 60.2, 57.6 and
    // 61.4.
    c.ClipTo(Circle(s / 2, s / 2, s * 0.47f));
    c.Fill(Outline(Circle(s / 2, s / 2, s * 0.45f), s * 0.05f), ring);
    c.Fill(Outline(Circle(s / 2, s / 2, s * 0.48f), s * 0.02f), Hex(0x10141E));
  }
}

}  // namespace

int PortraitSize(PortraitForm form) {
  switch (form) {
    case PortraitForm::Big:
      return 320;
    case PortraitForm::Medium:
      return 160;
    case PortraitForm::Small:
      return 128;
    case PortraitForm::Gray:
      return 160;
  }
  // Reached only for a value outside the enum. The switch has no default, which lets compilers
  // warn when a new form is left out.
  return 160;
}

const char* PortraitSuffix(PortraitForm form) {
  switch (form) {
    case PortraitForm::Big:
      return "big";
    case PortraitForm::Medium:
      return "medium";
    case PortraitForm::Small:
      return "small";
    case PortraitForm::Gray:
      return "gray";
  }
  return "";
}

// The grey form is an ordinary portrait at the medium size. Desaturating comes after Frame so that
// the ring, gold or white, is greyed along with the face.
Canvas DrawPortrait(const Face& face, PortraitForm form) {
  const int size = PortraitSize(form);
  Canvas c(size, size);
  DrawFace(Pen{c, size / 100.0f}, face);
  Frame(c, face, form);
  // Defeated opponents in the history are shown grey and dimmed.
  if (form == PortraitForm::Gray) c.Desaturate(1.0f, 0.6f);
  return c;
}

// Works without a Face: a flat silhouette close to the normal head and shoulders, with the badge
// border's measurements repeated from Frame. Changes to the round border there must be made here
// as well for the badges to match.
Canvas DrawUnknownPortrait(int size) {
  Canvas c(size, size);
  const Pen p{c, size / 100.0f};
  p.fill(p.rect(0, 0, 100, 100, 0), p.radial(50, 40, 70, Hex(0x8A929E), Hex(0x4A505A)));
  const Color shade = Hex(0x33373E);
  p.fill(p.ellipse(50, 108, 42, 27), shade);
  p.fill(p.rect(42, 64, 16, 24, 4), shade);
  p.fill(p.ellipse(50, 48, 21, 25), shade);
  // The question mark: a hook, a stem and a dot.
  const Color mark = Hex(0xE6EAF0);
  // The hook's lower end, at -70 degrees, falls at (52.9, 47), exactly where the stem starts, and
  // its thickness of 5 matches the stem's radius of 2.5. Moving or resizing the arc means
  // recomputing that point.
  p.fill(p.arc(50, 39, 8.5f, -70, 170, 5), mark);
  p.fill(p.capsule({52.9f, 47}, {50, 53}, 2.5f), mark);
  p.fill(p.circle(50, 62, 3.2f), mark);
  c.ClipTo(Circle(size / 2.0f, size / 2.0f, size * 0.47f));
  c.Fill(Outline(Circle(size / 2.0f, size / 2.0f, size * 0.45f), size * 0.05f), Hex(0xA8AEB8));
  c.Fill(Outline(Circle(size / 2.0f, size / 2.0f, size * 0.48f), size * 0.02f), Hex(0x10141E));
  return c;
}

}  // namespace assetgen
