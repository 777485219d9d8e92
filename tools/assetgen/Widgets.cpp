/*
 * Paints shared interface pieces by stacking filled shapes from back to front, so the order of the
 * fills decides what stays visible. Sizes are mostly shares of the given area, which lets one
 * routine serve many sprite sizes. The plate and ribbon return the inner rectangle left for
 * content, while the star routine only computes points and paints nothing.
 */
#include "Widgets.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace assetgen {
namespace {
constexpr float kPi = std::numbers::pi_v<float>;
}

Rect DrawButtonPlate(Canvas& canvas, Rect area, const Palette& p) {
  const float w = area.x1 - area.x0, h = area.y1 - area.y0;
  const float drop = std::round(h * 0.07f);  // shadow under the button
  // The floor of 3 keeps the border visible on low buttons: a height of 40 would otherwise give 2.
  const float border = std::max(3.0f, std::round(h * 0.05f));
  const float lip = std::round(h * 0.09f);  // the darker "side" that makes it look raised
  const float radius = h * 0.3f;
  // The body gives up `drop` so that the shifted shadow still ends at the area's bottom edge. A
  // height of 100 gives drop 7, border 5 and lip 9, hence a body of 93 and a face of 74.
  const float bodyH = h - drop;

  canvas.Fill(RoundRect(area.x0, area.y0 + drop, w, bodyH, radius), Color{0, 0, 0, 0.35f});
  canvas.Fill(RoundRect(area.x0, area.y0, w, bodyH, radius), p.outline);
  const float ix = area.x0 + border, iy = area.y0 + border;
  const float iw = w - 2 * border, ih = bodyH - 2 * border;
  // Dark fills the whole interior; the shorter face then covers all but the lowest `lip`, which
  // remains as the raised side.
  canvas.Fill(RoundRect(ix, iy, iw, ih, radius - border), p.dark);
  const float faceH = ih - lip;
  Shape face = RoundRect(ix, iy, iw, faceH, radius - border);
  canvas.Fill(face, VerticalGradient(iy, p.light, iy + faceH, p.base));

  // Gloss: a soft white lens over the upper half of the face.
  Shape gloss = Intersect(face, Ellipse(ix + iw / 2, iy + faceH * 0.12f, iw * 0.52f, faceH * 0.42f));
  // The ellipse starts 0.30 of the face height above the face, so the intersection is what keeps
  // the gloss off the border.
  canvas.Fill(gloss, VerticalGradient(iy, Color{1, 1, 1, 0.45f}, iy + faceH * 0.5f, Color{1, 1, 1, 0.05f}));
  return Rect{ix, iy, ix + iw, iy + faceH};
}

void DrawVideoBadge(Canvas& canvas, float cx, float cy, float size, Color triangle) {
  const float half = size / 2;
  canvas.Fill(RoundRect(cx - half, cy - half + size * 0.05f, size, size, size * 0.26f), Color{0, 0, 0, 0.3f});
  canvas.Fill(RoundRect(cx - half, cy - half, size, size, size * 0.26f), Hex(0xFFFFFF));
  // The corners average to just left of `cx`, so the triangle looks centred although its tip
  // reaches further right than its base reaches left.
  canvas.Fill(Inflate(Polygon({{cx - size * 0.16f, cy - size * 0.24f},
                               {cx + size * 0.26f, cy},
                               {cx - size * 0.16f, cy + size * 0.24f}}),
                      size * 0.04f),
              triangle);
}

Rect DrawRibbon(Canvas& canvas, Rect area, const Palette& p) {
  const float w = area.x1 - area.x0, h = area.y1 - area.y0;
  const float tail = w * 0.12f;  // width of each swallow-tail end
  const float bandTop = area.y0 + h * 0.08f, bandBot = area.y1 - h * 0.2f;
  const float tailTop = area.y0 + h * 0.3f, tailBot = area.y1;
  const float notch = tail * 0.45f;

  // Tails sit behind the band and a little lower, as if folded back.
  for (int side : {0, 1}) {
    const float outer = side == 0 ? area.x0 : area.x1;
    // The tail runs 0.6 of its width beneath the band so no gap shows at the join. With a width of
    // 200, the band starts at 24 and the left tail ends at 38.4.
    const float inner = side == 0 ? area.x0 + tail * 1.6f : area.x1 - tail * 1.6f;
    // Points inward on either side, so the notch cuts into the tail.
    const float dir = side == 0 ? 1.0f : -1.0f;
    const std::vector<Point> tailPts{{inner, tailTop},
                                     {outer, tailTop},
                                     {outer + dir * notch, (tailTop + tailBot) / 2},
                                     {outer, tailBot},
                                     {inner, tailBot}};
    // The outline is a fixed 3 units outside the tail, so it extends past `area`; leave a margin
    // around it.
    canvas.Fill(Inflate(Polygon(tailPts), 3), p.outline);
    canvas.Fill(Polygon(tailPts), VerticalGradient(tailTop, p.base, tailBot, p.dark));
  }
  Shape band = RoundRect(area.x0 + tail, bandTop, w - 2 * tail, bandBot - bandTop, h * 0.08f);
  canvas.Fill(Inflate(band, 4), p.outline);
  canvas.Fill(band, VerticalGradient(bandTop, p.light, bandBot, p.base));
  canvas.Fill(Intersect(band, RoundRect(area.x0 + tail, bandTop, w - 2 * tail, (bandBot - bandTop) * 0.4f, h * 0.08f)),
              Color{1, 1, 1, 0.18f});
  return Rect{area.x0 + tail, bandTop, area.x1 - tail, bandBot};
}

// Alternates outer and inner radii, giving twice `points` vertices. Five points step by 36
// degrees, from -90 (up, since y grows downward) to -54; positive rotation turns clockwise.
std::vector<Point> StarPoints(float cx, float cy, float outer, float inner, int points, float rotationDeg) {
  std::vector<Point> out;
  for (int i = 0; i < points * 2; ++i) {
    const float r = i % 2 == 0 ? outer : inner;
    const float a = -kPi / 2 + rotationDeg * kPi / 180 + i * kPi / points;
    out.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return out;
}

// Each wedge takes `widthShare` of its step: 12 rays at 0.5 are 15 degrees wide with 15 degree
// gaps. The first is centred on the rightward direction, and the colour fades out towards
// `radius`.
void DrawRays(Canvas& canvas, Point c, float radius, int count, Color color, float widthShare) {
  const float step = 2 * kPi / count;
  for (int i = 0; i < count; ++i) {
    const float a = i * step;
    const float a0 = a - step * widthShare / 2, a1 = a + step * widthShare / 2;
    canvas.Fill(Polygon({c,
                         {c.x + radius * std::cos(a0), c.y + radius * std::sin(a0)},
                         {c.x + radius * std::cos(a1), c.y + radius * std::sin(a1)}}),
                RadialGradient(c, radius, color, WithAlpha(color, 0)));
  }
}

}  // namespace assetgen
