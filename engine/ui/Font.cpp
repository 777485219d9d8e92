#include "engine/ui/Font.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include <SDL_ttf.h>
#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include "engine/core/Log.h"

namespace engine {
namespace {

struct FaceFile {
  bool searched = false;
  std::string file;
  int index = 0;
};

// Asks fontconfig for a face that has both Chinese and Latin letters.
FaceFile FindFace(bool bold) {
  FaceFile face;
  face.searched = true;
  if (const char* forced = std::getenv("TAPBRAWL_FONT"); forced && *forced) {
    face.file = forced;
    return face;
  }
#ifdef __EMSCRIPTEN__
  // The page packages a subset of Noto Sans CJK holding the game's own characters.
  face.file = bold ? "/fonts/TapBrawlSans-Bold.otf" : "/fonts/TapBrawlSans-Regular.otf";
  return face;
#else
  if (!FcInit()) return face;
  for (const char* query : {"Noto Sans CJK SC", "Noto Sans SC", "Source Han Sans SC", "sans-serif"}) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(query));
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) continue;
    FcChar8* file = nullptr;
    FcCharSet* charset = nullptr;
    int index = 0;
    const bool usable = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
                        FcPatternGetCharSet(match, FC_CHARSET, 0, &charset) == FcResultMatch &&
                        FcCharSetHasChar(charset, 0x4E2D) && FcCharSetHasChar(charset, 'A');
    if (usable) {
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
      face.file = reinterpret_cast<const char*>(file);
      face.index = index;
    }
    FcPatternDestroy(match);
    if (usable) break;
  }
  // Only the file name is kept: fontconfig's caches can go (and no longer
  // show up as leaks under LeakSanitizer).
  FcFini();
  return face;
#endif
}

FaceFile& Face(bool bold) {
  static FaceFile faces[2];
  FaceFile& face = faces[bold ? 1 : 0];
  if (!face.searched) face = FindFace(bold);
  return face;
}

std::map<std::pair<int, bool>, std::shared_ptr<const Font>>& Cache() {
  static std::map<std::pair<int, bool>, std::shared_ptr<const Font>> cache;
  return cache;
}

bool EnsureTtf() {
  static bool failed = false;
  if (TTF_WasInit()) return true;
  if (failed) return false;
  if (TTF_Init() != 0) {
    failed = true;
    Log::Error(std::string("Font: SDL_ttf does not start: ") + TTF_GetError());
    return false;
  }
  return true;
}

}  // namespace

const std::string& Font::FileFor(bool bold, int* faceIndex) {
  FaceFile& face = Face(bold);
  if (faceIndex) *faceIndex = face.index;
  return face.file;
}

std::shared_ptr<const Font> Font::Get(int pixelSize, bool bold) {
  pixelSize = std::clamp(pixelSize, 1, 512);
  auto& cache = Cache();
  const auto key = std::make_pair(pixelSize, bold);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  std::shared_ptr<const Font> font;
  if (EnsureTtf()) {
    FaceFile& face = Face(bold);
    if (!face.file.empty()) {
      TTF_Font* opened = TTF_OpenFontIndex(face.file.c_str(), pixelSize, face.index);
      if (opened) {
        font = std::make_shared<const Font>(opened, pixelSize);
      } else {
        static bool told = false;
        if (!told) Log::Error("Font: cannot open " + face.file + ": " + TTF_GetError());
        told = true;
      }
    } else {
      static bool told = false;
      if (!told) Log::Error("Font: fontconfig finds no font with Chinese letters (install fonts-noto-cjk)");
      told = true;
    }
  }
  cache[key] = font;  // a failure is remembered too
  return font;
}

void Font::ClearCache() { Cache().clear(); }

Font::Font(_TTF_Font* font, int pixelSize) : font_(font), pixelSize_(pixelSize) {
  TTF_SetFontHinting(font_, TTF_HINTING_LIGHT);
  ascent_ = TTF_FontAscent(font_);
  descent_ = -TTF_FontDescent(font_);
  height_ = TTF_FontHeight(font_);
  lineSkip_ = TTF_FontLineSkip(font_);
  asciiAdvance_.fill(-1);
  // Most CJK fonts carry no kerning table SDL_ttf can read; skip the calls then.
  kerning_ = TTF_GetFontKerningSizeGlyphs32(font_, 'A', 'V') != 0 || TTF_GetFontKerningSizeGlyphs32(font_, 'T', 'o') != 0;
}

Font::~Font() {
  if (TTF_WasInit()) TTF_CloseFont(font_);
}

int Font::Advance(char32_t codepoint) const {
  if (codepoint < 128 && asciiAdvance_[codepoint] >= 0) return asciiAdvance_[codepoint];
  if (codepoint >= 128) {
    if (auto it = advances_.find(codepoint); it != advances_.end()) return it->second;
  }
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (TTF_GlyphMetrics32(font_, codepoint, &minx, &maxx, &miny, &maxy, &advance) != 0) advance = 0;
  if (codepoint < 128) {
    asciiAdvance_[codepoint] = static_cast<std::int16_t>(advance);
  } else {
    advances_[codepoint] = advance;
  }
  return advance;
}

int Font::Kerning(char32_t previous, char32_t next) const {
  if (!kerning_ || previous == 0) return 0;
  return TTF_GetFontKerningSizeGlyphs32(font_, previous, next);
}

bool Font::HasGlyph(char32_t codepoint) const { return TTF_GlyphIsProvided32(font_, codepoint) != 0; }

bool Font::Rasterize(char32_t codepoint, Bitmap& out) const {
  out = Bitmap{};
  if (codepoint == ' ' || codepoint == '\t' || codepoint == 0x3000) return false;
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (TTF_GlyphMetrics32(font_, codepoint, &minx, &maxx, &miny, &maxy, &advance) != 0) return false;
  SDL_Surface* surface = TTF_RenderGlyph32_Blended(font_, codepoint, SDL_Color{255, 255, 255, 255});
  if (!surface) return false;
  SDL_Surface* argb = surface;
  if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
    argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    if (!argb) return false;
  }
  SDL_LockSurface(argb);
  const int w = argb->w;
  const int h = argb->h;
  auto alphaAt = [&](int x, int y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                              static_cast<std::ptrdiff_t>(y) * argb->pitch);
    return static_cast<std::uint8_t>(row[x] >> 24);
  };
  int left = w, right = -1, top = h, bottom = -1;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (alphaAt(x, y) == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right >= left) {
    out.width = right - left + 1;
    out.height = bottom - top + 1;
    // SDL_ttf starts the surface at the pen, or left of it for a glyph that
    // reaches back (negative minx); row 0 is the line's top.
    out.left = left + std::min(0, minx);
    out.top = top;
    out.coverage.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    for (int y = 0; y < out.height; ++y) {
      for (int x = 0; x < out.width; ++x) {
        out.coverage[static_cast<std::size_t>(y * out.width + x)] = alphaAt(left + x, top + y);
      }
    }
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return out.width > 0;
}

}  // namespace engine
