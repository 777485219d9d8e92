/*
 * Draws a frame at the render stage, then serves the screenshots asked for since the last one.
 * Requests wait in a queue because they need the pixels of a finished frame; while no renderer is
 * set, they stay there.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/Log.h"

namespace engine {

RenderSystem::RenderSystem(SceneManager& scenes, std::unique_ptr<Renderer> renderer)
    : scenes_(scenes), renderer_(std::move(renderer)) {}

RenderSystem* RenderSystem::Find() {
  return Application::Exists() ? Application::Current().System<RenderSystem>() : nullptr;
}

void RenderSystem::RequestScreenshot(std::string path, std::function<void(bool)> done) {
  requests_.push_back({std::move(path), std::move(done)});
}

bool RenderSystem::SaveScreenshot(const std::string& path, std::string* error) {
  PixelImage image;
  if (!renderer_ || !renderer_->ReadPixels(image)) {
    if (error) *error = "this renderer keeps no pixels";
    return false;
  }
  return SavePng(image, path, error);
}

void RenderSystem::Step(FrameStage stage) {
  if (stage != FrameStage::Render || !renderer_) return;
  renderer_->RenderFrame(scenes_);
  ++frames_;
  if (requests_.empty()) return;
  std::vector<Request> due;
  // The queue is emptied before any callback runs, so a callback that requests another screenshot
  // queues it for the next frame instead of changing the vector being looped over.
  due.swap(requests_);
  for (Request& request : due) {
    std::string error;
    const bool ok = SaveScreenshot(request.path, &error);
    if (ok) {
      Log::Info("screenshot written to " + request.path);
    } else {
      Log::Error("screenshot " + request.path + " not written: " + error);
    }
    if (request.done) request.done(ok);
  }
}

}  // namespace engine
