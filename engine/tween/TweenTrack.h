#pragma once

#include <cstddef>

#include "engine/core/KeptBlocks.h"

namespace engine {

// What a tween drives: one value of some type, read once when the tween
// starts and written at every step. The Tween owns the timing; a track only
// turns eased progress into a value.
class TweenTrack {
 public:
  virtual ~TweenTrack() = default;
  // Reads the start value; called once, at the tween's first playing step.
  virtual void Begin() = 0;
  // Writes the value at eased progress `t` (0 = start, 1 = end).
  virtual void Apply(float t) = 0;

  // Tracks of ended tweens serve the next ones of their size, so that
  // starting a tween allocates nothing once the game is warm.
  static void* operator new(std::size_t size) { return kept_blocks::Take(size); }
  static void operator delete(void* track, std::size_t size) noexcept { kept_blocks::Give(track, size); }
};

}  // namespace engine
