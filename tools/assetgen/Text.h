#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "Canvas.h"

typedef struct _TTF_Font TTF_Font;

namespace assetgen {

// A font file and the face inside it (CJK fonts ship as collections of several faces).
struct FontFile {
  std::string path;
  int index = 0;
};

// Asks fontconfig for a bold Simplified Chinese sans face, falling back to any installed font
// that covers Chinese. Nothing when the machine has no such font.
std::optional<FontFile> FindCjkFont();

// Renders UTF-8 text to coverage masks with SDL_ttf. Fonts are opened once per size.
class TextRenderer {
 public:
  explicit TextRenderer(FontFile font);
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // False when the font file could not be opened.
  bool Ok() const { return ok_; }

  // The text's glyphs at `pixelSize`, trimmed to their ink. With `outline` > 0 the glyphs are
  // grown by that many pixels; both masks share one origin, so an outline mask and a plain
  // mask of the same text line up when drawn at the same point.
  AlphaMask Render(std::string_view utf8, int pixelSize, int outline = 0);

 private:
  TTF_Font* Font(int pixelSize, int outline);

  FontFile file_;
  bool ok_ = false;
  std::map<std::pair<int, int>, TTF_Font*> fonts_;
};

}  // namespace assetgen
