#include "engine/render/GlRenderer.h"

#include <algorithm>
#include <cstdint>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

#include "engine/render/GlApi.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/GlMeshPass.h"
#include "engine/render/GlUiPass.h"
#include "engine/render/SoftwareRenderers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// A plain counter without locking, so renderers must be created on one thread.
std::uint32_t nextRendererId = 1;

struct Viewport {
  GLint x, y;
  GLsizei width, height;
};

// The canvas area in GL's lower-left window coordinates.
Viewport CanvasViewport(glm::ivec2 drawable, Canvas::ScreenFit& fit) {
  fit = Canvas::Fit(glm::vec2(drawable));
  const auto width = static_cast<GLsizei>(fit.size.x);
  const auto height = static_cast<GLsizei>(fit.size.y);
  const auto x = static_cast<GLint>(fit.offset.x);
  // The fit measures its offset from the top, GL from the bottom. With a drawable height of 1000,
  // an offset of 20 and a canvas height of 960, y is 1000 - 20 - 960 = 20.
  const auto y = static_cast<GLint>(static_cast<float>(drawable.y) - fit.offset.y - fit.size.y);
  return {x, y, width, height};
}

// The name of the device that draws. Chromium and Safari tell a page only
// "WebKit WebGL" as GL_RENDERER; the real one (SwiftShader, a phone's GPU) is
// WebGL's unmasked renderer, where the browser offers it. Firefox tells it as
// GL_RENDERER already, and warns that the extension is going away.
std::string RendererName() {
  const auto* named = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // glGetString may return null, for instance without a current context; the name is then empty.
  std::string name = named ? named : "";
#ifdef __EMSCRIPTEN__
  constexpr GLenum kUnmaskedRenderer = 0x9246;  // UNMASKED_RENDERER_WEBGL
  // The extension has to be enabled before its enum may be queried. If that fails or the query
  // gives null, the generic name stays.
  if (name == "WebKit WebGL" &&
      emscripten_webgl_enable_extension(emscripten_webgl_get_current_context(), "WEBGL_debug_renderer_info")) {
    if (const auto* unmasked = reinterpret_cast<const char*>(glGetString(kUnmaskedRenderer))) name = unmasked;
  }
#endif
  return name;
}

// Which edges keep a pixel whose centre lies on them: a rectangle from
// centre (0.5, 0.5) to centre (2.5, 2.5) painted into the window's lower-left
// pixels (by the UI pass, whose pipeline the frame needs anyway) and read
// back. The default rule when the answer makes no sense.
DimFold::EdgeRule ProbeEdgeRule(GlUiPass& ui, glm::ivec2 drawable) {
  DimFold::EdgeRule rule;
  if (drawable.x < 4 || drawable.y < 4) return rule;
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, 4, 4);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  ui.Paint({{glm::vec4(0.5f, 0.5f, 2.5f, 2.5f)}}, {0, 0, 4, 4}, glm::vec4(1.0f));
  std::uint8_t pixels[4 * 4 * 4] = {};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, 4, 4, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  glClear(GL_COLOR_BUFFER_BIT);
  const auto lit = [&pixels](int x, int y) { return pixels[(y * 4 + x) * 4] > 127; };  // rows bottom-up
  if (!lit(1, 1) || lit(3, 1) || lit(1, 3)) return rule;
  rule.left = lit(0, 1);
  rule.right = lit(2, 1);
  rule.bottom = lit(1, 0);
  rule.top = lit(1, 2);
  return rule;
}

}  // namespace

GlRenderer::GlRenderer() : id_(nextRendererId++) {}

GlRenderer::~GlRenderer() {
  FreeMultisampleTarget();
  CountPixels(false);
}

bool GlRenderer::CountPixels(bool on) {
  if (on == counting_) return true;
  if (!on) {
    glDeleteQueries(1, &sceneQuery_);
    glDeleteQueries(1, &uiQuery_);
    sceneQuery_ = uiQuery_ = 0;
    counting_ = false;
    return true;
  }
  if (!GlIsDesktop()) return false;
  glGenQueries(1, &sceneQuery_);
  glGenQueries(1, &uiQuery_);
  counting_ = true;
  return true;
}

void GlRenderer::BeginCount(GLuint query) {
#ifndef __EMSCRIPTEN__
  if (counting_) glBeginQuery(GL_SAMPLES_PASSED, query);
#else
  (void)query;
#endif
}

