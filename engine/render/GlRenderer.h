#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/DimFold.h"
#include "engine/render/GlApi.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiGeometry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class GlMeshPass;
class GlUiPass;

// The OpenGL renderer. Needs a current GL 3.3 core or GLES 3.0 context and
// uses only what both have (no fixed function, no geometry shaders). Each
// frame: the 3D scene through the main Camera (Lambert + ambient from the
// Light, depth-tested), then every Canvas in sorting order (sprites as
// textured quads, text from a glyph atlas), alpha-blended, all inside the
// 9:16 letterbox.
class GlRenderer final : public Renderer {
 public:
  // nullptr and *error when the context lacks what is needed.
  static std::unique_ptr<GlRenderer> Create(glm::ivec2 drawableSize, std::string* error);
  ~GlRenderer() override;

  void Resize(glm::ivec2 drawableSize) override { drawable_ = drawableSize; }
  glm::ivec2 drawableSize() const override { return drawable_; }
  void BeginFrame() override;
  void DrawScene(const SceneManager& scenes) override;
  void DrawUi(const SceneManager& scenes) override;
  void EndFrame() override;
  bool ReadPixels(PixelImage& out) override;
  FrameStats stats() const override { return stats_; }

  // The GL_RENDERER string (e.g. "llvmpipe (LLVM 15.0.6, 256 bits)"); in a
  // page, WebGL's unmasked renderer where the browser tells it.
  const std::string& deviceName() const { return device_; }
  // Whether the device is a software rasterizer (IsSoftwareRenderer).
  bool softwareRenderer() const;
  // Draws the 3D scene into a buffer of `samples` samples per pixel, resolved
  // into the window before the UI (which needs none) goes on top; 0 (the
  // default) draws straight into the window. The buffer is made with the
  // next frame; a driver that refuses it falls back to 0 with a warning.
  void SetMultisamples(int samples);
  int multisamples() const { return samples_; }
  // Whether a translucent layer of one colour over the whole canvas (or all
  // of it but a window) is folded into the colours of what lies under it
  // instead of being drawn (DimFold); on by default. The pictures differ by
  // a level of a channel or two: off draws them the plain way, to compare.
  void FoldDims(bool on);
  // Whether a large sprite with clear parts is drawn as the squares of it
  // its filter may read ink in (InkCells), so its clear parts are never
  // shaded; on by default. A pixel may come out a level off where the
  // squares' texture coordinates round differently: off draws whole quads.
  void TrimSprites(bool on);
  // Whether opaque meshes are drawn nearest first where that keeps the
  // picture (MeshOrder), so that less of what they hide is shaded; on by
  // default. Off draws them kind by kind as found, to compare.
  void OrderMeshes(bool on);
  // Counts the fragments each frame shades (FrameStats::pixelsShaded) with
  // occlusion queries; each frame then waits for its own drawing to end, so
  // it is for measuring only. Desktop GL only (GLES 3.0 has no such count);
  // false where it cannot.
  bool CountPixels(bool on);

 private:
  GlRenderer();
  // The multisampled target at the drawable's size; false when there is none.
  bool MultisampleTarget();
  void FreeMultisampleTarget();
  // Around a pass: the fragments it shades, counted when CountPixels is on.
  void BeginCount(GLuint query);
  std::uint64_t EndCount(GLuint query);
  // The frame's UI list, its covers and its dim, once a frame, before the 3D
  // scene; `view` is the canvas's viewport (x, y, width, height).
  void CollectUi(const SceneManager& scenes, const Canvas::ScreenFit& fit, glm::ivec4 view);
  // Clears the viewport to the camera's background, as it shows under the
  // frame's dim (DimFold).
  void ClearBackground(const glm::vec4& background, GLint viewX, GLint viewY, GLsizei width, GLsizei height);
  // Gives the pixels that an opaque UI image paints over whole a depth that
  // fails what the image hides there, so it is never shaded; the image
  // overwrites those pixels anyway. For the scene (forUi false) the near
  // plane's, for every mesh; for the UI pass the whole viewport is cleared
  // first and each cover gets GlUiPass::CoverDepth, for the items before it.
  void ClearCovers(GLint viewX, GLint viewY, GLsizei width, GLsizei height, bool forUi);
  // The rasterizer's edge rule where `dim` has a window, measured once.
  DimFold::EdgeRule EdgesForWindow(const DimFold& dim);

  std::uint32_t id_;
  glm::ivec2 drawable_{0};
  std::string device_;
  std::unique_ptr<GlMeshPass> meshes_;
  std::unique_ptr<GlUiPass> ui_;
  UiDrawList drawList_;
  bool uiCollected_ = false;  // drawList_ holds this frame's list
  DimFold::Uniforms folded_;  // the frame's dim, as the shaders take it
  std::optional<DimFold::EdgeRule> edges_;  // measured when first needed
  std::vector<PaintRect> shutOut_;  // ClearCovers' window pixels, reused
  FrameStats stats_;
  int frames_ = 0;
  int samples_ = 0;
  GLuint msaaFramebuffer_ = 0;
  GLuint msaaColor_ = 0;
  GLuint msaaDepth_ = 0;
  glm::ivec2 msaaSize_{0};
  bool counting_ = false;
  GLuint sceneQuery_ = 0;  // fragments of the 3D scene, per sample when multisampled
  GLuint uiQuery_ = 0;
};

}  // namespace engine
