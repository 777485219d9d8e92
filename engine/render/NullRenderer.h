#pragma once

#include "engine/render/Renderer.h"

namespace engine {

// The renderer of headless runs: draws nothing and keeps no pixels, but
// counts its frames.
class NullRenderer final : public Renderer {
 public:
  void Resize(glm::ivec2 drawableSize) override { size_ = drawableSize; }
  glm::ivec2 drawableSize() const override { return size_; }
  void BeginFrame() override {}
  void DrawScene(const SceneManager&) override {}
  void DrawUi(const SceneManager&) override {}
  void EndFrame() override { ++frames_; }
  bool ReadPixels(PixelImage&) override { return false; }

  int framesDrawn() const { return frames_; }

 private:
  glm::ivec2 size_{540, 960};
  int frames_ = 0;
};

}  // namespace engine