std::uint64_t GlRenderer::EndCount(GLuint query) {
#ifndef __EMSCRIPTEN__
  if (!counting_) return 0;
  glEndQuery(GL_SAMPLES_PASSED);
  GLuint64 samples = 0;
  glGetQueryObjectui64v(query, GL_QUERY_RESULT, &samples);
  return samples;
#else
  (void)query;
  return 0;
#endif
}

void GlRenderer::FoldDims(bool on) { ui_->FoldDims(on); }

void GlRenderer::TrimSprites(bool on) { ui_->TrimSprites(on); }

void GlRenderer::OrderMeshes(bool on) { meshes_->OrderMeshes(on); }

bool GlRenderer::softwareRenderer() const { return IsSoftwareRenderer(device_); }

// Clamps the count to what the context supports: 16 becomes 4 where the maximum is 4, and a
// negative count becomes 0. A change just drops the old target; the next DrawScene builds the new
// one.
void GlRenderer::SetMultisamples(int samples) {
  GLint most = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  samples = std::clamp(samples, 0, static_cast<int>(most));
  if (samples == samples_) return;
  FreeMultisampleTarget();
  samples_ = samples;
}

void GlRenderer::FreeMultisampleTarget() {
  if (msaaFramebuffer_) glDeleteFramebuffers(1, &msaaFramebuffer_);
  if (msaaColor_) glDeleteRenderbuffers(1, &msaaColor_);
  if (msaaDepth_) glDeleteRenderbuffers(1, &msaaDepth_);
  // Zeroed names and size make a second call harmless and force MultisampleTarget to rebuild.
  msaaFramebuffer_ = msaaColor_ = msaaDepth_ = 0;
  msaaSize_ = glm::ivec2(0);
}

// Returns whether an offscreen target of the current drawable size is ready, reusing the one at
// hand and rebuilding it after a resize. False tells DrawScene to draw straight into the window.
bool GlRenderer::MultisampleTarget() {
  if (samples_ <= 0 || drawable_.x <= 0 || drawable_.y <= 0) return false;
  if (msaaFramebuffer_ && msaaSize_ == drawable_) return true;
  FreeMultisampleTarget();
  glGenRenderbuffers(1, &msaaColor_);
  glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, drawable_.x, drawable_.y);
  glGenRenderbuffers(1, &msaaDepth_);
  glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
  // The same sample count as the colour buffer; attachments with differing counts leave the
  // framebuffer incomplete.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, drawable_.x, drawable_.y);
  glGenFramebuffers(1, &msaaFramebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, msaaFramebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    Log::Warn("GlRenderer: no " + std::to_string(samples_) + "x multisampled target; drawing without");
    FreeMultisampleTarget();
    // With the count at 0 later frames do not retry, so the warning is not repeated every frame. A
    // later SetMultisamples with a positive count tries again.
    samples_ = 0;
    return false;
  }
  msaaSize_ = drawable_;
  return true;
}

std::unique_ptr<GlRenderer> GlRenderer::Create(glm::ivec2 drawableSize, std::string* error) {
#ifndef __EMSCRIPTEN__
  if (!LoadGl(error)) return nullptr;
#endif
  const int version = GlVersion();
  const bool desktop = GlIsDesktop();
  if ((desktop && version < 33) || (!desktop && version < 30)) {
    if (error) *error = "OpenGL 3.3 or OpenGL ES 3.0 is needed, the context offers " + std::to_string(version / 10) + "." +
                        std::to_string(version % 10);
    return nullptr;
  }
#ifdef __GLIBC__
  // Pictures and the driver's textures come in blocks of hundreds of KB that
  // live as long as a screen. glibc serves such blocks from its heap once one
  // has been freed, where a freed block in the middle stays resident; at a
  // fixed threshold each is a mapping of its own, given back when freed.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
  std::unique_ptr<GlRenderer> renderer(new GlRenderer());
  renderer->drawable_ = drawableSize;
  renderer->device_ = RendererName();
  renderer->meshes_ = std::make_unique<GlMeshPass>();
  renderer->ui_ = std::make_unique<GlUiPass>(renderer->id_);
  std::string problem;
  if (!renderer->meshes_->Init(&problem) || !renderer->ui_->Init(&problem)) {
    if (error) *error = "shaders do not build: " + problem;
    return nullptr;
  }
  if (GLenum code = glGetError(); code != GL_NO_ERROR) {
    Log::Warn("GlRenderer: GL error " + std::to_string(code) + " while starting");
  }
  return renderer;
}

