#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/render/GlApi.h"
#include <glm/glm.hpp>

#include "engine/ui/Font.h"

namespace engine {

// One single-channel texture holding every glyph drawn so far, per font
// size, weight and growth (outlines draw grown glyphs), rasterised by
// SDL2_ttf on first use and packed in shelves.
// When it is full it starts over (twice as tall, then twice as big, up to
// 4096²), after letting the caller draw what it has batched. It starts half
// as tall as wide: a screen's text takes less than that.
class GlyphAtlas {
 public:
  struct Entry {
    glm::vec2 uvMin{0.0f};  // top-left texel corner
    glm::vec2 uvMax{0.0f};
    int width = 0;
    int height = 0;
    int left = 0;  // from the pen, pixels right
    int top = 0;   // from the line's top, pixels down
    bool ink = false;  // false: nothing to draw (space)
  };

  explicit GlyphAtlas(int width = 1024, int height = 512);
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // The glyph, grown by `dilation` screen pixels (0: as the font draws it;
  // counted in quarter pixels), added when new. `beforeReset` runs when the
  // atlas must start over, so batched quads using the old contents get
  // drawn first. The entry is valid until the next Find.
  const Entry& Find(const Font& font, bool bold, char32_t codepoint, float dilation,
                    const std::function<void()>& beforeReset);
  GLuint texture() const { return texture_; }
  // A texel of full coverage, so plain rectangles can share the batch of
  // the text around them.
  glm::vec2 solidUv() const { return solidUv_; }
  int width() const { return width_; }
  int height() const { return height_; }
  int resets() const { return resets_; }
  std::size_t glyphCount() const { return entries_.size(); }

  // `glyph` grown by `radius` pixels all round, edges kept smooth: each
  // pixel takes the strongest reach of the inked pixels near it, where a
  // pixel of coverage c reaches radius + c pixels from its centre (its edge
  // sits c − ½ beyond the centre), distances measured in chamfer steps (at
  // most 3 % long). The bitmap widens by ceil(radius + 1) on each side and
  // its offsets follow. CPU only, cost independent of the radius; radius ≤ 0
  // returns the glyph.
  static Font::Bitmap Dilate(const Font::Bitmap& glyph, float radius);

 private:
  struct Shelf {
    int y;
    int height;
    int x;
  };
  void Allocate(int width, int height);
  glm::vec2 Size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
  bool Place(int width, int height, int& x, int& y);

  GLuint texture_ = 0;
  glm::vec2 solidUv_{0.0f};
  int width_ = 0;
  int height_ = 0;
  int resets_ = 0;
  std::vector<Shelf> shelves_;
  int nextShelfY_ = 0;
  std::unordered_map<std::uint64_t, Entry> entries_;
};

}  // namespace engine
