#include "engine/render/GlyphAtlas.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr int kPadding = 1;
constexpr int kMaxSize = 4096;
constexpr float kDilationSteps = 4.0f;  // quarter pixels
constexpr std::uint64_t kMaxDilationSteps = (1u << 11) - 1;

// Font size, growth, weight and code point (21 bits) in one key.
std::uint64_t KeyOf(int pixelSize, std::uint64_t dilationSteps, bool bold, char32_t codepoint) {
  return (static_cast<std::uint64_t>(pixelSize) << 33) | (std::min(dilationSteps, kMaxDilationSteps) << 22) |
         (static_cast<std::uint64_t>(bold ? 1 : 0) << 21) | (codepoint & 0x1fffffu);
}

}  // namespace

Font::Bitmap GlyphAtlas::Dilate(const Font::Bitmap& glyph, float radius) {
  if (!(radius > 0.0f) || glyph.width <= 0 || glyph.height <= 0) return glyph;
  // A fully inked pixel reaches radius + 1 from its centre.
  const int reach = static_cast<int>(std::ceil(radius + 1.0f));
  Font::Bitmap out;
  out.width = glyph.width + 2 * reach;
  out.height = glyph.height + 2 * reach;
  out.left = glyph.left - reach;
  out.top = glyph.top - reach;
  // Each pixel's strongest reach, max(radius + c − distance), spread in two
  // raster passes over the steps of a 5×5 chamfer mask (at most 3 % over
  // the true distance), so the cost does not grow with the radius. A border of
  // two unreached pixels spares the passes any bounds checks.
  constexpr int kBorder = 2;
  const int stride = out.width + 2 * kBorder;
  const int rows = out.height + 2 * kBorder;
  std::vector<float> reachLeft(static_cast<std::size_t>(stride) * static_cast<std::size_t>(rows), -1.0f);
  const int inset = kBorder + reach;
  for (int y = 0; y < glyph.height; ++y) {
    for (int x = 0; x < glyph.width; ++x) {
      const int c = glyph.coverage[static_cast<std::size_t>(y * glyph.width + x)];
      if (c > 0) reachLeft[static_cast<std::size_t>((y + inset) * stride + x + inset)] = radius + static_cast<float>(c) / 255.0f;
    }
  }
  // The neighbours a forward pass has already visited, as index offsets
  // with their lengths; the backward pass uses them mirrored.
  const float diagonal = std::sqrt(2.0f);
  const float knight = std::sqrt(5.0f);
  const std::ptrdiff_t s = stride;
  const std::pair<std::ptrdiff_t, float> steps[] = {
      {-1, 1.0f},         {-s - 1, diagonal}, {-s, 1.0f},         {-s + 1, diagonal},
      {-s - 2, knight},   {-2 * s - 1, knight}, {-2 * s + 1, knight}, {-s + 2, knight}};
  float* field = reachLeft.data();
  for (int y = kBorder; y < rows - kBorder; ++y) {
    for (int x = kBorder; x < stride - kBorder; ++x) {
      float* here = field + static_cast<std::ptrdiff_t>(y) * s + x;
      for (const auto& [offset, length] : steps) *here = std::max(*here, here[offset] - length);
    }
  }
  for (int y = rows - kBorder - 1; y >= kBorder; --y) {
    for (int x = stride - kBorder - 1; x >= kBorder; --x) {
      float* here = field + static_cast<std::ptrdiff_t>(y) * s + x;
      for (const auto& [offset, length] : steps) *here = std::max(*here, here[-offset] - length);
    }
  }
  out.coverage.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
  for (int y = 0; y < out.height; ++y) {
    const float* row = field + static_cast<std::ptrdiff_t>(y + kBorder) * s + kBorder;
    for (int x = 0; x < out.width; ++x) {
      out.coverage[static_cast<std::size_t>(y * out.width + x)] =
          static_cast<std::uint8_t>(std::clamp(row[x], 0.0f, 1.0f) * 255.0f + 0.5f);
    }
  }
  return out;
}

GlyphAtlas::GlyphAtlas(int width, int height) { Allocate(width, height); }

GlyphAtlas::~GlyphAtlas() {
  if (texture_) glDeleteTextures(1, &texture_);
}

void GlyphAtlas::Allocate(int width, int height) {
  if (texture_) glDeleteTextures(1, &texture_);
  width_ = width;
  height_ = height;
  shelves_.clear();
  nextShelfY_ = 0;
  entries_.clear();
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  std::vector<std::uint8_t> zeros(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, zeros.data());
  // Glyphs are drawn at their own pixel size: nearest keeps them sharp on
  // whole pixels, linear keeps rotated and scaled ones smooth.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // A 4×4 solid block first; its centre is sampled for plain rectangles.
  int x = 0;
  int y = 0;
  Place(4, 4, x, y);
  const std::vector<std::uint8_t> solid(16, 255);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, 4, 4, GL_RED, GL_UNSIGNED_BYTE, solid.data());
  solidUv_ = (glm::vec2(static_cast<float>(x), static_cast<float>(y)) + 2.0f) / Size();
}

bool GlyphAtlas::Place(int width, int height, int& x, int& y) {
  const int w = width + kPadding;
  const int h = height + kPadding;
  for (Shelf& shelf : shelves_) {
    // A shelf much taller than the glyph would waste its height.
    if (h <= shelf.height && h * 10 >= shelf.height * 7 && shelf.x + w <= width_) {
      x = shelf.x;
      y = shelf.y;
      shelf.x += w;
      return true;
    }
  }
  if (nextShelfY_ + h > height_ || w > width_) return false;
  shelves_.push_back({nextShelfY_, h, w});
  x = 0;
  y = nextShelfY_;
  nextShelfY_ += h;
  return true;
}

const GlyphAtlas::Entry& GlyphAtlas::Find(const Font& font, bool bold, char32_t codepoint, float dilation,
                                          const std::function<void()>& beforeReset) {
  const auto steps = dilation > 0.0f ? static_cast<std::uint64_t>(std::lround(dilation * kDilationSteps)) : 0u;
  const std::uint64_t key = KeyOf(font.pixelSize(), steps, bold, codepoint);
  if (auto it = entries_.find(key); it != entries_.end()) return it->second;

  Font::Bitmap bitmap;
  Entry entry;
  if (font.Rasterize(codepoint, bitmap)) {
    if (steps > 0) bitmap = Dilate(bitmap, static_cast<float>(std::min(steps, kMaxDilationSteps)) / kDilationSteps);
    int x = 0;
    int y = 0;
    if (!Place(bitmap.width, bitmap.height, x, y)) {
      if (beforeReset) beforeReset();
      ++resets_;
      if (height_ < width_) {
        Allocate(width_, height_ * 2);
      } else {
        Allocate(std::min(width_ * 2, kMaxSize), std::min(height_ * 2, kMaxSize));
      }
      if (!Place(bitmap.width, bitmap.height, x, y)) return entries_[key] = Entry{};  // larger than the atlas
    }
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, bitmap.width, bitmap.height, GL_RED, GL_UNSIGNED_BYTE,
                    bitmap.coverage.data());
    entry.uvMin = glm::vec2(static_cast<float>(x), static_cast<float>(y)) / Size();
    entry.uvMax = glm::vec2(static_cast<float>(x + bitmap.width), static_cast<float>(y + bitmap.height)) / Size();
    entry.width = bitmap.width;
    entry.height = bitmap.height;
    entry.left = bitmap.left;
    entry.top = bitmap.top;
    entry.ink = true;
  }
  return entries_[key] = entry;
}

}  // namespace engine
