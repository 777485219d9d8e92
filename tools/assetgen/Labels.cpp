/*
 * Builds sprites whose message is a word. The drawers share one pattern: make a canvas of the
 * requested size, paint any backing art from back to front, set up a TextStyle, then fit the label
 * on top as the last step. Nothing is kept between calls apart from the caller's TextRenderer.
 * Measurements are mostly fractions of the height, so a sprite keeps its look at another size,
 * while a few rims and margins are fixed in pixels.
 */
#include "Labels.h"

#include <algorithm>
#include <cmath>

#include "TextArt.h"

namespace assetgen {

// The plate is drawn first because the face rectangle it returns, not the canvas size, sets the
// padding, badge and text size. For a face 100 high, the text box is inset 25 at the sides and 14
// at top and bottom, and the size passed for the label is 62.
Canvas DrawButton(TextRenderer& text, std::string_view label, const Palette& palette, int width, int height,
                  bool videoBadge) {
  Canvas c(width, height);
  const Rect face = DrawButtonPlate(c, Rect{2, 2, width - 2.0f, height - 2.0f}, palette);
  const float faceH = face.y1 - face.y0;
  const float pad = faceH * 0.14f;
  Rect box{face.x0 + faceH * 0.25f, face.y0 + pad, face.x1 - faceH * 0.25f, face.y1 - pad};
  if (videoBadge) {
    const float badge = faceH * 0.62f;
    const float bx = face.x0 + faceH * 0.3f + badge / 2;
    DrawVideoBadge(c, bx, (face.y0 + face.y1) / 2, badge, palette.base);
    // Only the left edge moves, so the label gives up width to the badge. With a face 100 high,
    // the badge covers 30 to 92 from the face's left edge and the text box starts at 102 instead
    // of 25.
    box.x0 = bx + badge / 2 + faceH * 0.1f;
  }
  TextStyle style;
  style.top = Hex(0xFFFFFF);
  style.bottom = Lighten(palette.light, 0.55f);
  style.outline = palette.outline;
  style.outlineRatio = 0.09f;
  DrawTextFitted(c, text, label, box, style, static_cast<int>(faceH * 0.62f));
  return c;
}

Canvas DrawTitle(TextRenderer& text, std::string_view label, bool victory, int width, int height) {
  Canvas c(width, height);
  const Palette ribbon = victory ? palettes::kRed : palettes::kGrey;
  // The ribbon starts 22% down, which leaves headroom for the stars. The label is later placed
  // from the returned band, so a change to the ribbon's shape carries over to the text.
  const Rect band = DrawRibbon(c, Rect{4, height * 0.22f, width - 4.0f, height - 4.0f}, ribbon);
  if (victory) {
    // Three stars riding on the ribbon: the win reads at a glance even before the words.
    for (int i = -1; i <= 1; ++i) {
      // At height 100 the middle star has radius 20 at y 16, and its neighbours radius 14 at y 22,
      // 42 pixels to either side. The spacing follows the height, so a wider title does not spread
      // the stars.
      const float size = i == 0 ? height * 0.2f : height * 0.14f;
      const float cx = width / 2.0f + i * height * 0.42f;
      const float cy = height * (i == 0 ? 0.16f : 0.22f);
      c.Fill(Inflate(Polygon(StarPoints(cx, cy, size, size * 0.45f, 5)), 3), Hex(0x6B2A00));
      c.Fill(Polygon(StarPoints(cx, cy, size, size * 0.45f, 5)),
             VerticalGradient(cy - size, Hex(0xFFF6A0), cy + size, Hex(0xFFB000)));
    }
  }
  TextStyle style;
  style.top = victory ? Hex(0xFFF8B0) : Hex(0xF2F5FA);
  style.bottom = victory ? Hex(0xFFB300) : Hex(0x9AA8BC);
  style.outline = victory ? Hex(0x5A0A00) : Hex(0x1E2633);
  style.outlineRatio = 0.1f;
  const float bandH = band.y1 - band.y0;
  // The box reaches further above the band than below it, which lifts the label slightly. For a
  // band 100 high it runs from -12 to 104, so its middle is at 46 rather than 50.
  DrawTextFitted(c, text, label,
                 Rect{band.x0 + bandH * 0.2f, band.y0 - bandH * 0.12f, band.x1 - bandH * 0.2f, band.y1 + bandH * 0.04f},
                 style, static_cast<int>(bandH * 0.95f));
  return c;
}

Canvas DrawGrade(TextRenderer& text, std::string_view label, Grade grade, int width, int height) {
  Canvas c(width, height);
  const Point centre{width / 2.0f, height / 2.0f};
  TextStyle style;
  style.outlineRatio = 0.11f;
  // Each case must set the three colours itself, because there is no default branch; a new grade
  // without a case would keep whatever TextStyle starts with. Sparkles and glow are painted here
  // so that they end up behind the label.
  switch (grade) {
    case Grade::Ordinary:
      style.top = Hex(0xEAF7FF);
      style.bottom = Hex(0x6EC0FF);
      style.outline = Hex(0x0E3A6E);
      break;
    case Grade::Excellent:
      style.top = Hex(0xFFF9B0);
      style.bottom = Hex(0xFFB400);
      style.outline = Hex(0x6E3A00);
      for (const Point p : {Point{width * 0.1f, height * 0.25f}, Point{width * 0.9f, height * 0.7f}})
        c.Fill(Polygon(StarPoints(p.x, p.y, height * 0.13f, height * 0.04f, 4)), Hex(0xFFF2A0));
      break;
    case Grade::Perfect:
      style.top = Hex(0xFFF6A0);
      style.bottom = Hex(0xFF4A1E);
      style.outline = Hex(0x5E0A00);
      // A warm glow that fades to nothing at the picture's edge, plus a ring of rays.
      c.Fill(Ellipse(centre.x, centre.y, width * 0.5f, height * 0.5f), [=](float x, float y) {
        // Dividing each offset by its own half-axis gives 0 at the centre and 1 on the ellipse's
        // edge, whatever the aspect ratio. A point a quarter of the width to the right of the
        // centre gives 0.5, halfway between the two colours.
        const float d = std::hypot((x - centre.x) / (width * 0.5f), (y - centre.y) / (height * 0.5f));
        return Lerp(Hex(0xFFE040, 0.75f), Hex(0xFF8000, 0), d);
      });
      DrawRays(c, centre, height * 0.5f, 12, Hex(0xFFF6C0, 0.5f), 0.35f);
      for (const Point p : {Point{width * 0.08f, height * 0.22f}, Point{width * 0.93f, height * 0.3f},
                            Point{width * 0.85f, height * 0.82f}})
        c.Fill(Polygon(StarPoints(p.x, p.y, height * 0.14f, height * 0.04f, 4)), Hex(0xFFFFFF));
      break;
  }
  DrawTextFitted(c, text, label, Rect{width * 0.08f, height * 0.08f, width * 0.92f, height * 0.92f}, style,
                 static_cast<int>(height * 0.8f));
  return c;
}

Canvas DrawHint(TextRenderer& text, std::string_view label, int width, int height) {
  Canvas c(width, height);
  TextStyle style;
  style.top = Hex(0xFFFFFF);
  style.bottom = Hex(0xFFE98A);
  style.outline = Hex(0x1A1A1A);
  style.outlineRatio = 0.1f;
  DrawTextFitted(c, text, label, Rect{6, 6, width - 6.0f, height - 6.0f}, style, static_cast<int>(height * 0.75f));
  return c;
}

Canvas DrawNotice(TextRenderer& text, std::string_view label, int width, int height) {
  Canvas c(width, height);
  const float r = height * 0.16f;
  c.Fill(RoundRect(0, 0, width, height, r), Color{0.03f, 0.05f, 0.1f, 0.88f});
  // The frame is inset by 3 pixels and its corner radius is cut by the same 3, so its corners stay
  // concentric with the card's.
  c.Fill(Outline(RoundRect(3, 3, width - 6.0f, height - 6.0f, r - 3), 3), Hex(0xFFC61A));

  // A little screen with a play sign, struck through: no advert to show.
  const float s = height * 0.46f, cx = height * 0.52f, cy = height / 2.0f;
  // The pictogram is laid out from the height alone. At height 100, s is 46 and cx is 52, so the
  // screen spans about 24 to 80, clear of the text box that begins at 100.
  c.Fill(RoundRect(cx - s * 0.6f, cy - s * 0.42f, s * 1.2f, s * 0.84f, s * 0.12f), Hex(0xDDE6F0));
  c.Fill(RoundRect(cx - s * 0.5f, cy - s * 0.32f, s, s * 0.64f, s * 0.08f), Hex(0x34404E));
  c.Fill(Polygon({{cx - s * 0.12f, cy - s * 0.18f}, {cx + s * 0.2f, cy}, {cx - s * 0.12f, cy + s * 0.18f}}),
         Hex(0xDDE6F0));
  // Drawn after the screen and play sign so that it crosses both, and slightly longer than the
  // screen's diagonal so that its ends stick out.
  c.Fill(Capsule({cx - s * 0.62f, cy + s * 0.55f}, {cx + s * 0.62f, cy - s * 0.55f}, s * 0.07f), Hex(0xFF4A3A));

  TextStyle style;
  style.top = Hex(0xFFFFFF);
  style.bottom = Hex(0xD6E2F0);
  style.outline = Hex(0x000000);
  style.outlineRatio = 0.06f;
  // The text starts one full height from the left, past the pictogram, so the card must be wider
  // than 1.14 times its height to leave any room for the message.
  DrawTextFitted(c, text, label, Rect{height * 1.0f, height * 0.14f, width - height * 0.14f, height * 0.86f}, style,
                 static_cast<int>(height * 0.26f));
  return c;
}

Canvas DrawVersus(TextRenderer& text, std::string_view label, int width, int height) {
  Canvas c(width, height);
  const Point centre{width / 2.0f, height / 2.0f};
  // A jagged flash behind the letters.
  c.Fill(Inflate(Polygon(StarPoints(centre.x, centre.y, height * 0.5f, height * 0.3f, 9, 8)), 2), Hex(0x5E0A00));
  // Uses the same point count and final argument as the dark star beneath, so the spikes line up
  // and the darker one shows as a rim. Both are sized by height, so the flash stays round on a
  // wide canvas while the text box follows the width.
  c.Fill(Polygon(StarPoints(centre.x, centre.y, height * 0.48f, height * 0.29f, 9, 8)),
         RadialGradient(centre, height * 0.5f, Hex(0xFFF07A), Hex(0xFF5A1E)));
  TextStyle style;
  style.top = Hex(0xFFFFFF);
  style.bottom = Hex(0xFFD34A);
  style.outline = Hex(0x3A0000);
  style.outlineRatio = 0.12f;
  DrawTextFitted(c, text, label, Rect{width * 0.12f, height * 0.18f, width * 0.88f, height * 0.82f}, style,
                 static_cast<int>(height * 0.7f));
  return c;
}

}  // namespace assetgen
