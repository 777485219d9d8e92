#include "engine/ui/Sprite.h"

#include <map>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {
namespace {
int loads = 0;
}

Sprite::Sprite(std::string name, int width, int height, std::vector<std::uint8_t> rgba)
    : name_(std::move(name)), width_(width), height_(height), pixels_(std::move(rgba)) {}

std::shared_ptr<const Sprite> Sprite::FromPixels(std::string name, int width, int height,
                                                 std::vector<std::uint8_t> rgba) {
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    return nullptr;
  }
  return std::make_shared<const Sprite>(std::move(name), width, height, std::move(rgba));
}

std::shared_ptr<const Sprite> Sprite::Load(const std::string& path) {
  if (path.empty() || !Resources::Exists(path, ".png")) return nullptr;
  const std::string file = Resources::FileFor(path, ".png").string();
  ++loads;
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) {
    Log::Error("Sprite: cannot read " + file + ": " + IMG_GetError());
    return nullptr;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    Log::Error("Sprite: cannot convert " + file + ": " + SDL_GetError());
    return nullptr;
  }
  const int width = rgba->w;
  const int height = rgba->h;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < height; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
    std::copy(row, row + width * 4, pixels.begin() + static_cast<std::ptrdiff_t>(y) * width * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return std::make_shared<const Sprite>(path, width, height, std::move(pixels));
}

std::shared_ptr<const Sprite> Sprite::Shared(const std::string& path) {
  // Keyed by file, so a test that moves the asset root gets fresh sprites.
  static std::map<std::string, std::weak_ptr<const Sprite>> shared;
  auto& slot = shared[Resources::FileFor(path, ".png").string()];
  if (auto existing = slot.lock()) return existing;
  std::shared_ptr<const Sprite> sprite = Load(path);
  if (sprite) slot = sprite;
  return sprite;
}

int Sprite::LoadCount() { return loads; }

}  // namespace engine
