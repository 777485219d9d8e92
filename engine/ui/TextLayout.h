#pragma once

#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Font;

// Text broken into lines for a width, measured with a font. Lines break at
// '\n', after spaces, and between Chinese characters (never before closing
// punctuation such as "，。！？"); a word longer than the width breaks where
// it must. Spaces at the end of a wrapped line do not count toward its width.
// Without a font (none installed) the metrics are estimated from the size.
class TextLayout {
 public:
  struct Glyph {
    char32_t codepoint;
    float x;         // pen position from the line's left edge
    float advance;
    int colorIndex;  // into colors(); -1 for the widget's own colour
  };
  struct Line {
    std::vector<Glyph> glyphs;
    float width = 0.0f;
  };
  struct Options {
    float wrapWidth = std::numeric_limits<float>::infinity();  // infinity: no wrapping
    float lineSpacing = 1.0f;
    bool richText = true;
  };

  // Lays out UTF-8 `text` with `font` at `fontSize` pixels (font may be null).
  static TextLayout Build(std::string_view text, const Font* font, int fontSize, const Options& options);
  // The same in place: the lines of the last layout lend their glyphs' room
  // to the new ones, so a label laid out again allocates nothing once warm.
  void Rebuild(std::string_view text, const Font* font, int fontSize, const Options& options);

  const std::vector<Line>& lines() const { return lines_; }
  const std::vector<glm::vec4>& colors() const { return colors_; }
  // Distance between baselines (the font's line skip × lineSpacing).
  float lineHeight() const { return lineHeight_; }
  // Height of all lines: lines × lineHeight (0 for empty text).
  float height() const { return lineHeight_ * static_cast<float>(lines_.size()); }
  // Width of the widest line.
  float width() const;

  // `line` measured again with `font`, another size of the face it was laid
  // out with: the same glyphs and colours, with that size's own pens and
  // width. Glyphs drawn at screen pixels need their advances at that size,
  // which are not the laid-out ones scaled. `out` is reused.
  static void Remeasure(const Line& line, const Font& font, Line& out);

 private:
  // A line for the layout being built: a spare one, emptied, when there is one.
  Line TakeLine();

  std::vector<Line> lines_;
  std::vector<Line> spareLines_;  // lines of earlier layouts, kept for their room
  std::vector<glm::vec4> colors_;
  float lineHeight_ = 0.0f;
};

}  // namespace engine
