/*
 * Holds the one clock that Time's static methods read and change. BeginFrame moves it on by one
 * step, and the deltas keep that step's values until the next call, so a scale changed in
 * mid-frame counts from the next BeginFrame.
 */
#include "engine/core/Time.h"

#include "engine/core/ProcessState.h"

namespace engine {
namespace {

struct Clock {
  float delta = 0.0f;
  float unscaledDelta = 0.0f;
  // Summed in double so that small steps still count after a long run; the getters narrow to
  // float.
  double time = 0.0;
  double unscaledTime = 0.0;
  float scale = 1.0f;
  int frames = 0;
  int targetFps = -1;
  bool background = false;
};

Clock& State() {
  static Clock clock;
  return clock;
}

[[maybe_unused]] const bool kReset = ProcessState::OnReset([] { State() = Clock{}; });

}  // namespace

float Time::deltaTime() { return State().delta; }
float Time::unscaledDeltaTime() { return State().unscaledDelta; }
float Time::time() { return static_cast<float>(State().time); }
float Time::unscaledTime() { return static_cast<float>(State().unscaledTime); }
float Time::timeScale() { return State().scale; }
void Time::timeScale(float scale) { State().scale = scale < 0.0f ? 0.0f : scale; }
int Time::frameCount() { return State().frames; }
int Time::targetFrameRate() { return State().targetFps; }
void Time::targetFrameRate(int fps) { State().targetFps = fps; }
bool Time::runInBackground() { return State().background; }
void Time::runInBackground(bool run) { State().background = run; }

void Time::BeginFrame(float unscaledSeconds) {
  Clock& clock = State();
  clock.unscaledDelta = unscaledSeconds;
  // At scale 0.5 a step of 0.02 s adds 0.01 to time and 0.02 to unscaledTime.
  clock.delta = unscaledSeconds * clock.scale;
  clock.unscaledTime += unscaledSeconds;
  clock.time += clock.delta;
  ++clock.frames;
}

void Time::Reset() { State() = Clock{}; }

}  // namespace engine
