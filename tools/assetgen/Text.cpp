/*
 * Finds a font that covers Chinese and turns strings into alpha masks drawn with it. The result of
 * FindCjkFont goes to a TextRenderer, which opens a font for each size and outline on first use
 * and keeps it until destruction. Check Ok before rendering, because Render answers failure with
 * an empty mask and no other sign.
 */
#include "Text.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <string>

namespace assetgen {
namespace {

constexpr FcChar32 kZhong = 0x4E2D;  // 中, a character every Chinese font has

// Runs one fontconfig match and returns the file only if it really covers Chinese:
// fontconfig always answers with *some* font, even when nothing fits the pattern.
std::optional<FontFile> MatchCovering(FcPattern* pattern) {
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  std::optional<FontFile> found;
  if (match) {
    FcChar8* file = nullptr;
    FcCharSet* charset = nullptr;
    int index = 0;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetCharSet(match, FC_CHARSET, 0, &charset) == FcResultMatch && FcCharSetHasChar(charset, kZhong)) {
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
      // `file` and `charset` belong to `match`, so the path is copied into FontFile before `match`
      // is destroyed.
      found = FontFile{reinterpret_cast<const char*>(file), index};
    }
    FcPatternDestroy(match);
  }
  // The pattern is freed here, found or not, so callers hand it over and must not touch it again.
  FcPatternDestroy(pattern);
  return found;
}

}  // namespace

std::optional<FontFile> FindCjkFont() {
  if (!FcInit()) return std::nullopt;
  auto found = MatchCovering(FcNameParse(reinterpret_cast<const FcChar8*>("Noto Sans CJK SC:bold")));
  if (!found) {
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* charset = FcCharSetCreate();
    FcCharSetAddChar(charset, kZhong);
    FcPatternAddCharSet(pattern, FC_CHARSET, charset);
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_BOLD);
    FcCharSetDestroy(charset);
    found = MatchCovering(pattern);
  }
  return found;
}

TextRenderer::TextRenderer(FontFile font) : file_(std::move(font)) {
  if (!TTF_WasInit() && TTF_Init() != 0) return;
  // Opening one plain font at size 32 tests the file; it stays in the cache like the others.
  ok_ = Font(32, 0) != nullptr;
}

TextRenderer::~TextRenderer() {
  for (auto& [key, font] : fonts_)
    if (font) TTF_CloseFont(font);
}

TTF_Font* TextRenderer::Font(int pixelSize, int outline) {
  auto [it, inserted] = fonts_.try_emplace({pixelSize, outline}, nullptr);
  // The outline is a setting of the font object, so each pair of size and outline gets its own. A
  // failed open stays in the map as null and is not tried again.
  if (inserted) {
    it->second = TTF_OpenFontIndex(file_.path.c_str(), pixelSize, file_.index);
    if (it->second) {
      TTF_SetFontOutline(it->second, outline);
      TTF_SetFontHinting(it->second, TTF_HINTING_LIGHT);
    }
  }
  return it->second;
}

AlphaMask TextRenderer::Render(std::string_view utf8, int pixelSize, int outline) {
  AlphaMask mask;
  TTF_Font* font = Font(pixelSize, outline);
  // SDL_ttf needs a terminating zero, which a string_view does not promise.
  const std::string text(utf8);
  if (!font || text.empty()) return mask;
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (!rendered) return mask;
  // RGBA32 means bytes in R, G, B, A order on any machine, so alpha sits at x * 4 + 3 below.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (!rgba) return mask;

  mask.width = rgba->w;
  mask.height = rgba->h;
  // SDL_ttf draws an outlined string `outline` pixels further right and down.
  mask.ox = -outline;
  mask.oy = -outline;
  mask.alpha.resize(static_cast<std::size_t>(mask.width) * mask.height);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    // Rows are stepped by `pitch`, which may include padding after the pixels.
    const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x)
      mask.alpha[static_cast<std::size_t>(y) * mask.width + x] = row[x * 4 + 3] / 255.0f;
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return mask.Trimmed();
}

}  // namespace assetgen
