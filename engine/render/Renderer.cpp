/*
 * Fixes the order of the steps of a frame, with the UI drawn after the scene, and writes pixels to
 * a PNG through SDL_image.
 */
#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

namespace engine {

void Renderer::RenderFrame(const SceneManager& scenes) {
  BeginFrame();
  DrawScene(scenes);
  DrawUi(scenes);
  EndFrame();
}

bool SavePng(const PixelImage& image, const std::string& path, std::string* error) {
  // SDL reads through a bare pointer, so the buffer must match the size exactly: 2 × 3 pixels need
  // 24 bytes.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
    if (error) *error = "no pixels to write";
    return false;
  }
  // The surface borrows the pixels without copying them, so the image must outlive it.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()), image.width,
                                                            image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    if (error) *error = SDL_GetError();
    return false;
  }
  const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
  if (!ok && error) *error = IMG_GetError();
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace engine
