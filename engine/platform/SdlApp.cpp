#include "engine/platform/SdlApp.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "engine/platform/web/WebPage.h"
#endif

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteTexels.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

constexpr float kMaxStep = 0.1f;       // a stalled frame does not leap the game ahead
// Finger numbers start at 0, so the mouse can never share one with a touch.
constexpr int kMousePointer = -1;

constexpr int kGpuMultisamples = 4;

// One context to ask for. Open tries the entries in array order and keeps the first that works, so
// the preferred one comes first.
struct ContextAttempt {
  const char* name;
  int profile;
  int major;
  int minor;
};

#ifdef __EMSCRIPTEN__
// A page offers WebGL 2, which is GLES 3.0.
constexpr ContextAttempt kAttempts[] = {
    {"WebGL 2", SDL_GL_CONTEXT_PROFILE_ES, 3, 0},
};

// One frame of the browser's loop (requestAnimationFrame), with the real
// time since the previous one.
void BrowserFrame(void* window) {
  static double last = emscripten_get_now();
  const double now = emscripten_get_now();
  const float seconds = static_cast<float>((now - last) / 1000.0);
  last = now;
  auto* app = static_cast<SdlApp*>(window);
  bool more = false;
  try {
    more = app->StepInBrowser(seconds);
  } catch (const std::exception& failure) {
    Log::Error(std::string("frame failed: ") + failure.what());
  }
  web::WebPage::EndFrame();
  if (more) return;
  emscripten_cancel_main_loop();
  web::WebPage::Ended(Application::Current().exitCode());
}
#else
// The window itself is never multisampled (the renderer multisamples the 3D
// scene in a buffer of its own): a multisampled window costs Mesa's software
// rasterizer a tenth of a second to set up and multisamples the UI too.
constexpr ContextAttempt kAttempts[] = {
    {"GL 3.3 core", SDL_GL_CONTEXT_PROFILE_CORE, 3, 3},
    {"GLES 3.0", SDL_GL_CONTEXT_PROFILE_ES, 3, 0},
};
#endif

}  // namespace

namespace {

// A phone's screen is taller than the game's 9:16: in the browser the canvas
// grows to its shape rather than leaving bars above and below. The native
// window stays 9:16, with the reference canvas.
void FollowWindowShape([[maybe_unused]] glm::ivec2 drawable) {
#ifdef __EMSCRIPTEN__
  RectTransform::SetCanvasSize(Canvas::SizeFor(glm::vec2(drawable)));
#endif
}

}  // namespace

SdlApp::SdlApp(Application& app, SdlAppOptions options) : app_(app), options_(std::move(options)) {}

SdlApp::~SdlApp() {
  // The renderer's GL objects must go while their context is current.
  opened_.reset();
  if (render_ && RenderSystem::Find() == render_) render_->SetRenderer(nullptr);
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
}

bool SdlApp::Open(std::string* error) {
  if (!OpenWindow(error)) return false;
  Attach();
  return true;
}

bool SdlApp::StartVideo(std::string* error) {
  if (sdlStarted_) return true;
  // Touches arrive as touches and the mouse as the mouse, never one as the other.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    if (error) *error = std::string("SDL video does not start: ") + SDL_GetError();
    return false;
  }
  sdlStarted_ = true;
  return true;
}

bool SdlApp::OpenWindow(std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (!StartVideo(error)) return false;

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options_.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  std::string problems;
  for (const ContextAttempt& attempt : kAttempts) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, attempt.profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, attempt.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, attempt.minor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    window_ = SDL_CreateWindow("TapBrawl", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                               options_.height, flags);
    if (window_) context_ = SDL_GL_CreateContext(window_);
    if (context_) break;
    problems += std::string(problems.empty() ? "" : "; ") + attempt.name + ": " + SDL_GetError();
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  if (!context_) return fail("no OpenGL context: " + problems);
  MarkStart("GL context");
  SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
  SDL_GL_SetSwapInterval(0);  // the loop keeps the pace itself
  SDL_SetWindowMinimumSize(window_, 180, 320);

  int drawableWidth = 0;
  int drawableHeight = 0;
  SDL_GL_GetDrawableSize(window_, &drawableWidth, &drawableHeight);
  FollowWindowShape({drawableWidth, drawableHeight});
  std::string why;
  std::unique_ptr<GlRenderer> renderer = GlRenderer::Create({drawableWidth, drawableHeight}, &why);
  if (!renderer) return fail(why);
  MarkStart("renderer made");
  const int wanted = options_.multisamples != SdlAppOptions::kAutoMultisamples ? options_.multisamples
                     : renderer->softwareRenderer()                           ? 0
                                                                              : kGpuMultisamples;
  renderer->SetMultisamples(wanted);
  if (options_.countFill && !renderer->CountPixels(true)) {
    Log::Warn("SdlApp: this context cannot count the pixels shaded; counting draw calls only");
  }
  Log::Info("SdlApp: " + std::to_string(options_.width) + "x" + std::to_string(options_.height) + " window on " +
            renderer->deviceName() + ", 3D scene " +
            (renderer->multisamples() > 0 ? std::to_string(renderer->multisamples()) + "x multisampled"
                                          : std::string("not multisampled")));

  opened_ = std::move(renderer);
  SDL_StartTextInput();
  return true;
}

