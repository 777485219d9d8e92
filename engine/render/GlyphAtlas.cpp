#include "engine/render/GlyphAtlas.h"

#include "engine/ui/Font.h"

namespace engine {
namespace {
constexpr int kPadding = 1;
constexpr int kMaxSize = 4096;
}  // namespace

GlyphAtlas::GlyphAtlas(int size) { Allocate(size); }

GlyphAtlas::~GlyphAtlas() {
  if (texture_) glDeleteTextures(1, &texture_);
}

void GlyphAtlas::Allocate(int size) {
  if (texture_) glDeleteTextures(1, &texture_);
  size_ = size;
  shelves_.clear();
  nextShelfY_ = 0;
  entries_.clear();
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  std::vector<std::uint8_t> zeros(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, zeros.data());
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
  solidUv_ = (glm::vec2(static_cast<float>(x), static_cast<float>(y)) + 2.0f) / static_cast<float>(size);
}

bool GlyphAtlas::Place(int width, int height, int& x, int& y) {
  const int w = width + kPadding;
  const int h = height + kPadding;
  for (Shelf& shelf : shelves_) {
    // A shelf much taller than the glyph would waste its height.
    if (h <= shelf.height && h * 10 >= shelf.height * 7 && shelf.x + w <= size_) {
      x = shelf.x;
      y = shelf.y;
      shelf.x += w;
      return true;
    }
  }
  if (nextShelfY_ + h > size_ || w > size_) return false;
  shelves_.push_back({nextShelfY_, h, w});
  x = 0;
  y = nextShelfY_;
  nextShelfY_ += h;
  return true;
}

const GlyphAtlas::Entry& GlyphAtlas::Find(const Font& font, bool bold, char32_t codepoint,
                                          const std::function<void()>& beforeReset) {
  const std::uint64_t key = (static_cast<std::uint64_t>(font.pixelSize()) << 33) |
                            (static_cast<std::uint64_t>(bold ? 1 : 0) << 32) | codepoint;
  if (auto it = entries_.find(key); it != entries_.end()) return it->second;

  Font::Bitmap bitmap;
  Entry entry;
  if (font.Rasterize(codepoint, bitmap)) {
    int x = 0;
    int y = 0;
    if (!Place(bitmap.width, bitmap.height, x, y)) {
      if (beforeReset) beforeReset();
      ++resets_;
      Allocate(size_ < kMaxSize ? size_ * 2 : size_);
      if (!Place(bitmap.width, bitmap.height, x, y)) return entries_[key] = Entry{};  // larger than the atlas
    }
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, bitmap.width, bitmap.height, GL_RED, GL_UNSIGNED_BYTE,
                    bitmap.coverage.data());
    const float scale = 1.0f / static_cast<float>(size_);
    entry.uvMin = glm::vec2(static_cast<float>(x), static_cast<float>(y)) * scale;
    entry.uvMax = glm::vec2(static_cast<float>(x + bitmap.width), static_cast<float>(y + bitmap.height)) * scale;
    entry.width = bitmap.width;
    entry.height = bitmap.height;
    entry.left = bitmap.left;
    entry.top = bitmap.top;
    entry.ink = true;
  }
  return entries_[key] = entry;
}

}  // namespace engine