void GlRenderer::BeginFrame() {
  stats_ = FrameStats{};
  uiCollected_ = false;
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, drawable_.x, drawable_.y);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderer::DrawScene(const SceneManager& scenes) {
  Canvas::ScreenFit fit;
  const Viewport view = CanvasViewport(drawable_, fit);
  if (view.width <= 0 || view.height <= 0) return;
  // First, while the window holds only the frame's clear: the dim's window
  // may need the rasterizer's edge rule measured there.
  CollectUi(scenes, fit, {view.x, view.y, view.width, view.height});
  const bool multisampled = MultisampleTarget();
  if (multisampled) glBindFramebuffer(GL_FRAMEBUFFER, msaaFramebuffer_);
  glViewport(view.x, view.y, view.width, view.height);
  glScissor(view.x, view.y, view.width, view.height);
  glEnable(GL_SCISSOR_TEST);
  const Camera* camera = Camera::Main(scenes);
  const glm::vec4 background = camera ? camera->backgroundColor() : glm::vec4(0.08f, 0.09f, 0.12f, 1.0f);
  if (camera) {
    meshes_->Gather(scenes);
    // A translucent mesh's blend can saturate where the dimmed one would not.
    if (meshes_->hasTranslucent()) {
      ui_->KeepDim();
      folded_ = DimFold::Uniforms{};
    }
  }
  ClearBackground(glm::vec4(glm::vec3(background), 1.0f), view.x, view.y, view.width, view.height);
  if (camera) {
    ClearCovers(view.x, view.y, view.width, view.height, false);
    BeginCount(sceneQuery_);
    meshes_->Draw(scenes, *camera, static_cast<float>(view.width) / static_cast<float>(view.height), folded_, stats_);
    stats_.pixelsShaded += EndCount(sceneQuery_) / static_cast<std::uint64_t>(std::max(1, multisampled ? samples_ : 1));
  }
  glDisable(GL_SCISSOR_TEST);
  if (multisampled) {
    // Resolve the canvas area into the window, where the UI is drawn.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFramebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(view.x, view.y, view.x + view.width, view.y + view.height, view.x, view.y, view.x + view.width,
                      view.y + view.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
}

void GlRenderer::DrawUi(const SceneManager& scenes) {
  Canvas::ScreenFit fit;
  const Viewport view = CanvasViewport(drawable_, fit);
  if (view.width <= 0 || view.height <= 0) return;
  glViewport(view.x, view.y, view.width, view.height);
  glScissor(view.x, view.y, view.width, view.height);
  glEnable(GL_SCISSOR_TEST);
  CollectUi(scenes, fit, {view.x, view.y, view.width, view.height});
  if (ui_->layered()) ClearCovers(view.x, view.y, view.width, view.height, true);
  BeginCount(uiQuery_);
  ui_->Draw(drawList_, stats_, folded_);
  uiCollected_ = false;
  stats_.pixelsShaded += EndCount(uiQuery_);
  if (counting_) stats_.pixelsOnScreen = static_cast<std::uint64_t>(view.width) * static_cast<std::uint64_t>(view.height);
  glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::CollectUi(const SceneManager& scenes, const Canvas::ScreenFit& fit, glm::ivec4 view) {
  if (uiCollected_) return;
  drawList_.Collect(scenes);
  ui_->FindCovers(drawList_, fit);
  folded_ = DimFold::Uniforms{};
  if (const std::optional<DimFold>& dim = ui_->dim()) {
    const glm::vec2 perCanvasPixel = glm::vec2(view.z, view.w) / RectTransform::CanvasSize();
    folded_ = dim->ShaderValues(glm::vec2(view.x, view.y), perCanvasPixel, EdgesForWindow(*dim));
  }
  uiCollected_ = true;
}

DimFold::EdgeRule GlRenderer::EdgesForWindow(const DimFold& dim) {
  // Reading pixels back waits for the device, so the probe runs the first
  // time a dim with a window is folded rather than when the game starts.
  // It draws into the window's corner and clears the window to the black
  // BeginFrame left, before anything of the frame is drawn.
  if (dim.hasWindow() && !edges_) edges_ = ProbeEdgeRule(*ui_, drawable_);
  return edges_.value_or(DimFold::EdgeRule{});
}

void GlRenderer::ClearBackground(const glm::vec4& background, GLint viewX, GLint viewY, GLsizei width, GLsizei height) {
  const std::optional<DimFold>& dim = ui_->dim();
  const glm::vec4 dimmed = dim ? dim->Apply(background) : background;
  glClearColor(dimmed.r, dimmed.g, dimmed.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!dim || !dim->hasWindow()) return;
  // The dim's window keeps the colour itself: the pixels the shaders leave as drawn.
  const glm::vec4& window = folded_.window;
  const glm::ivec2 low = glm::max(glm::ivec2(static_cast<int>(window.x), static_cast<int>(window.z)), glm::ivec2(viewX, viewY));
  const glm::ivec2 high = glm::min(glm::ivec2(static_cast<int>(window.y), static_cast<int>(window.w)),
                                   glm::ivec2(viewX + width, viewY + height));
  if (high.x <= low.x || high.y <= low.y) return;
  // Painted rather than cleared: see GlUiPass::Paint.
  ui_->Paint({{glm::vec4(glm::vec2(low), glm::vec2(high))}}, {viewX, viewY, width, height},
             glm::vec4(glm::vec3(background), 1.0f));
}

namespace {

void SetClearDepth(float depth) {
#ifdef __EMSCRIPTEN__
  glClearDepthf(depth);
#else
  glClearDepth(static_cast<double>(depth));
#endif
}

}  // namespace

void GlRenderer::ClearCovers(GLint viewX, GLint viewY, GLsizei width, GLsizei height, bool forUi) {
  const glm::vec2 canvas = RectTransform::CanvasSize();
  const glm::vec2 perCanvasPixel = glm::vec2(static_cast<float>(width), static_cast<float>(height)) / canvas;
  const glm::vec2 origin(static_cast<float>(viewX), static_cast<float>(viewY));
  if (forUi) {
    SetClearDepth(0.0f);  // passes every item
    glClear(GL_DEPTH_BUFFER_BIT);
    SetClearDepth(1.0f);
  }
  shutOut_.clear();
  for (const GlUiPass::Cover& cover : ui_->covers()) {
    // Only whole pixels inside the cover: at an edge the image is not drawn
    // over every sample of the pixel.
    const glm::ivec2 low = glm::max(glm::ivec2(glm::ceil(origin + cover.low * perCanvasPixel)), glm::ivec2(viewX, viewY));
    const glm::ivec2 high =
        glm::min(glm::ivec2(glm::floor(origin + cover.high * perCanvasPixel)), glm::ivec2(viewX + width, viewY + height));
    if (high.x <= low.x || high.y <= low.y) continue;
    // The UI's covers each hide what comes before them; the 3D scene's all
    // take the near plane's depth.
    shutOut_.push_back({glm::vec4(glm::vec2(low), glm::vec2(high)), forUi ? GlUiPass::CoverDepth(cover.item) : 0.0f});
  }
  // Painted rather than cleared (see GlUiPass::Paint), in list order, so
  // where covers overlap the latest one's depth stays.
  ui_->Paint(shutOut_, {viewX, viewY, width, height}, glm::vec4(0.0f), true);
}

void GlRenderer::EndFrame() {
  // Sprites that died leave their textures behind, and a hidden screen's
  // sprites keep theirs: sweep now and then. Five seconds of not being
  // drawn is longer than anything blinks and shorter than a fight, so the
  // main screen's textures make room for the result panel's.
  constexpr std::uint64_t kIdleFrames = 300;
  if (++frames_ % 120 == 0) ui_->CollectGarbage(kIdleFrames);
  glFlush();
}

// An empty drawable returns false and leaves `out` untouched, but a failed GL read returns false
// after `out` was resized and filled, so callers must check the result before using the image.
bool GlRenderer::ReadPixels(PixelImage& out) {
  if (drawable_.x <= 0 || drawable_.y <= 0) return false;
  out.width = drawable_.x;
  out.height = drawable_.y;
  const std::size_t row = static_cast<std::size_t>(out.width) * 4;
  std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(out.height));
  while (glGetError() != GL_NO_ERROR) {
  }  // earlier errors are not this read's
  // Rows must be packed without padding to match `row`; an alignment of 8 would stretch a 5 pixel
  // row from 20 to 24 bytes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  out.rgba.resize(bottomUp.size());
  for (int y = 0; y < out.height; ++y) {
    // GL delivers the bottom row first while `out` starts at the top: with a height of 4, y = 0
    // copies row 3 and y = 3 copies row 0.
    const std::uint8_t* from = bottomUp.data() + static_cast<std::size_t>(out.height - 1 - y) * row;
    std::copy(from, from + row, out.rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row));
  }
  for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;  // the window is opaque
  // Meaningful because the loop above drained the older errors.
  return glGetError() == GL_NO_ERROR;
}

}  // namespace engine
