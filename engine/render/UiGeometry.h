#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/glm.hpp>

namespace engine {

// A colour channel as the UI's vertices carry it.
inline std::uint8_t ToByte(float value) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// A point of a graphic's rectangle space on the canvas.
inline glm::vec2 Apply(const glm::mat3& m, glm::vec2 p) { return glm::vec2(m * glm::vec3(p, 1.0f)); }

// Neither turned nor mirrored: its rectangles stay rectangles, low corner low.
inline bool AxisAligned(const glm::mat3& m) {
  return m[0][1] == 0.0f && m[1][0] == 0.0f && m[0][0] > 0.0f && m[1][1] > 0.0f;
}

// A rectangle (x0, y0, x1, y1) of window pixels, lower-left origin, that the
// renderer paints outside the UI's batches, and the depth a depth-only paint
// gives it (0 the near plane's).
struct PaintRect {
  glm::vec4 pixels;
  float depth = 0.0f;
};

}  // namespace engine