void SdlApp::Attach() {
  render_ = app_.System<RenderSystem>();
  if (render_) {
    render_->SetRenderer(std::move(opened_));
  } else {
    render_ = &app_.AddSystem(std::make_unique<RenderSystem>(app_.Scenes(), std::move(opened_)));
  }
  events_ = &EventSystem::Current();
}

glm::ivec2 SdlApp::windowSize() const {
  int width = 0;
  int height = 0;
  if (window_) SDL_GetWindowSize(window_, &width, &height);
  return {width, height};
}

// Takes window coordinates, as SDL reports the mouse, not drawable pixels.
glm::vec2 SdlApp::ToCanvas(float windowX, float windowY) const {
  return Canvas::WindowToCanvas({windowX, windowY}, glm::vec2(windowSize()));
}

void SdlApp::Resized() {
  int width = 0;
  int height = 0;
  SDL_GL_GetDrawableSize(window_, &width, &height);
  FollowWindowShape({width, height});
  if (render_) render_->renderer().Resize({width, height});
}

// Maps SDL's finger ids to small pointer numbers. With fingers 0 and 1 down, lifting the first and
// touching again reuses 0 while the other keeps 1. On release the number is returned before it is
// freed, so the Up event carries the same pointer as its Down.
int SdlApp::TouchPointer(long long fingerId, bool release) {
  auto it = fingers_.find(fingerId);
  int id = 0;
  if (it != fingers_.end()) {
    id = it->second;
  } else {
    // The smallest number no finger holds, so a lone touch is always 0.
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& entry) { return entry.second == id; })) ++id;
    fingers_[fingerId] = id;
  }
  if (release) fingers_.erase(fingerId);
  return id;
}

void SdlApp::HandleEvent(const SDL_Event& event) {
  const glm::vec2 window(windowSize());
  switch (event.type) {
    case SDL_QUIT:
      // Only noted here: Step acts on it after the event queue is drained, and runs no further
      // frame.
      closing_ = true;
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          Resized();
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          minimized_ = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
          minimized_ = false;
          break;
        default:
          break;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Mouse events that SDL makes from touches are dropped, or one tap would press twice.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
#ifdef __EMSCRIPTEN__
      if (event.type == SDL_MOUSEBUTTONDOWN) web::WebPage::NotePress();
#endif
      events_->QueuePointer(event.type == SDL_MOUSEBUTTONDOWN ? EventSystem::PointerAction::Down
                                                              : EventSystem::PointerAction::Up,
                            ToCanvas(static_cast<float>(event.button.x), static_cast<float>(event.button.y)),
                            kMousePointer);
      break;
    case SDL_MOUSEMOTION:
      // Motion counts only while the left button is held, so plain hovering sends nothing.
      if (event.motion.which == SDL_TOUCH_MOUSEID || !(event.motion.state & SDL_BUTTON_LMASK)) break;
      events_->PointerMove(ToCanvas(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)),
                           kMousePointer);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      const bool release = event.type == SDL_FINGERUP;
      const int id = TouchPointer(static_cast<long long>(event.tfinger.fingerId), release);
#ifdef __EMSCRIPTEN__
      if (event.type == SDL_FINGERDOWN) web::WebPage::NotePress();
#endif
      // SDL gives finger positions as fractions of the window: 0.5 across a 720-wide window is
      // 360.
      const glm::vec2 at = ToCanvas(event.tfinger.x * window.x, event.tfinger.y * window.y);
      const auto action = event.type == SDL_FINGERDOWN ? EventSystem::PointerAction::Down
                          : release                    ? EventSystem::PointerAction::Up
                                                       : EventSystem::PointerAction::Move;
      events_->QueuePointer(action, at, id);
      break;
    }
    case SDL_TEXTINPUT:
      events_->QueueText(event.text.text);
      break;
    case SDL_KEYDOWN:
      HandleKeyDown(event);
      break;
    default:
      break;
  }
}

// Offers a key to the hook and tells whether the hook took it. Auto-repeats are not offered, nor
// is any key while something is selected in the UI, so editing text cannot trigger a shortcut. On
// false, Return and Escape go on to the UI.
bool SdlApp::OfferKey(AppKey key, bool repeat) {
  if (!keyHook_ || repeat || events_->selected()) return false;
  return keyHook_(key);
}

void SdlApp::HandleKeyDown(const SDL_Event& event) {
  const bool repeat = event.key.repeat != 0;
  switch (event.key.keysym.sym) {
    case SDLK_SPACE:
      OfferKey(AppKey::Space, repeat);  // a selected field gets the space as typed text
      break;
    case SDLK_BACKSPACE:
      // Never offered to the hook, and repeats pass through, so a held key keeps deleting.
      events_->QueueKey(EditKey::Backspace);
      break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      if (!OfferKey(AppKey::Return, repeat)) events_->QueueKey(EditKey::Return);
      break;
    case SDLK_ESCAPE:
      if (!OfferKey(AppKey::Escape, repeat)) events_->QueueKey(EditKey::Escape);
      break;
    case SDLK_F12: {
      // The frame number keeps shots from different frames of a run apart, such as
      // tapbrawl-120.png.
      const std::string file = "tapbrawl-" + std::to_string(Time::frameCount()) + ".png";
      render_->RequestScreenshot(file);
      break;
    }
    default:
      break;
  }
}

