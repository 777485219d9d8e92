#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// The mipmap levels of an RGBA picture, made on the CPU. A software GL
// (llvmpipe) makes them with draws of its own whose shaders it must compile
// first, which doubles the shader compiles of a first frame; these are the
// same plain box filter at the cost of a third of the picture's pixels.
class MipChain {
 public:
  struct Level {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width × height texels, rows top to bottom
  };

  // The level below a `width` × `height` picture of at least one texel: half
  // its size rounded down (at least 1), each texel the rounded mean of the
  // 2 × 2 texels it covers (of the 2 or 1 left at an edge of a side 1 long).
  // Colours are averaged as given, so premultiply them first.
  static Level Halve(const std::uint8_t* rgba, int width, int height);
};

}  // namespace engine
