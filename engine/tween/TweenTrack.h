#pragma once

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
};

}  // namespace engine
