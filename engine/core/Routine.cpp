#include "engine/core/Routine.h"

#include <new>
#include <stdexcept>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define TAPBRAWL_POISON(frame, size) ASAN_POISON_MEMORY_REGION(frame, size)
#define TAPBRAWL_UNPOISON(frame, size) ASAN_UNPOISON_MEMORY_REGION(frame, size)
#else
#define TAPBRAWL_POISON(frame, size) ((void)(frame), (void)(size))
#define TAPBRAWL_UNPOISON(frame, size) ((void)(frame), (void)(size))
#endif

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

struct FreeFrame {
  std::size_t size;
  void* frame;
};

// Frames of ended routines, kept for the next ones of their size: at most
// as many as ever ran at once. Never freed, so that a routine ended during
// the program's exit still finds the list; the sanitizer is told that a
// kept frame is not to be touched.
std::vector<FreeFrame>& FreeFrames() {
  static auto* frames = new std::vector<FreeFrame>();
  return *frames;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  std::vector<FreeFrame>& frames = FreeFrames();
  for (auto kept = frames.rbegin(); kept != frames.rend(); ++kept) {
    if (kept->size != size) continue;
    void* frame = kept->frame;
    frames.erase(std::next(kept).base());
    TAPBRAWL_UNPOISON(frame, size);
    return frame;
  }
  return ::operator new(size);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  try {
    FreeFrames().push_back({size, frame});
    TAPBRAWL_POISON(frame, size);
  } catch (const std::bad_alloc&) {
    ::operator delete(frame, size);
  }
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void Routine::Resume(const std::string& name) {
  if (Done()) return;
  handle_.resume();
  if (handle_.done() && handle_.promise().error) {
    try {
      std::rethrow_exception(handle_.promise().error);
    } catch (const std::exception& error) {
      Log::Error("routine " + name + " failed: " + error.what());
    } catch (...) {
      Log::Error("routine " + name + " failed");
    }
    handle_.promise().error = nullptr;
  }
}

bool Routine::Ready(float scaledDelta, float unscaledDelta, int frame) {
  if (Done()) return false;
  auto& promise = handle_.promise();
  if (promise.suspendedFrame == frame) return false;
  using Wait = promise_type::Wait;
  switch (promise.wait) {
    case Wait::None:
    case Wait::NextFrame:
      return true;
    case Wait::Seconds:
      promise.remaining -= scaledDelta;
      return promise.remaining <= kTimeEpsilon;
    case Wait::RealSeconds:
      promise.remaining -= unscaledDelta;
      return promise.remaining <= kTimeEpsilon;
    case Wait::Until:
      return !promise.until || promise.until();
  }
  return true;
}

namespace detail {
void Suspend(Routine::Handle handle, Routine::promise_type::Wait wait, float seconds,
             std::function<bool()> until) {
  auto& promise = handle.promise();
  promise.wait = wait;
  promise.remaining = seconds;
  promise.until = std::move(until);
  promise.suspendedFrame = Time::frameCount();
}
}  // namespace detail

}  // namespace engine
