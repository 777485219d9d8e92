#pragma once

#include <cstddef>
#include <optional>

#include <glm/glm.hpp>

#include "engine/ui/UiDrawList.h"

namespace engine {

// A dim: one plain translucent colour over the whole canvas, or over all of
// it but one rectangular window, drawn as a run of plain rectangles that do
// not overlap (a panel's backdrop, a guide's mask round what it points at).
//
// Blending is (1, 1 − αs) on premultiplied colours, so a layer c drawn under
// a dim of colour D and alpha a, with c turned into c·(1 − a) + D·a·c.α, and
// the clear colour turned likewise, adds up layer by layer to the dimmed
// picture (1 − a)·C + D·a. The dim itself then need not be drawn: every
// pixel it covers is shaded once less. Outside the window only; each layer
// rounds to 8 bits once instead of the dim rounding the sum, so a channel
// may come out one level off.
class DimFold {
 public:
  // The values both passes' shaders take (kShaderCode).
  struct Uniforms {
    glm::vec4 fold{0.0f, 0.0f, 0.0f, 1.0f};  // rgb D·a, a 1 − a; the default changes nothing
    glm::vec4 window{0.0f};                  // (x0, x1, y0, y1): window pixels [x0, x1) × [y0, y1) left as drawn
  };
  // Which edges of a rectangle keep a pixel whose centre lies right on them,
  // as the device rasterizes into the window (GL leaves it to the device);
  // the default is GL's usual rule, left and lower edges.
  struct EdgeRule {
    bool left = true;
    bool right = false;
    bool bottom = true;
    bool top = false;
  };
  // The most rectangles a dim is found in.
  static constexpr std::size_t kMostPieces = 8;

  // The last dim in `list` over a canvas of `canvas` pixels drawn at
  // `pixelsPerUnit` window pixels a canvas pixel; none when there is none,
  // or when an edge of its window passes within a sixty-fourth of a pixel
  // of pixel centres but not through them (where the rasterizer's rounding
  // of the rectangles' corners would decide; right through them, its
  // EdgeRule does).
  static std::optional<DimFold> Find(const UiDrawList& list, glm::vec2 canvas, glm::vec2 pixelsPerUnit);

  // The dim's rectangles are items [first, first + pieces) of the list;
  // every item before them is folded.
  std::size_t first() const { return first_; }
  std::size_t pieces() const { return pieces_; }
  bool Folds(std::size_t item) const { return item < first_; }
  bool Skips(std::size_t item) const { return item >= first_ && item < first_ + pieces_; }
  bool hasWindow() const { return windowHigh_.x > windowLow_.x && windowHigh_.y > windowLow_.y; }
  // The canvas pixels the dim leaves clear, empty when it covers everything.
  glm::vec2 windowLow() const { return windowLow_; }
  glm::vec2 windowHigh() const { return windowHigh_; }

  // An opaque or premultiplied colour as it shows under the dim.
  glm::vec4 Apply(const glm::vec4& premultiplied) const;
  // The shaders' values for a canvas whose lower-left corner is window
  // pixel `origin`: the window as the whole pixels whose centres lie in it,
  // a centre right on its edge as `rule` gives it to the piece beyond.
  Uniforms ShaderValues(glm::vec2 origin, glm::vec2 pixelsPerUnit, EdgeRule rule) const;

  // GLSL (after the #version line) declaring the uniforms u_fold and
  // u_foldWindow and `vec4 Fold(vec4 premultiplied)`, which a fragment
  // shader applies to its output.
  static const char* const kShaderCode;

 private:
  std::size_t first_ = 0;
  std::size_t pieces_ = 0;
  glm::vec3 add_{0.0f};  // D·a
  float keep_ = 1.0f;    // 1 − a
  glm::vec2 windowLow_{0.0f};
  glm::vec2 windowHigh_{0.0f};
};

}  // namespace engine
