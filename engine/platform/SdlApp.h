#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/platform/FrameTimes.h"
#include "engine/render/FillCounts.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class Application;
class EventSystem;
class GlRenderer;
class RenderSystem;
struct PixelImage;

// Keys the window hands to its key hook (both Enter keys are Return).
enum class AppKey { Space, Return, Escape };

struct SdlAppOptions {
  int width = 540;  // window size in window pixels (portrait)
  int height = 960;
  // With a file: after `screenshotAt` seconds of game time (the sum of frame
  // steps), write a PNG of that frame there and quit (exit 0, or 1 when it
  // cannot be written).
  std::string screenshotFile;
  float screenshotAt = 0.0f;
  bool hidden = false;  // no visible window (benchmarks); pixels are still drawn
  // Samples per pixel of the 3D scene; 0 for none (also when refused). The
  // default, kAutoMultisamples, is 4 on a GPU and none on a software
  // rasterizer, where 4 samples would cost more than the whole frame budget.
  int multisamples = kAutoMultisamples;
  static constexpr int kAutoMultisamples = -1;
  int maxFrames = 0;     // Run stops after this many presented frames; 0: no bound
  // Count each frame's draw calls and pixels shaded; Run logs their summary
  // after the frame times.
  bool countFill = false;
};

// The game in a window: an SDL2 window titled "TapBrawl" (resizable, the
// canvas letterboxed to 9:16), a GL 3.3 core context with a GlRenderer in the
// Application's RenderSystem, mouse and touch as pointers for the
// EventSystem (mouse pointer id -1, touches 0, 1…), typed text for text
// fields, a hook for the keys the game gives a meaning (SetKeyHook), and the
// frame loop capped at Time::targetFrameRate() with real time steps of at
// most 0.1 s. Works under xvfb-run (Mesa llvmpipe). The log says when the
// first frame is on screen and, at the end of Run, how long the frames took.
class SdlApp {
 public:
  SdlApp(Application& app, SdlAppOptions options);
  ~SdlApp();
  SdlApp(const SdlApp&) = delete;
  SdlApp& operator=(const SdlApp&) = delete;

  // Opens the window and the context and installs the renderer; false with
  // the reason in *error.
  bool Open(std::string* error);
  // Open in steps, for a game that boots on another thread meanwhile:
  // StartVideo starts SDL's video (the usual failure, no display, shows
  // here), OpenWindow makes the window, the context and the renderer (and
  // starts the video first if needed); neither touches the Application.
  // Attach then installs the renderer in its RenderSystem and takes input
  // for its EventSystem.
  bool StartVideo(std::string* error);
  bool OpenWindow(std::string* error);
  void Attach();
  // Runs frames until the window closes or the Application quits; returns
  // the exit code. The first frame is kFirstFrameSeconds long.
  int Run();
  static constexpr float kFirstFrameSeconds = 1.0f / 60.0f;
  // The game's part of the first frame has run already (RunGameStages, on
  // the thread that booted the game while the window opened): the first
  // Step only renders it.
  void FirstFrameGameDone() { firstFrameGameDone_ = true; }
  // One iteration of the loop without waiting: window events, a frame of
  // `seconds`, the screenshot when due, the buffer swap. False once the loop
  // should end.
  bool Step(float seconds);

  // Called for each press (not the auto-repeats) of an AppKey while no
  // text field is selected; returns whether it used the key. A key it does
  // not use, and every key while a field is selected, goes to the field.
  using KeyHook = std::function<bool(AppKey)>;
  void SetKeyHook(KeyHook hook) { keyHook_ = std::move(hook); }

  // Called once, when the first frame is on screen: for what the first
  // frame does not need and the player should not wait for.
  void AfterFirstFrame(std::function<void()> hook) { afterFirstFrame_ = std::move(hook); }

  // Called before each frame of the browser's loop; returning false ends the
  // loop. With `fixedStep` > 0 every such frame is that long, whatever the
  // browser's clock says (a script's virtual clock, as headless).
  using FrameHook = std::function<bool()>;
  void SetBeforeFrame(FrameHook hook, float fixedStep) {
    beforeFrame_ = std::move(hook);
    fixedStep_ = fixedStep;
  }
  // Holds the browser's frames back until `ready` returns true: it is called
  // once a browser frame instead (the rest of the start, waiting for the
  // page's files), and the first frame follows in the same call, as the
  // game's first. It may ask the application to quit, which ends the loop.
  void SetStartInBrowser(FrameHook ready) { startInBrowser_ = std::move(ready); }
  // Called once at the start of the browser frame after the first one was
  // presented, before that frame's game: work the first picture need not
  // wait for. It may ask the application to quit, which ends the loop.
  void SetAfterFirstBrowserFrame(std::function<void()> then) { afterFirstBrowserFrame_ = std::move(then); }
  // One frame of the browser's loop of `seconds` real time: the rest of the
  // start while there is one, the hook, then Step. False once the loop should end.
  bool StepInBrowser(float seconds);

  SDL_Window* window() const { return window_; }
  // Time from the start of each Step to its buffer swap.
  const FrameTimes& frameTimes() const { return frameTimes_; }
  // Draw calls and overdraw of the frames so far (with countFill).
  const FillCounts& fillCounts() const { return fillCounts_; }
  glm::ivec2 windowSize() const;

 private:
  void HandleEvent(const SDL_Event& event);
  void HandleKeyDown(const SDL_Event& event);
  // Offers the key to the hook; true when the hook used it.
  bool OfferKey(AppKey key, bool repeat);
  glm::vec2 ToCanvas(float windowX, float windowY) const;
  int TouchPointer(long long fingerId, bool release);
  void Resized();
  // A step of a page's start on its timeline (scripts/measure-web.sh); nothing natively.
  static void MarkStart(const char* step);
  // Writes the --screenshot PNG (none read: an error) and asks the loop to end.
  void WriteScreenshot(const PixelImage* image);

  Application& app_;
  SdlAppOptions options_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::unique_ptr<GlRenderer> opened_;  // made by OpenWindow, until Attach installs it
  EventSystem* events_ = nullptr;
  RenderSystem* render_ = nullptr;
  bool closing_ = false;
  bool minimized_ = false;
  bool screenshotDone_ = false;
  bool sdlStarted_ = false;
  std::map<long long, int> fingers_;
  KeyHook keyHook_;
  FrameHook startInBrowser_;
  std::function<void()> afterFirstBrowserFrame_;
  FrameHook beforeFrame_;
  std::function<void()> afterFirstFrame_;
  float fixedStep_ = 0.0f;
  FrameTimes frameTimes_;
  FillCounts fillCounts_;
  int presented_ = 0;
  bool firstFrameGameDone_ = false;
};

}  // namespace engine
