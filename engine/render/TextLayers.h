#pragma once

#include <array>
#include <cstddef>

#include <glm/glm.hpp>

namespace engine {

class Text;

// One pass over a Text's glyphs: where they go and how they are tinted.
struct TextLayer {
  enum class Kind { Shadow, Outline, Fill };
  Kind kind = Kind::Fill;
  glm::vec2 offset{0.0f};  // in the text's own units, y up
  float dilation = 0.0f;   // screen pixels every glyph grows by (the outline)
  glm::vec4 color{1.0f};   // shadow and outline tint, the widget's alpha multiplied in;
                           // the fill draws each glyph in its own (rich-text) colour
};

// What a Text draws, back to front: its drop shadow (the outlined shape when
// it has an outline), its outline, its fill. Pure arithmetic, no GL: the
// renderer turns each layer into glyph quads.
class TextLayers {
 public:
  // Growth beyond this many screen pixels is capped (the atlas rasterises
  // each grown glyph on the CPU).
  static constexpr float kMaxDilation = 32.0f;
  // Dilations are whole quarters of a screen pixel, so a scale tween does
  // not rasterise a new glyph every frame for a change nobody can see.
  static constexpr float kDilationStep = 0.25f;

  // The layers of `text` at `pixelScale` screen pixels per unit of its own
  // space. `snapToPixels` rounds the shadow offset to whole screen pixels
  // (axis-aligned text, whose glyphs sit on whole pixels).
  static TextLayers For(const Text& text, float pixelScale, bool snapToPixels);

  const TextLayer* begin() const { return layers_.data(); }
  const TextLayer* end() const { return layers_.data() + count_; }
  std::size_t size() const { return count_; }
  const TextLayer& operator[](std::size_t index) const { return layers_[index]; }

 private:
  void Add(const TextLayer& layer) { layers_[count_++] = layer; }

  std::array<TextLayer, 3> layers_{};
  std::size_t count_ = 0;
};

}  // namespace engine
