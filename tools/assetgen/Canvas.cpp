/*
 * Rasterises shapes, coverage masks and other canvases into a grid of premultiplied float pixels,
 * then converts the result to 8-bit straight-alpha bytes. Fill and FillMask turn geometry or a
 * mask into a coverage value per pixel, ask a Paint for the colour at that pixel's centre, and
 * pass both to Blend, which premultiplies. Composite, ClipTo and Desaturate work directly on the
 * stored premultiplied values. Calls take effect in order, so a later draw covers earlier ones and
 * ClipTo cuts only what is already there.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

Paint Solid(Color c) {
  return [c](float, float) { return c; };
}

Paint VerticalGradient(float y0, Color from, float y1, Color to) {
  return [=](float, float y) { return Lerp(from, to, (y - y0) / (y1 - y0)); };
}

// Projects the pixel onto the line p0 to p1 and divides by its squared length. With p0 (0,0) and
// p1 (10,0), the point (5,7) gives 50 / 100 = 0.5, so colour is constant across the line.
Paint LinearGradient(Point p0, Color from, Point p1, Color to) {
  const float dx = p1.x - p0.x, dy = p1.y - p0.y;
  const float len2 = dx * dx + dy * dy;
  return [=](float x, float y) { return Lerp(from, to, ((x - p0.x) * dx + (y - p0.y) * dy) / len2); };
}

Paint RadialGradient(Point centre, float radius, Color inner, Color outer) {
  return [=](float x, float y) { return Lerp(inner, outer, std::hypot(x - centre.x, y - centre.y) / radius); };
}

AlphaMask AlphaMask::Trimmed() const {
  // The box starts inverted, so x1 still being -1 after the scan means no pixel had ink.
  int x0 = width, y0 = height, x1 = -1, y1 = -1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (At(x, y) > 0.0f) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
  AlphaMask out;
  if (x1 < 0) return out;
  out.width = x1 - x0 + 1;
  out.height = y1 - y0 + 1;
  // Moving the offset by the columns cut keeps the ink in place: ox -2 with ink starting at column
  // 3 becomes 1.
  out.ox = ox + x0;
  out.oy = oy + y0;
  out.alpha.resize(static_cast<std::size_t>(out.width) * out.height);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) out.alpha[static_cast<std::size_t>(y) * out.width + x] = At(x0 + x, y0 + y);
  return out;
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height) {}

Color Canvas::At(int x, int y) const {
  const Premultiplied& p = pixels_[static_cast<std::size_t>(y) * width_ + x];
  // At zero alpha there is no colour to recover, and dividing would fail.
  if (p.a <= 0.0f) return Color{};
  return Color{p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}

// Source-over with a straight-alpha colour. There is no bounds check here, so callers must clip x
// and y first.
void Canvas::Blend(int x, int y, Color c, float coverage) {
  const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
  if (a <= 0.0f) return;
  Premultiplied& p = pixels_[static_cast<std::size_t>(y) * width_ + x];
  const float keep = 1.0f - a;
  p.r = c.r * a + p.r * keep;
  p.g = c.g * a + p.g * keep;
  p.b = c.b * a + p.b * keep;
  p.a = a + p.a * keep;
}

void Canvas::Fill(const Shape& shape, const Paint& paint) {
  // One pixel of slack around the bounds for the anti-aliased fringe.
  const int x0 = std::max(0, static_cast<int>(std::floor(shape.bounds.x0)) - 1);
  const int y0 = std::max(0, static_cast<int>(std::floor(shape.bounds.y0)) - 1);
  const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(shape.bounds.x1)) + 1);
  const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(shape.bounds.y1)) + 1);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      // Coverage falls from 1 to 0 over one pixel centred on the edge: distance -0.5 gives 1, 0
      // gives 0.5, and 0.5 gives 0.
      const float coverage = std::clamp(0.5f - shape.distance(px, py), 0.0f, 1.0f);
      if (coverage > 0.0f) Blend(x, y, paint(px, py), coverage);
    }
}

void Canvas::FillMask(const AlphaMask& mask, int x, int y, const Paint& paint) {
  for (int my = 0; my < mask.height; ++my)
    for (int mx = 0; mx < mask.width; ++mx) {
      const int cx = x + mask.ox + mx, cy = y + mask.oy + my;
      if (cx < 0 || cy < 0 || cx >= width_ || cy >= height_) continue;
      const float coverage = mask.At(mx, my);
      if (coverage > 0.0f) Blend(cx, cy, paint(cx + 0.5f, cy + 0.5f), coverage);
    }
}

void Canvas::Composite(const Canvas& layer, int x, int y, float opacity) {
  for (int ly = 0; ly < layer.height_; ++ly)
    for (int lx = 0; lx < layer.width_; ++lx) {
      const int cx = x + lx, cy = y + ly;
      if (cx < 0 || cy < 0 || cx >= width_ || cy >= height_) continue;
      const Premultiplied& s = layer.pixels_[static_cast<std::size_t>(ly) * layer.width_ + lx];
      Premultiplied& d = pixels_[static_cast<std::size_t>(cy) * width_ + cx];
      // The layer is already premultiplied, so opacity scales all four channels. Alpha 0.5 at
      // opacity 0.5 keeps 0.75 of what lies below.
      const float keep = 1.0f - s.a * opacity;
      d.r = s.r * opacity + d.r * keep;
      d.g = s.g * opacity + d.g * keep;
      d.b = s.b * opacity + d.b * keep;
      d.a = s.a * opacity + d.a * keep;
    }
}

// Visits the whole canvas, not just the shape's bounds as Fill does, because pixels far outside
// must be cleared too.
void Canvas::ClipTo(const Shape& shape) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const float coverage = std::clamp(0.5f - shape.distance(x + 0.5f, y + 0.5f), 0.0f, 1.0f);
      Premultiplied& p = pixels_[static_cast<std::size_t>(y) * width_ + x];
      p.r *= coverage;
      p.g *= coverage;
      p.b *= coverage;
      p.a *= coverage;
    }
}

// Blending towards grey is linear, so it works on premultiplied values without dividing by alpha,
// which stays unchanged.
void Canvas::Desaturate(float amount, float brightness) {
  for (Premultiplied& p : pixels_) {
    // Rec. 709 luma, so skin and hair keep their relative lightness once grey.
    const float grey = 0.2126f * p.r + 0.7152f * p.g + 0.0722f * p.b;
    p.r = (p.r + (grey - p.r) * amount) * brightness;
    p.g = (p.g + (grey - p.g) * amount) * brightness;
    p.b = (p.b + (grey - p.b) * amount) * brightness;
  }
}

std::vector<std::uint8_t> Canvas::ToRgba8() const {
  std::vector<std::uint8_t> out;
  out.reserve(pixels_.size() * 4);
  auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  for (const Premultiplied& p : pixels_) {
    const float a = std::clamp(p.a, 0.0f, 1.0f);
    // Fully transparent pixels come out as four zero bytes instead of dividing by zero.
    const float inv = a > 0.0f ? 1.0f / a : 0.0f;
    out.push_back(byte(p.r * inv));
    out.push_back(byte(p.g * inv));
    out.push_back(byte(p.b * inv));
    out.push_back(byte(a));
  }
  return out;
}

}  // namespace assetgen
