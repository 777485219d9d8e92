/*
 * Advances timed coroutines. A wait awaited in the body calls Suspend, which records in the
 * promise what is awaited and in which frame; Ready tests that record, and Resume runs the body to
 * its next wait. Ready counts timed waits down each time it is asked, so it has to be asked once
 * per frame.
 */
#include "engine/core/Routine.h"

#include <stdexcept>

#include "engine/core/KeptBlocks.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

// Frames of ended routines serve the next ones of their size.
void* Routine::promise_type::operator new(std::size_t size) { return kept_blocks::Take(size); }

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept { kept_blocks::Give(frame, size); }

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
  // An exception in the body does not come out of resume(): the promise stores it and the
  // coroutine ends. It is rethrown here only to read its message.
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
      // A wait of 0.05 s at 0.02 s a frame leaves 0.03, 0.01, then -0.01, and so ends on the third
      // frame.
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
