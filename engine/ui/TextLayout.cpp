/*
 * Breaks text into lines of glyphs with pen positions. `Rebuild` first decodes the text into one
 * list of characters with colour indices, then fills lines greedily, remembering the last place
 * where a line may break. A glyph that would pass the limit ends the line, and whatever follows
 * the break moves to a new line before that glyph is tried again. Line storage is recycled through
 * `spareLines_`, and `Remeasure` repositions a finished line for another font without breaking it
 * anew.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/CharClass.h"
#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Utf8.h"

namespace engine {
namespace {

// Glyph sizes from the font, or estimates when `font` is null. At size 20 a CJK character is then
// 20 wide, another one 11, and lines are 29 apart.
struct Measure {
  const Font* font;
  int size;
  float Advance(char32_t c) const {
    // A tab is as wide as a space; the glyph itself keeps the tab's codepoint.
    if (c == '\t') c = ' ';
    if (font) return static_cast<float>(font->Advance(c));
    return CharClass::IsCjk(c) ? static_cast<float>(size) : std::round(static_cast<float>(size) * 0.55f);
  }
  float Kerning(char32_t a, char32_t b) const { return font ? static_cast<float>(font->Kerning(a, b)) : 0.0f; }
  float LineSkip() const { return font ? static_cast<float>(font->lineSkip()) : std::round(static_cast<float>(size) * 1.45f); }
};

struct Source {
  char32_t codepoint;
  int colorIndex;
};

// Sets each glyph's pen from the advances before it and the kerning of each
// pair; returns the pen after the last glyph.
float PlacePens(std::vector<TextLayout::Glyph>& glyphs, const Measure& measure) {
  float x = 0.0f;
  char32_t before = 0;
  for (TextLayout::Glyph& glyph : glyphs) {
    // The first glyph is paired with codepoint 0, meaning nothing before it.
    x += measure.Kerning(before, glyph.codepoint);
    glyph.x = x;
    x += glyph.advance;
    before = glyph.codepoint;
  }
  return x;
}

// A line's width ends at its last glyph that is not blank: trailing spaces
// hang past the edge.
float InkWidth(const std::vector<TextLayout::Glyph>& glyphs) {
  float width = 0.0f;
  for (const TextLayout::Glyph& glyph : glyphs) {
    if (!CharClass::IsSpace(glyph.codepoint)) width = glyph.x + glyph.advance;
  }
  return width;
}

// The characters of the text being laid out and its colour runs, kept for
// their room between layouts.
std::vector<Source>& KeptSource() {
  // One list serves all layouts, so two `Rebuild` calls must not overlap, whether nested or on
  // different threads.
  static std::vector<Source> source;
  return source;
}

std::vector<RichText::Run>& KeptRuns() {
  static std::vector<RichText::Run> runs;
  return runs;
}

}  // namespace

float TextLayout::width() const {
  float widest = 0.0f;
  for (const Line& line : lines_) widest = std::max(widest, line.width);
  return widest;
}

TextLayout TextLayout::Build(std::string_view text, const Font* font, int fontSize, const Options& options) {
  TextLayout layout;
  layout.Rebuild(text, font, fontSize, options);
  return layout;
}

TextLayout::Line TextLayout::TakeLine() {
  if (spareLines_.empty()) return Line{};
  Line line = std::move(spareLines_.back());
  spareLines_.pop_back();
  // Clearing keeps the vector's capacity, which is the point of reusing the line.
  line.glyphs.clear();
  line.width = 0.0f;
  return line;
}

void TextLayout::Rebuild(std::string_view text, const Font* font, int fontSize, const Options& options) {
  // The old lines move to the spares before `lines_` is cleared, or their glyph storage would be
  // freed. References to them do not survive a rebuild.
  for (Line& line : lines_) spareLines_.push_back(std::move(line));
  lines_.clear();
  colors_.clear();
  const Measure measure{font, std::max(1, fontSize)};
  // Set before the return for empty text, so a layout without lines still has a line height.
  lineHeight_ = measure.LineSkip() * options.lineSpacing;

  std::vector<Source>& source = KeptSource();
  source.clear();
  // A character takes at least one byte, so the byte count is room enough.
  source.reserve(text.size());
  auto addText = [&](std::string_view piece, int colorIndex) {
    for (std::size_t i = 0; i < piece.size();) {
      const char32_t c = Utf8::Next(piece, i);
      // Dropped so that "\r\n" breaks the line once.
      if (c == '\r') continue;
      source.push_back({c, colorIndex});
    }
  };
  if (options.richText) {
    std::vector<RichText::Run>& runs = KeptRuns();
    const std::size_t count = RichText::ParseInto(text, runs);
    for (std::size_t r = 0; r < count; ++r) {
      const RichText::Run& run = runs[r];
      // -1 marks text without a colour of its own.
      int index = -1;
      if (run.color) {
        auto it = std::find(colors_.begin(), colors_.end(), *run.color);
        // For a new colour this is the current size of `colors_`, the very slot `push_back` fills
        // next. Repeated colours share one entry.
        index = static_cast<int>(it - colors_.begin());
        if (it == colors_.end()) colors_.push_back(*run.color);
      }
      addText(run.text, index);
    }
  } else {
    addText(text, -1);
  }
  // Empty text has no lines at all, whereas a lone '\n' gives two empty ones.
  if (source.empty()) return;

  // The slack keeps float rounding from breaking a line that exactly fills the width.
  const float limit = options.wrapWidth + 0.01f;
  Line line = TakeLine();
  float pen = 0.0f;
  char32_t previous = 0;
  // Index in line.glyphs where the line may break (the first glyph of the
  // next line), or -1.
  int breakAt = -1;

  auto finish = [&](Line& done) {
    done.width = InkWidth(done.glyphs);
    lines_.push_back(std::move(done));
  };
  auto relayout = [&](Line& fresh) {
    // Glyphs carried to a new line: drop leading spaces, recompute pens.
    std::size_t skip = 0;
    while (skip < fresh.glyphs.size() && CharClass::IsSpace(fresh.glyphs[skip].codepoint)) ++skip;
    fresh.glyphs.erase(fresh.glyphs.begin(), fresh.glyphs.begin() + static_cast<std::ptrdiff_t>(skip));
    pen = PlacePens(fresh.glyphs, measure);
    previous = fresh.glyphs.empty() ? 0 : fresh.glyphs.back().codepoint;
  };

  for (std::size_t i = 0; i < source.size(); ++i) {
    const char32_t c = source[i].codepoint;
    if (c == '\n') {
      finish(line);
      line = TakeLine();
      pen = 0.0f;
      previous = 0;
      breakAt = -1;
      continue;
    }
    // A break opportunity before this glyph.
    if (!line.glyphs.empty()) {
      const char32_t last = line.glyphs.back().codepoint;
      const bool afterSpace = CharClass::IsSpace(last) && !CharClass::IsSpace(c);
      // CJK text may break between characters without a space, but not before closing punctuation,
      // which stays with the character it follows.
      const bool cjk = (CharClass::IsCjk(c) || CharClass::IsCjk(last)) && !CharClass::IsClosingPunctuation(c) &&
                       !CharClass::IsSpace(c);
      if (afterSpace || cjk) breakAt = static_cast<int>(line.glyphs.size());
    }
    const float advance = measure.Advance(c);
    const float kern = measure.Kerning(previous, c);
    const float x = pen + kern;
    // Spaces may hang past the limit. A glyph wider than the whole limit is still placed on an
    // empty line; otherwise it would be retried forever.
    if (x + advance > limit && !CharClass::IsSpace(c) && !line.glyphs.empty()) {
      Line rest = TakeLine();
      // With glyphs 10 wide and a limit of 45, "ab cde" overflows at 'd' with `breakAt` 3. "ab "
      // stays with width 20, and 'c' moves to x 0 on the new line. Without a break point nothing
      // is carried, and the word splits before this glyph.
      if (breakAt > 0) {
        rest.glyphs.assign(line.glyphs.begin() + breakAt, line.glyphs.end());
        line.glyphs.resize(static_cast<std::size_t>(breakAt));
      }
      finish(line);
      line = std::move(rest);
      relayout(line);
      // The old index counted glyphs of the finished line. The carried glyphs have no break among
      // them, since the latest one was used.
      breakAt = -1;
      --i;  // place this glyph again, on the new line
      continue;
    }
    line.glyphs.push_back({c, x, advance, source[i].colorIndex});
    pen = x + advance;
    previous = c;
  }
  // Adds the last line, which is empty when the text ends in '\n'.
  finish(line);
}

// Keeps the glyphs, colours and break of `line` and changes only advances, pens and width. `out`
// must be a different line, because a vector cannot be assigned from its own range.
void TextLayout::Remeasure(const Line& line, const Font& font, Line& out) {
  const Measure measure{&font, font.pixelSize()};
  out.glyphs.assign(line.glyphs.begin(), line.glyphs.end());
  for (Glyph& glyph : out.glyphs) glyph.advance = measure.Advance(glyph.codepoint);
  PlacePens(out.glyphs, measure);
  out.width = InkWidth(out.glyphs);
}

}  // namespace engine
