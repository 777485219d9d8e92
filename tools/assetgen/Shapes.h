#pragma once

// Shapes are signed distance functions in pixel units (negative inside). Filling a shape
// turns the distance into coverage over one pixel, which gives every edge anti-aliasing for
// free and lets shapes be combined (union, intersection, outline) with min/max.

#include <functional>
#include <vector>

namespace assetgen {

struct Point {
  float x = 0, y = 0;
};

struct Rect {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct Shape {
  Rect bounds;                                  // every pixel outside is known to be outside
  std::function<float(float, float)> distance;  // signed distance at a point
};

Shape Circle(float cx, float cy, float r);
// An ellipse turned by `degrees` about its centre.
Shape Ellipse(float cx, float cy, float rx, float ry, float degrees = 0);
Shape RoundRect(float x, float y, float w, float h, float radius);
// Any simple polygon, convex or not, in either winding order.
Shape Polygon(std::vector<Point> points);
// A line segment with round ends: eyebrows, strokes of a mouth, needle of the gauge.
Shape Capsule(Point a, Point b, float radius);
// A thick circular arc from `fromDeg` to `toDeg` (counter-clockwise on screen, y up).
Shape Arc(float cx, float cy, float r, float fromDeg, float toDeg, float thickness);

Shape Union(Shape a, Shape b);
Shape Intersect(Shape a, Shape b);
Shape Subtract(Shape a, Shape b);
// Grows (positive) or shrinks (negative) a shape by a distance.
Shape Inflate(Shape s, float by);
// The band of the given width centred on the shape's edge.
Shape Outline(Shape s, float width);
Shape Rotate(Shape s, float cx, float cy, float degrees);
Shape Translate(Shape s, float dx, float dy);

}  // namespace assetgen
