#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A picture for UI images: RGBA pixels (straight alpha, rows top to bottom)
// kept in memory, and a texture that a renderer uploads on first use.
// Sprites are shared and immutable once loaded.
class Sprite {
 public:
  // The PNG behind the resource path ("ui/atlas/icon/mainui_jinbi" →
  // "<asset root>/ui/atlas/icon/mainui_jinbi.png"); nullptr when there is no
  // such file. An unreadable file logs an error and also gives nullptr.
  // Each call reads the file again (callers cache: ResManager).
  static std::shared_ptr<const Sprite> Load(const std::string& path);
  // Like Load, but shares one sprite per path among prefab widgets while
  // any of them holds it.
  static std::shared_ptr<const Sprite> Shared(const std::string& path);
  // A sprite from pixels in memory (tests, generated pictures).
  static std::shared_ptr<const Sprite> FromPixels(std::string name, int width, int height,
                                                  std::vector<std::uint8_t> rgba);
  // Files read by Load so far (tests check caching with it).
  static int LoadCount();

  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }

  // The renderer's texture for this sprite: which renderer made it (0 none)
  // and its handle. Only a renderer touches it.
  struct TextureSlot {
    std::uint32_t owner = 0;
    std::uint32_t handle = 0;
  };
  TextureSlot& texture() const { return texture_; }

  Sprite(std::string name, int width, int height, std::vector<std::uint8_t> rgba);

 private:
  std::string name_;
  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;
  mutable TextureSlot texture_;
};

}  // namespace engine
