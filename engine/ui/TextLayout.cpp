#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Utf8.h"

namespace engine {
namespace {

// Punctuation that may not start a line.
bool IsClosingPunctuation(char32_t c) {
  switch (c) {
    case U'，': case U'。': case U'！': case U'？': case U'、': case U'；': case U'：': case U'）':
    case U'」': case U'』': case U'】': case U'》': case U'”': case U'’': case U'…': case U'～':
    case ',': case '.': case '!': case '?': case ';': case ':': case ')': case ']': case '}':
    case '%':
      return true;
    default:
      return false;
  }
}

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

struct Measure {
  const Font* font;
  int size;
  float Advance(char32_t c) const {
    if (c == '\t') c = ' ';
    if (font) return static_cast<float>(font->Advance(c));
    return IsCjk(c) ? static_cast<float>(size) : std::round(static_cast<float>(size) * 0.55f);
  }
  float Kerning(char32_t a, char32_t b) const { return font ? static_cast<float>(font->Kerning(a, b)) : 0.0f; }
  float LineSkip() const { return font ? static_cast<float>(font->lineSkip()) : std::round(static_cast<float>(size) * 1.45f); }
};

struct Source {
  char32_t codepoint;
  int colorIndex;
};

}  // namespace

bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF) ||
         c == U'…' || c == U'“' || c == U'”' || c == U'‘' || c == U'’';
}

float TextLayout::width() const {
  float widest = 0.0f;
  for (const Line& line : lines_) widest = std::max(widest, line.width);
  return widest;
}

TextLayout TextLayout::Build(std::string_view text, const Font* font, int fontSize, const Options& options) {
  TextLayout layout;
  const Measure measure{font, std::max(1, fontSize)};
  layout.lineHeight_ = measure.LineSkip() * options.lineSpacing;

  std::vector<Source> source;
  source.reserve(text.size());
  auto addText = [&](std::string_view piece, int colorIndex) {
    for (std::size_t i = 0; i < piece.size();) {
      const char32_t c = Utf8::Next(piece, i);
      if (c == '\r') continue;
      source.push_back({c, colorIndex});
    }
  };
  if (options.richText) {
    for (const RichText::Run& run : RichText::Parse(text)) {
      int index = -1;
      if (run.color) {
        auto it = std::find(layout.colors_.begin(), layout.colors_.end(), *run.color);
        index = static_cast<int>(it - layout.colors_.begin());
        if (it == layout.colors_.end()) layout.colors_.push_back(*run.color);
      }
      addText(run.text, index);
    }
  } else {
    addText(text, -1);
  }
  if (source.empty()) return layout;

  const float limit = options.wrapWidth + 0.01f;
  Line line;
  float pen = 0.0f;
  char32_t previous = 0;
  // Index in line.glyphs where the line may break (the first glyph of the
  // next line), or -1.
  int breakAt = -1;

  auto finish = [&](Line& done) {
    // Trailing spaces hang past the edge.
    float width = 0.0f;
    for (const Glyph& glyph : done.glyphs) {
      if (!IsSpace(glyph.codepoint)) width = glyph.x + glyph.advance;
    }
    done.width = width;
    layout.lines_.push_back(std::move(done));
    done = Line{};
  };
  auto relayout = [&](Line& fresh) {
    // Glyphs carried to a new line: drop leading spaces, recompute pens.
    std::size_t skip = 0;
    while (skip < fresh.glyphs.size() && IsSpace(fresh.glyphs[skip].codepoint)) ++skip;
    fresh.glyphs.erase(fresh.glyphs.begin(), fresh.glyphs.begin() + static_cast<std::ptrdiff_t>(skip));
    float x = 0.0f;
    char32_t before = 0;
    for (Glyph& glyph : fresh.glyphs) {
      x += measure.Kerning(before, glyph.codepoint);
      glyph.x = x;
      x += glyph.advance;
      before = glyph.codepoint;
    }
    pen = x;
    previous = before;
  };

  for (std::size_t i = 0; i < source.size(); ++i) {
    const char32_t c = source[i].codepoint;
    if (c == '\n') {
      finish(line);
      pen = 0.0f;
      previous = 0;
      breakAt = -1;
      continue;
    }
    // A break opportunity before this glyph.
    if (!line.glyphs.empty()) {
      const char32_t last = line.glyphs.back().codepoint;
      const bool afterSpace = IsSpace(last) && !IsSpace(c);
      const bool cjk = (IsCjk(c) || IsCjk(last)) && !IsClosingPunctuation(c) && !IsSpace(c);
      if (afterSpace || cjk) breakAt = static_cast<int>(line.glyphs.size());
    }
    const float advance = measure.Advance(c);
    const float kern = measure.Kerning(previous, c);
    const float x = pen + kern;
    if (x + advance > limit && !IsSpace(c) && !line.glyphs.empty()) {
      Line rest;
      if (breakAt > 0) {
        rest.glyphs.assign(line.glyphs.begin() + breakAt, line.glyphs.end());
        line.glyphs.resize(static_cast<std::size_t>(breakAt));
      }
      finish(line);
      line = std::move(rest);
      relayout(line);
      breakAt = -1;
      --i;  // place this glyph again, on the new line
      continue;
    }
    line.glyphs.push_back({c, x, advance, source[i].colorIndex});
    pen = x + advance;
    previous = c;
  }
  finish(line);
  return layout;
}

}  // namespace engine
