#pragma once

#include <algorithm>
#include <cstdint>

namespace assetgen {

// A straight (not premultiplied) colour with components in 0..1.
struct Color {
  float r = 0, g = 0, b = 0, a = 0;
};

// 0xRRGGBB, the way colours are written in every art table of the generator.
constexpr Color Hex(std::uint32_t rgb, float alpha = 1.0f) {
  return Color{((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
}

inline Color Lerp(Color a, Color b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

inline Color Lighten(Color c, float t) { return Lerp(c, Color{1, 1, 1, c.a}, t); }
inline Color Darken(Color c, float t) { return Lerp(c, Color{0, 0, 0, c.a}, t); }
inline Color WithAlpha(Color c, float a) { return Color{c.r, c.g, c.b, a}; }

}  // namespace assetgen
