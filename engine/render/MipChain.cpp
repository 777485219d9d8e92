/*
 * Shrinks a picture to its next mipmap level by averaging blocks of texels. Feeding each result
 * back in walks down the chain to 1 × 1.
 */
#include "engine/render/MipChain.h"

#include <algorithm>
#include <cstddef>

namespace engine {

MipChain::Level MipChain::Halve(const std::uint8_t* rgba, int width, int height) {
  Level level;
  // An odd side longer than 1 loses its last row or column: width 5 gives 2 texels, which cover
  // columns 0 to 3.
  level.width = std::max(1, width / 2);
  level.height = std::max(1, height / 2);
  level.rgba.resize(static_cast<std::size_t>(level.width) * static_cast<std::size_t>(level.height) * 4);
  // Each texel below covers a block of 2 × 2 above, or 2 × 1 (1 × 2) where a side is 1 long.
  const int blockWidth = width > 1 ? 2 : 1;
  const int blockHeight = height > 1 ? 2 : 1;
  const unsigned texels = static_cast<unsigned>(blockWidth * blockHeight);
  std::uint8_t* out = level.rgba.data();
  for (int y = 0; y < level.height; ++y) {
    for (int x = 0; x < level.width; ++x) {
      unsigned sums[4] = {0, 0, 0, 0};
      for (int dy = 0; dy < blockHeight; ++dy) {
        const std::size_t row = static_cast<std::size_t>(y * blockHeight + dy) * static_cast<std::size_t>(width);
        for (int dx = 0; dx < blockWidth; ++dx) {
          const std::uint8_t* texel = rgba + (row + static_cast<std::size_t>(x * blockWidth + dx)) * 4;
          for (int c = 0; c < 4; ++c) sums[c] += texel[c];
        }
      }
      // Adding half the divisor rounds to nearest: a sum of 11 over 4 texels gives 13 / 4 = 3,
      // where plain division gives 2.
      for (const unsigned sum : sums) *out++ = static_cast<std::uint8_t>((sum + texels / 2) / texels);
    }
  }
  return level;
}

}  // namespace engine
