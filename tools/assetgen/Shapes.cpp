/*
 * Each primitive pairs a bounding box with a lambda that captures its parameters by value and
 * computes the distance when called. The combining and transforming functions take shapes by
 * value, move the operands' distance functions into a new lambda and derive a new box. A composed
 * shape is therefore a nested chain of calls, run from the outermost operation inwards for each
 * sampled point. The box must still enclose the shape after every operation, because the distance
 * function never consults it.
 */
#include "Shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace assetgen {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

float Length(float x, float y) { return std::sqrt(x * x + y * y); }

Rect Grow(Rect r, float by) { return Rect{r.x0 - by, r.y0 - by, r.x1 + by, r.y1 + by}; }

Rect UnionRect(Rect a, Rect b) {
  return Rect{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Boxes that don't overlap give an inverted result, with x0 > x1 or y0 > y1, which stands for an
// empty area.
Rect IntersectRect(Rect a, Rect b) {
  return Rect{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

}  // namespace

Shape Circle(float cx, float cy, float r) {
  return Shape{Rect{cx - r, cy - r, cx + r, cy + r}, [=](float x, float y) { return Length(x - cx, y - cy) - r; }};
}

// Both radii must be non-zero because they are divisors. The box uses the larger radius on both
// axes, so it holds at any angle.
Shape Ellipse(float cx, float cy, float rx, float ry, float degrees) {
  const float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
  const float reach = std::max(rx, ry);
  return Shape{Rect{cx - reach, cy - reach, cx + reach, cy + reach}, [=](float x, float y) {
                 // Work in the ellipse's own frame, then use the usual first-order
                 // distance estimate, which is exact on the edge where it matters.
                 const float dx = x - cx, dy = y - cy;
                 const float px = dx * c + dy * s, py = -dx * s + dy * c;
                 // k0 is 1 on the edge and k1 scales the result back to pixels. With rx 4, ry 2
                 // and a point 8 along the long axis, k0 = 2 and k1 = 0.5, giving 2 * 1 / 0.5 = 4.
                 const float k0 = Length(px / rx, py / ry);
                 const float k1 = Length(px / (rx * rx), py / (ry * ry));
                 // At the centre both lengths are 0 and the quotient would be 0 / 0, so the depth
                 // there is given directly.
                 if (k1 < 1e-6f) return -std::min(rx, ry);
                 return k0 * (k0 - 1.0f) / k1;
               }};
}

Shape RoundRect(float x, float y, float w, float h, float radius) {
  // Capping the radius at half the shorter side keeps hx and hy from going negative; a larger
  // request gives fully round ends.
  radius = std::min({radius, w / 2, h / 2});
  const float cx = x + w / 2, cy = y + h / 2;
  const float hx = w / 2 - radius, hy = h / 2 - radius;
  return Shape{Rect{x, y, x + w, y + h}, [=](float px, float py) {
                 // Distances are taken to an inner box shrunk by the radius. For w 10, h 6, radius
                 // 2, a point 7 right of the centre has qx = 4, qy = -1, so the result is 4 - 2 =
                 // 2. At the centre it is -1 - 2 = -3.
                 const float qx = std::abs(px - cx) - hx, qy = std::abs(py - cy) - hy;
                 const float outside = Length(std::max(qx, 0.0f), std::max(qy, 0.0f));
                 const float inside = std::min(std::max(qx, qy), 0.0f);
                 return outside + inside - radius;
               }};
}

// Needs at least one point, since v[0] seeds both the box and the distance.
Shape Polygon(std::vector<Point> v) {
  Rect b{v[0].x, v[0].y, v[0].x, v[0].y};
  for (const Point& p : v) b = UnionRect(b, Rect{p.x, p.y, p.x, p.y});
  return Shape{b, [v = std::move(v)](float px, float py) {
                 // Distance to the nearest edge; the sign flips once for every edge that
                 // a horizontal ray from the point crosses (even-odd inside test).
                 float d2 = (px - v[0].x) * (px - v[0].x) + (py - v[0].y) * (py - v[0].y);
                 float sign = 1.0f;
                 // j trails i and starts at the last point, so the closing edge is included.
                 for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
                   const float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
                   const float wx = px - v[i].x, wy = py - v[i].y;
                   const float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
                   const float bx = wx - ex * t, by = wy - ey * t;
                   d2 = std::min(d2, bx * bx + by * by);
                   // The y test includes one end of an edge and excludes the other, so a ray
                   // through a shared vertex isn't counted twice and horizontal edges never flip
                   // the sign. c3 tells which side of the edge the point is on.
                   const bool c1 = py >= v[i].y, c2 = py<v[j].y, c3 = ex * wy> ey * wx;
                   if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
                 }
                 return sign * std::sqrt(d2);
               }};
}

Shape Capsule(Point a, Point b, float radius) {
  const Rect bounds{std::min(a.x, b.x) - radius, std::min(a.y, b.y) - radius, std::max(a.x, b.x) + radius,
                    std::max(a.y, b.y) + radius};
  return Shape{bounds, [=](float px, float py) {
                 const float ex = b.x - a.x, ey = b.y - a.y;
                 const float len2 = ex * ex + ey * ey;
                 // When a and b coincide, t stays 0 and the capsule becomes a circle.
                 const float t = len2 > 0 ? std::clamp(((px - a.x) * ex + (py - a.y) * ey) / len2, 0.0f, 1.0f) : 0.0f;
                 return Length(px - a.x - ex * t, py - a.y - ey * t) - radius;
               }};
}

Shape Arc(float cx, float cy, float r, float fromDeg, float toDeg, float thickness) {
  const float half = thickness / 2;
  const float a0 = fromDeg * kDegToRad, a1 = toDeg * kDegToRad;
  const Point p0{cx + r * std::cos(a0), cy - r * std::sin(a0)};
  const Point p1{cx + r * std::cos(a1), cy - r * std::sin(a1)};
  return Shape{Rect{cx - r - half, cy - r - half, cx + r + half, cy + r + half}, [=](float px, float py) {
                 // y is negated because it grows downwards here. atan2 stops at 180 degrees, so
                 // the loop lifts smaller angles past the start: for an arc from 200 to 340,
                 // straight down is -90 and becomes 270. Angles are only raised, so fromDeg must
                 // be at least -180 and not above toDeg.
                 float angle = std::atan2(-(py - cy), px - cx);
                 while (angle < a0) angle += 2 * std::numbers::pi_v<float>;
                 if (angle <= a1) return std::abs(Length(px - cx, py - cy) - r) - half;
                 // Outside the sweep: distance to the nearer round end cap.
                 return std::min(Length(px - p0.x, py - p0.y), Length(px - p1.x, py - p1.y)) - half;
               }};
}

Shape Union(Shape a, Shape b) {
  return Shape{UnionRect(a.bounds, b.bounds), [da = std::move(a.distance), db = std::move(b.distance)](
                                                  float x, float y) { return std::min(da(x, y), db(x, y)); }};
}

// Outside a corner, max understates the distance: 3 and 4 give 4 where the true value is 5. A
// later Inflate or Outline therefore keeps such corners pointed.
Shape Intersect(Shape a, Shape b) {
  return Shape{IntersectRect(a.bounds, b.bounds), [da = std::move(a.distance), db = std::move(b.distance)](
                                                      float x, float y) { return std::max(da(x, y), db(x, y)); }};
}

// Negating b swaps its inside and outside, so this is a intersected with everything but b. Operand
// order matters, and a's box still fits because cutting adds nothing.
Shape Subtract(Shape a, Shape b) {
  return Shape{a.bounds, [da = std::move(a.distance), db = std::move(b.distance)](float x, float y) {
                 return std::max(da(x, y), -db(x, y));
               }};
}

// A negative amount leaves the box as it was, larger than needed but still enclosing.
Shape Inflate(Shape s, float by) {
  return Shape{Grow(s.bounds, std::max(by, 0.0f)),
               [d = std::move(s.distance), by](float x, float y) { return d(x, y) - by; }};
}

// With width 4, a point 1 inside the old edge gives 1 - 2 = -1, within the band, while one 5
// inside gives 3, so the interior becomes hollow.
Shape Outline(Shape s, float width) {
  return Shape{Grow(s.bounds, width / 2),
               [d = std::move(s.distance), width](float x, float y) { return std::abs(d(x, y)) - width / 2; }};
}

// Positive degrees turn clockwise on screen, the opposite sense to Arc's angles.
Shape Rotate(Shape s, float cx, float cy, float degrees) {
  const float c = std::cos(degrees * kDegToRad), sn = std::sin(degrees * kDegToRad);
  // Bounds: the box around the four rotated corners of the old box.
  Rect b{1e9f, 1e9f, -1e9f, -1e9f};
  for (const Point corner : {Point{s.bounds.x0, s.bounds.y0}, Point{s.bounds.x1, s.bounds.y0},
                             Point{s.bounds.x0, s.bounds.y1}, Point{s.bounds.x1, s.bounds.y1}}) {
    const float dx = corner.x - cx, dy = corner.y - cy;
    const float x = cx + dx * c - dy * sn, y = cy + dx * sn + dy * c;
    b = UnionRect(b, Rect{x, y, x, y});
  }
  return Shape{b, [d = std::move(s.distance), cx, cy, c, sn](float x, float y) {
                 const float dx = x - cx, dy = y - cy;
                 // The sample point is turned backwards into the unrotated shape's frame, the
                 // inverse of the corner formula above; changing one sign pattern alone would
                 // separate the box from the drawing.
                 return d(cx + dx * c + dy * sn, cy - dx * sn + dy * c);
               }};
}

// The pivot of an earlier Rotate moves along with the shape, whereas a later Rotate uses its own
// fixed point, so the two calls can't be swapped freely.
Shape Translate(Shape s, float dx, float dy) {
  const Rect b{s.bounds.x0 + dx, s.bounds.y0 + dy, s.bounds.x1 + dx, s.bounds.y1 + dy};
  return Shape{b, [d = std::move(s.distance), dx, dy](float x, float y) { return d(x - dx, y - dy); }};
}

}  // namespace assetgen
