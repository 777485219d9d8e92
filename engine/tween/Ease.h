#pragma once

namespace engine {

// Easing curves for tweens: the standard Penner formulas, each mapping play
// progress 0..1 to eased progress with f(0) = 0 and f(1) = 1.
enum class Ease {
  Linear,
  InQuad,
  OutQuad,  // the default of every tween
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuint,
  OutQuint,
  InOutQuint,
  InSine,
  OutSine,
  InOutSine,
};

// Eased progress of `ease` at progress `t`; 0 at or below 0, 1 at or above 1.
float EaseAt(Ease ease, float t);

}  // namespace engine