bool SdlApp::Step(float seconds) {
  const Uint64 start = SDL_GetPerformanceCounter();
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
  if (closing_) return false;
  if (minimized_ && !Time::runInBackground()) {
#ifndef __EMSCRIPTEN__  // a hidden page gets no frames from the browser anyway
    SDL_WaitEventTimeout(nullptr, 100);
#endif
    return true;
  }
  if (firstFrameGameDone_) {
    firstFrameGameDone_ = false;
    app_.RunRenderStage();
  } else {
    app_.RunGameStages(std::clamp(seconds, 0.0f, kMaxStep));
    if (presented_ == 0) MarkStart("first frame's game");
    app_.RunRenderStage();
    if (presented_ == 0) MarkStart("first frame drawn");
  }
  if (options_.countFill) fillCounts_.Add(render_->renderer().stats());
  // The frame's pixels are read before the swap, but encoded after it, so the
  // frame reaches the screen on time.
  PixelImage shot;
  bool shotDue = false;
  bool shotRead = false;
  if (!options_.screenshotFile.empty() && !screenshotDone_ && Time::unscaledTime() + 1e-6f >= options_.screenshotAt) {
    screenshotDone_ = shotDue = true;
    shotRead = render_->renderer().ReadPixels(shot);
  }
  SDL_GL_SwapWindow(window_);
  frameTimes_.Add(static_cast<double>(SDL_GetPerformanceCounter() - start) /
                  static_cast<double>(SDL_GetPerformanceFrequency()));
  if (++presented_ == 1) {
    MarkStart("first frame swapped");
    Log::Info("SdlApp: first frame presented");
    SpriteTexels::ForgetPreparedAhead();  // pictures it did not show after all
    if (afterFirstFrame_) std::exchange(afterFirstFrame_, nullptr)();
  }
  if (shotDue) WriteScreenshot(shotRead ? &shot : nullptr);
  if (options_.maxFrames > 0 && presented_ >= options_.maxFrames) app_.Quit(app_.exitCode());
  Log::Flush();  // the lines of the swap, such as the first frame's, leave with their frame
  return !app_.quitRequested();
}

void SdlApp::MarkStart([[maybe_unused]] const char* step) {
#ifdef __EMSCRIPTEN__
  web::WebPage::Mark(step);
#endif
}

bool SdlApp::StepInBrowser(float seconds) {
  if (startInBrowser_) {
    if (!startInBrowser_()) return !app_.quitRequested();
    startInBrowser_ = nullptr;
    if (app_.quitRequested()) return false;
    seconds = 0.0f;  // the game's first frame: no time has passed in it
  }
  if (afterFirstBrowserFrame_ && presented_ > 0) {
    std::exchange(afterFirstBrowserFrame_, nullptr)();
    if (app_.quitRequested()) return false;
  }
  if (beforeFrame_ && !beforeFrame_()) return false;
  return Step(fixedStep_ > 0.0f ? fixedStep_ : seconds);
}

// A screenshot ends the run, with exit code 0 if written and 1 if not. A null image keeps the
// default reason; SavePng can replace it with its own.
void SdlApp::WriteScreenshot(const PixelImage* image) {
  std::string why = "this renderer keeps no pixels";
  if (image && SavePng(*image, options_.screenshotFile, &why)) {
    Log::Info("screenshot written to " + options_.screenshotFile);
    app_.Quit(0);
  } else {
    Log::Error("screenshot " + options_.screenshotFile + " not written: " + why);
    app_.Quit(1);
  }
}

int SdlApp::Run() {
  if (!window_) return 1;
#ifdef __EMSCRIPTEN__
  // The browser calls each frame; this unwinds the caller's stack and never
  // returns, so the window and its Application must live on the heap.
  emscripten_set_main_loop_arg(&BrowserFrame, this, 0, 1);
  return 0;
#endif
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  float step = kFirstFrameSeconds;  // the first frame has no measured predecessor
  while (Step(step)) {
    const int fps = Time::targetFrameRate();
    if (fps > 0) {
      // One sleep to the frame's due time: the kernel wakes the thread within
      // a fraction of a millisecond, so nothing spins the CPU meanwhile.
      const double left = static_cast<double>(last + static_cast<Uint64>(frequency / fps)) / frequency -
                          static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
      if (left > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    step = static_cast<float>(static_cast<double>(now - last) / frequency);
    last = now;
  }
  Log::Info("SdlApp: " + frameTimes_.Summary());
  if (options_.countFill) Log::Info("SdlApp: " + fillCounts_.Summary());
  return app_.exitCode();
}

}  // namespace engine
