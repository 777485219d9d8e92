#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class SceneManager;

// The pixels of a rendered frame: RGBA, 8 bits a channel, top row first.
struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// Writes `image` as a PNG file; false (and *error) when it cannot.
bool SavePng(const PixelImage& image, const std::string& path, std::string* error = nullptr);

// What the last frame drew (for benchmarks and tests).
struct FrameStats {
  int meshes = 0;     // MeshRenderers drawn
  int meshDraws = 0;  // GL draw calls for them
  int uiQuads = 0;
  int uiBatches = 0;  // GL draw calls for the UI
  int glyphs = 0;
  // Fragments that went through the shaders and reached the frame (all of
  // the UI's, the scene's that passed the depth test), and the pixels of the
  // canvas area on screen; both 0 unless the renderer was asked to count
  // (GlRenderer::CountPixels).
  std::uint64_t pixelsShaded = 0;
  std::uint64_t pixelsOnScreen = 0;

  int drawCalls() const { return meshDraws + uiBatches; }
  // Pixels shaded per pixel on screen; 0 when not counted.
  double overdraw() const {
    return pixelsOnScreen ? static_cast<double>(pixelsShaded) / static_cast<double>(pixelsOnScreen) : 0.0;
  }
};

// Draws frames of the loaded scenes: the 3D scene through the main Camera,
// then every Canvas in sorting order. The canvas (720 × 1280 reference
// pixels) is letterboxed into the drawable at 9:16; the bars stay black.
// A frame is BeginFrame, DrawScene, DrawUi, EndFrame; the window shows it
// afterwards (SdlApp swaps buffers), so ReadPixels between EndFrame and the
// swap reads the frame just drawn.
class Renderer {
 public:
  virtual ~Renderer() = default;

  // The drawable's size in pixels (the window's, on high-DPI screens more).
  virtual void Resize(glm::ivec2 drawableSize) = 0;
  virtual glm::ivec2 drawableSize() const = 0;

  virtual void BeginFrame() = 0;
  virtual void DrawScene(const SceneManager& scenes) = 0;
  virtual void DrawUi(const SceneManager& scenes) = 0;
  virtual void EndFrame() = 0;
  // The frame drawn last; false when this renderer keeps no pixels.
  virtual bool ReadPixels(PixelImage& out) = 0;
  virtual FrameStats stats() const { return {}; }

  // BeginFrame, DrawScene, DrawUi and EndFrame.
  void RenderFrame(const SceneManager& scenes);
};

}  // namespace engine
