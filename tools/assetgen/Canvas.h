#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "Color.h"
#include "Shapes.h"

namespace assetgen {

// The colour of a fill at a pixel centre (straight alpha); lets one fill carry a gradient.
using Paint = std::function<Color(float x, float y)>;

Paint Solid(Color c);
// A gradient from `from` at y0 to `to` at y1, flat beyond both ends.
Paint VerticalGradient(float y0, Color from, float y1, Color to);
Paint LinearGradient(Point p0, Color from, Point p1, Color to);
Paint RadialGradient(Point centre, float radius, Color inner, Color outer);

// A coverage image (0..1 per pixel), e.g. rendered text. `ox`, `oy` place the mask relative to
// the point it was drawn for, so masks trimmed to their ink still line up with each other.
struct AlphaMask {
  int width = 0, height = 0;
  int ox = 0, oy = 0;
  std::vector<float> alpha;

  float At(int x, int y) const { return alpha[static_cast<std::size_t>(y) * width + x]; }
  // The same mask cut down to its non-empty pixels (empty mask if there are none).
  AlphaMask Trimmed() const;
};

// An RGBA picture kept premultiplied in floats, so repeated blending stays exact and
// downscaling or clipping never darkens soft edges.
class Canvas {
 public:
  Canvas(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Straight-alpha colour of a pixel.
  Color At(int x, int y) const;

  void Fill(const Shape& shape, const Paint& paint);
  void Fill(const Shape& shape, Color color) { Fill(shape, Solid(color)); }
  // Paints `mask` with its origin at (x, y).
  void FillMask(const AlphaMask& mask, int x, int y, const Paint& paint);
  // Draws another canvas over this one with its top-left corner at (x, y).
  void Composite(const Canvas& layer, int x, int y, float opacity = 1.0f);
  // Keeps only what lies inside `shape` (soft edge); used to cut portraits to their badge.
  void ClipTo(const Shape& shape);
  // Moves every colour towards its grey value and scales brightness: `amount` 1 is fully grey.
  void Desaturate(float amount, float brightness);

  // Row-major 8-bit RGBA with straight alpha, the layout PNG files want.
  std::vector<std::uint8_t> ToRgba8() const;

 private:
  struct Premultiplied {
    float r = 0, g = 0, b = 0, a = 0;
  };
  void Blend(int x, int y, Color c, float coverage);

  int width_, height_;
  std::vector<Premultiplied> pixels_;
};

}  // namespace assetgen
