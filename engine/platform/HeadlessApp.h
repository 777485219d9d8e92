#pragma once

#include <functional>

namespace engine {

class Application;

// Runs the frame loop with no window, no GPU and no audio device, on a
// virtual clock: every frame advances exactly 1/60 s of game time, as fast
// as the CPU allows.
class HeadlessApp {
 public:
  static constexpr float kFrameSeconds = 1.0f / 60.0f;

  explicit HeadlessApp(Application& app) : app_(app) {}

  // Called before each frame; returning false ends the run.
  using BeforeFrame = std::function<bool()>;

  // Runs until `beforeFrame` says stop, the application quits, or
  // `maxFrames` frames have run (0: no bound). Returns the frames run.
  int Run(const BeforeFrame& beforeFrame, int maxFrames = 0);

 private:
  Application& app_;
};

}  // namespace engine
