/*
 * Converts a canvas to 8-bit RGBA, wraps those bytes in an SDL surface and has SDL_image write it
 * out.
 */
#include "Png.h"

#include <SDL.h>
#include <SDL_image.h>

namespace assetgen {

bool SavePng(const Canvas& canvas, const std::string& path, std::string& error) {
  std::vector<std::uint8_t> rgba = canvas.ToRgba8();
  // The surface borrows the pixels of `rgba` without copying them, so the vector must stay alive
  // and unresized until the surface is freed.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), canvas.Width(), canvas.Height(), 32,
                                                            canvas.Width() * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    error = SDL_GetError();
    return false;
  }
  const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
  if (!ok) error = IMG_GetError();
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace assetgen
