#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/render/Renderer.h"

namespace engine {

class SceneManager;

// The engine system that draws a frame at FrameStage::Render with its
// Renderer (GlRenderer in a window, NullRenderer headless) and writes
// screenshots.
class RenderSystem final : public EngineSystem {
 public:
  RenderSystem(SceneManager& scenes, std::unique_ptr<Renderer> renderer);

  // The current Application's RenderSystem, or nullptr when it has none.
  static RenderSystem* Find();

  // The renderer in use (one must be set).
  Renderer& renderer() { return *renderer_; }
  // Replaces the renderer; nullptr stops drawing (a window closing).
  void SetRenderer(std::unique_ptr<Renderer> renderer) { renderer_ = std::move(renderer); }
  int framesRendered() const { return frames_; }

  // Writes the next frame drawn to `path` as PNG, then calls `done` with
  // whether it worked (a NullRenderer has no pixels: false).
  void RequestScreenshot(std::string path, std::function<void(bool)> done = {});
  // Writes the frame drawn last to `path` now (call after RunFrame and
  // before the window shows the frame).
  bool SaveScreenshot(const std::string& path, std::string* error = nullptr);

  void Step(FrameStage stage) override;

 private:
  struct Request {
    std::string path;
    std::function<void(bool)> done;
  };

  SceneManager& scenes_;
  std::unique_ptr<Renderer> renderer_;
  std::vector<Request> requests_;
  int frames_ = 0;
};

}  // namespace engine
