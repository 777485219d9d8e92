#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A picture for UI images: its size, the RGBA pixels behind it (straight
// alpha, rows top to bottom) and a texture that a renderer uploads on first
// use. A sprite loaded from a file keeps only the file's name and size: the
// pixels are decoded when a renderer uploads them, so a headless run never
// decodes a picture and a window run does not keep a second copy of what
// its textures hold. Sprites are shared and immutable once loaded.
class Sprite {
 public:
  // The PNG behind the resource path ("ui/atlas/icon/mainui_jinbi" →
  // "<asset root>/ui/atlas/icon/mainui_jinbi.png"); nullptr when there is no
  // such file. A file that is not a PNG (its signature or header is wrong)
  // logs an error and also gives nullptr.
  // Each call reads the file again (callers share: Shared).
  static std::shared_ptr<const Sprite> Load(const std::string& path);
  // Like Load, but shares one sprite per path while anyone holds it, and
  // reads a file again only once it has changed.
  static std::shared_ptr<const Sprite> Shared(const std::string& path);
  // A sprite from pixels in memory (tests, generated pictures).
  static std::shared_ptr<const Sprite> FromPixels(std::string name, int width, int height,
                                                  std::vector<std::uint8_t> rgba);
  // Files read by Load so far (tests check caching with it).
  static int LoadCount();
  // Files decoded by DecodePixels so far (tests check that loading alone
  // decodes nothing).
  static int DecodeCount();

  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // width × height RGBA pixels: those given to FromPixels, or the file
  // decoded anew on each call (on any thread: the pictures of a window's
  // first frame are decoded while it opens). A file that no
  // longer decodes, or decodes to another size, logs an error and gives
  // transparent pixels.
  std::vector<std::uint8_t> DecodePixels() const;

  // The renderer's texture for this sprite: which renderer made it (0 none),
  // its handle and the renderer's frame that last used it. Only a renderer
  // touches it.
  struct TextureSlot {
    std::uint32_t owner = 0;
    std::uint32_t handle = 0;
    std::uint64_t lastUsed = 0;
  };
  TextureSlot& texture() const { return texture_; }

  // A sprite of `rgba` pixels, or, when `file` is given, of that PNG's
  // pixels (then `rgba` is empty). Use Load or FromPixels.
  Sprite(std::string name, int width, int height, std::vector<std::uint8_t> rgba, std::string file = "");

 private:
  std::string name_;
  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;  // in-memory sprites only
  std::string file_;                  // file sprites only: the PNG decoded on demand
  mutable TextureSlot texture_;
};

}  // namespace engine
