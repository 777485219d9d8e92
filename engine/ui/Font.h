#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct _TTF_Font;

namespace engine {

// The UI typeface at one pixel size, through SDL2_ttf. The face is the CJK
// font fontconfig finds for "Noto Sans CJK SC" (it covers Latin too), or the
// file named by the environment variable TAPBRAWL_FONT. Every size of a
// weight shares one open face (a CJK face takes 2.5 MB and milliseconds to
// open), set to the size at hand before each use. Needs no video
// subsystem, so headless runs measure text exactly as windowed ones.
class Font {
 public:
  // The font at `pixelSize` (cached per size and weight); nullptr when no
  // font file could be found or opened (logged once).
  static std::shared_ptr<const Font> Get(int pixelSize, bool bold = false);
  // Files to use for the two weights ahead of fontconfig's (the game's own
  // subset of them, shipped with its assets); a file that does not exist is
  // skipped. Call before the first Get or FindFacesInBackground.
  static void PreferFaceFiles(std::string regular, std::string bold);
  // Looks for the font files and opens both weights on a thread of its own,
  // so this runs while the window opens; the first Get waits for it.
  static void FindFacesInBackground();
  // The file and face index in use for a weight; empty when none was found.
  static const std::string& FileFor(bool bold, int* faceIndex = nullptr);
  // Closes every cached font (tests; the next Get opens them again).
  static void ClearCache();

  int pixelSize() const { return pixelSize_; }
  // Pixels above the baseline, below it (positive), their sum, and the
  // distance from one baseline to the next.
  int ascent() const { return ascent_; }
  int descent() const { return descent_; }
  int height() const { return height_; }
  int lineSkip() const { return lineSkip_; }

  // Horizontal advance of a code point (0 for one the font lacks).
  int Advance(char32_t codepoint) const;
  // Extra advance between a pair (usually 0).
  int Kerning(char32_t previous, char32_t next) const;
  bool HasGlyph(char32_t codepoint) const;

  // A glyph's coverage (0..255) cropped to its ink, and where its top-left
  // pixel sits relative to the pen position on the line's top edge.
  struct Bitmap {
    int width = 0;
    int height = 0;
    int left = 0;  // from the pen x, pixels to the right
    int top = 0;   // from the line's top, pixels down
    std::vector<std::uint8_t> coverage;
  };
  // False for a glyph with no ink (space) or one the font lacks.
  bool Rasterize(char32_t codepoint, Bitmap& out) const;

  // One open face of a weight, shared by all its sizes (defined in Font.cpp).
  struct Face;

  Font(std::shared_ptr<Face> face, int pixelSize);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

 private:
  // The shared face, set to this font's size.
  _TTF_Font* Sized() const;

  std::shared_ptr<Face> face_;
  int pixelSize_;
  int ascent_ = 0;
  int descent_ = 0;
  int height_ = 0;
  int lineSkip_ = 0;
  bool kerning_ = false;
  mutable std::array<std::int16_t, 128> asciiAdvance_;
  mutable std::unordered_map<char32_t, int> advances_;
};

}  // namespace engine
