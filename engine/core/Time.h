#pragma once

namespace engine {

// Frame timing. The frame loop advances it once per frame; headless runs feed
// it a fixed step, windowed runs the measured one.
class Time {
 public:
  // Scaled seconds of the current frame (unscaled × timeScale).
  static float deltaTime();
  static float unscaledDeltaTime();
  // Scaled and unscaled seconds since start.
  static float time();
  static float unscaledTime();
  // Factor applied to every scaled wait, tween and animation; default 1.
  static float timeScale();
  static void timeScale(float scale);
  // Frames completed since start (the first frame is frame 1).
  static int frameCount();

  // Frames per second the window loop aims for; -1 means as fast as possible.
  static int targetFrameRate();
  static void targetFrameRate(int fps);
  // Whether the game keeps running while the application is in the background.
  static bool runInBackground();
  static void runInBackground(bool run);

  // Called by the frame loop at the start of each frame.
  static void BeginFrame(float unscaledSeconds);
  // Back to a fresh clock. Tests and a new Application only.
  static void Reset();
};

}  // namespace engine
