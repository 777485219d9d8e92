/*
 * Steps the application by a fixed time, testing quit and the frame limit before each callback,
 * and counts completed frames.
 */
#include "engine/platform/HeadlessApp.h"

#include "engine/core/Application.h"

namespace engine {

int HeadlessApp::Run(const BeforeFrame& beforeFrame, int maxFrames) {
  int frames = 0;
  while (!app_.quitRequested() && (maxFrames <= 0 || frames < maxFrames)) {
    if (beforeFrame && !beforeFrame()) break;
    app_.RunFrame(kFrameSeconds);
    ++frames;
  }
  return frames;
}

}  // namespace engine
