#pragma once

#include <vector>

namespace app {

class ScriptRunner;

// Decides the frame of a gauge tap aimed at an angle: fed the pointer's
// angle as each frame leaves it, it says when tapping now is nearer the aim
// than waiting another frame. A tap queued now is handled at the start of
// the next frame, before the pointer moves again, so the blow uses the
// angle just seen. The next angle is foreseen from the last three (the
// swing is smooth, and so is its turn at either end).
class GaugeAim {
 public:
  // `target` is the pointer's rotation to aim at, 0 to -108 degrees.
  explicit GaugeAim(float target) : target_(target) {}

  // True when `angle`, the pointer's rotation now, is as near the aim as
  // the pointer will come before it moves away again.
  bool TapNow(float angle);

 private:
  double Foreseen() const;

  float target_;
  std::vector<float> seen_;  // the last three angles, oldest first
};

// Adds `gauge A`: on a player's turn, tap the gauge on the frame where the
// swinging pointer is nearest to -A degrees (A from 0 to 108), through the
// normal tap path. Outside a swing the step fails.
void RegisterGaugeCommand(ScriptRunner& script);

}  // namespace app
