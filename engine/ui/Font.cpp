#include "engine/ui/Font.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <map>

#include <SDL_ttf.h>
#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include "engine/core/Log.h"
#include "engine/ui/CharClass.h"

namespace engine {
namespace {

constexpr int kOpeningSize = 32;  // any: each Font sets its own size on use

struct FaceFile {
  std::string file;
  int index = 0;
};

// The browser build has no threads: there the work runs when first needed.
#ifdef __EMSCRIPTEN__
constexpr std::launch kBackground = std::launch::deferred;
#else
constexpr std::launch kBackground = std::launch::async;
#endif

#ifndef __EMSCRIPTEN__
// Asks fontconfig (already started) for a face of one weight that has both
// Chinese and Latin letters.
FaceFile MatchFace(bool bold) {
  FaceFile face;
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
  return face;
}
#endif

std::array<std::string, 2>& PreferredFiles() {
  static std::array<std::string, 2> files;
  return files;
}

// Both weights in one start of fontconfig, which reads its whole
// configuration each time it starts.
std::array<FaceFile, 2> FindFaces() {
  std::array<FaceFile, 2> faces;
  if (const char* forced = std::getenv("TAPBRAWL_FONT"); forced && *forced) {
    faces[0].file = faces[1].file = forced;
    return faces;
  }
  // A subset of a few hundred characters opens in a fraction of the time and
  // memory a whole CJK collection takes, and needs no fontconfig.
  const std::array<std::string, 2>& preferred = PreferredFiles();
  std::error_code error;
  if (!preferred[0].empty() && std::filesystem::is_regular_file(preferred[0], error) &&
      std::filesystem::is_regular_file(preferred[1], error)) {
    faces[0].file = preferred[0];
    faces[1].file = preferred[1];
    return faces;
  }
#ifdef __EMSCRIPTEN__
  // The page packages a subset of Noto Sans CJK holding the game's own characters.
  faces[0].file = "/fonts/TapBrawlSans-Regular.otf";
  faces[1].file = "/fonts/TapBrawlSans-Bold.otf";
  return faces;
#else
  if (!FcInit()) return faces;
  faces[0] = MatchFace(false);
  faces[1] = MatchFace(true);
  // Only the file names are kept: fontconfig's caches can go (and no longer
  // show up as leaks under LeakSanitizer).
  FcFini();
  return faces;
#endif
}

// The search, started once (by FindFacesInBackground or the first font).
const std::shared_future<std::array<FaceFile, 2>>& FaceSearch() {
  static const std::shared_future<std::array<FaceFile, 2>> search = std::async(kBackground, FindFaces).share();
  return search;
}

const FaceFile& FaceFileOf(bool bold) { return FaceSearch().get()[bold ? 1 : 0]; }

std::map<std::pair<int, bool>, std::shared_ptr<const Font>>& Cache() {
  static std::map<std::pair<int, bool>, std::shared_ptr<const Font>> cache;
  return cache;
}

}  // namespace

struct Font::Face {
  TTF_Font* font = nullptr;
  int size = 0;  // the size the face is set to now
  ~Face() {
    if (TTF_WasInit()) TTF_CloseFont(font);
  }
};

namespace {

// The faces opened ahead by FindFacesInBackground, held until ClearCache.
struct Ahead {
  std::future<std::array<std::shared_ptr<Font::Face>, 2>> opening;
  std::array<std::shared_ptr<Font::Face>, 2> faces;
};
Ahead& OpenedAhead() {
  static Ahead ahead;
  return ahead;
}

// Waits for the faces opened ahead, if any are on their way.
void TakeFacesOpenedAhead() {
  Ahead& ahead = OpenedAhead();
  if (ahead.opening.valid()) ahead.faces = ahead.opening.get();
}

// The open face of a weight while some Font uses it; opened at `pixelSize`.
std::shared_ptr<Font::Face> OpenFace(bool bold, int pixelSize) {
  static std::weak_ptr<Font::Face> open[2];
  if (auto face = open[bold ? 1 : 0].lock()) return face;
  const FaceFile& file = FaceFileOf(bold);
  if (file.file.empty()) return nullptr;
  TTF_Font* font = TTF_OpenFontIndex(file.file.c_str(), pixelSize, file.index);
  if (!font) return nullptr;
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  auto face = std::make_shared<Font::Face>();
  face->font = font;
  face->size = pixelSize;
  open[bold ? 1 : 0] = face;
  return face;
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

void Font::PreferFaceFiles(std::string regular, std::string bold) {
  PreferredFiles() = {std::move(regular), std::move(bold)};
}

void Font::FindFacesInBackground() {
  Ahead& ahead = OpenedAhead();
  if (ahead.opening.valid() || TTF_WasInit()) return;
  // Nothing else touches SDL_ttf until the first Get, which waits for this.
  ahead.opening = std::async(kBackground, [] {
    std::array<std::shared_ptr<Face>, 2> faces;
    FaceSearch().wait();
    if (TTF_Init() != 0) return faces;  // Get tries again, and says why
    for (bool bold : {false, true}) faces[bold ? 1 : 0] = OpenFace(bold, kOpeningSize);
    return faces;
  });
}

const std::string& Font::FileFor(bool bold, int* faceIndex) {
  const FaceFile& face = FaceFileOf(bold);
  if (faceIndex) *faceIndex = face.index;
  return face.file;
}

std::shared_ptr<const Font> Font::Get(int pixelSize, bool bold) {
  TakeFacesOpenedAhead();
  pixelSize = std::clamp(pixelSize, 1, 512);
  auto& cache = Cache();
  const auto key = std::make_pair(pixelSize, bold);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  std::shared_ptr<const Font> font;
  if (EnsureTtf()) {
    const FaceFile& file = FaceFileOf(bold);
    if (!file.file.empty()) {
      if (std::shared_ptr<Face> face = OpenFace(bold, pixelSize)) {
        font = std::make_shared<const Font>(std::move(face), pixelSize);
        static bool told[2] = {false, false};
        if (!told[bold ? 1 : 0]) Log::Info(std::string("Font: ") + (bold ? "bold" : "regular") + " face " + file.file);
        told[bold ? 1 : 0] = true;
      } else {
        static bool told = false;
        if (!told) Log::Error("Font: cannot open " + file.file + ": " + TTF_GetError());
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

void Font::ClearCache() {
  TakeFacesOpenedAhead();
  OpenedAhead().faces = {};
  Cache().clear();
}

Font::Font(std::shared_ptr<Face> face, int pixelSize) : face_(std::move(face)), pixelSize_(pixelSize) {
  TTF_Font* font = Sized();
  ascent_ = TTF_FontAscent(font);
  descent_ = -TTF_FontDescent(font);
  height_ = TTF_FontHeight(font);
  lineSkip_ = TTF_FontLineSkip(font);
  asciiAdvance_.fill(-1);
  // Most CJK fonts carry no kerning table SDL_ttf can read; skip the calls then.
  kerning_ = TTF_GetFontKerningSizeGlyphs32(font, 'A', 'V') != 0 || TTF_GetFontKerningSizeGlyphs32(font, 'T', 'o') != 0;
}

Font::~Font() = default;

TTF_Font* Font::Sized() const {
  // Changing the size empties SDL_ttf's glyph cache; glyphs are cached here
  // (advances) and in the atlas (bitmaps), so sizes seldom alternate.
  if (face_->size != pixelSize_ && TTF_SetFontSize(face_->font, pixelSize_) == 0) face_->size = pixelSize_;
  return face_->font;
}

int Font::Advance(char32_t codepoint) const {
  if (codepoint < 128 && asciiAdvance_[codepoint] >= 0) return asciiAdvance_[codepoint];
  if (codepoint >= 128) {
    if (auto it = advances_.find(codepoint); it != advances_.end()) return it->second;
  }
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (TTF_GlyphMetrics32(Sized(), codepoint, &minx, &maxx, &miny, &maxy, &advance) != 0) advance = 0;
  if (codepoint < 128) {
    asciiAdvance_[codepoint] = static_cast<std::int16_t>(advance);
  } else {
    advances_[codepoint] = advance;
  }
  return advance;
}

int Font::Kerning(char32_t previous, char32_t next) const {
  if (!kerning_ || previous == 0) return 0;
  return TTF_GetFontKerningSizeGlyphs32(Sized(), previous, next);
}

bool Font::HasGlyph(char32_t codepoint) const { return TTF_GlyphIsProvided32(face_->font, codepoint) != 0; }

bool Font::Rasterize(char32_t codepoint, Bitmap& out) const {
  out = Bitmap{};
  if (CharClass::IsSpace(codepoint)) return false;  // no ink to draw
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (TTF_GlyphMetrics32(Sized(), codepoint, &minx, &maxx, &miny, &maxy, &advance) != 0) return false;
  SDL_Surface* surface = TTF_RenderGlyph32_Blended(Sized(), codepoint, SDL_Color{255, 255, 255, 255});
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
