#pragma once

#include "engine/core/Coroutine.h"
#include <cstddef>
#include <exception>
#include <functional>
#include <string>

namespace engine {

// Timed waits end when less than this is left: sixty float steps of 1/60 s
// do not quite add up to one second.
inline constexpr float kTimeEpsilon = 1e-4f;

// A timed routine: a C++20 coroutine owned by a component and advanced by the
// frame loop. Inside one, `co_await NextFrame()`, `co_await WaitSeconds(s)`
// (scaled time), `co_await WaitRealSeconds(s)` (unscaled) or
// `co_await WaitUntil(predicate)`.
class Routine {
 public:
  struct promise_type {
    enum class Wait { None, NextFrame, Seconds, RealSeconds, Until };

    Wait wait = Wait::None;
    float remaining = 0.0f;
    std::function<bool()> until;
    int suspendedFrame = -1;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    // A routine's frame comes from the frames of ended routines of the same
    // size, so that one started again (a fight's end, a panel's wait)
    // allocates nothing. Main thread only, as routines are.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool Done() const { return !handle_ || handle_.done(); }
  // Runs the body until its next wait (or its end). A body that throws ends;
  // the error is logged under `name`.
  void Resume(const std::string& name);
  // Whether the wait is over this frame; counts down timed waits. A wait that
  // began during `frame` never ends in that same frame.
  bool Ready(float scaledDelta, float unscaledDelta, int frame);

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle handle_ = nullptr;
};

namespace detail {
struct WaitBase {
  bool await_ready() const noexcept { return false; }
  void await_resume() const noexcept {}
};
void Suspend(Routine::Handle handle, Routine::promise_type::Wait wait, float seconds,
             std::function<bool()> until);
}  // namespace detail

// Resumes on the next frame.
struct NextFrame : detail::WaitBase {
  void await_suspend(Routine::Handle h) const {
    detail::Suspend(h, Routine::promise_type::Wait::NextFrame, 0.0f, nullptr);
  }
};

// Resumes once `seconds` of scaled time have passed (never under time scale 0).
struct WaitSeconds : detail::WaitBase {
  explicit WaitSeconds(float s) : seconds(s) {}
  float seconds;
  void await_suspend(Routine::Handle h) const {
    detail::Suspend(h, Routine::promise_type::Wait::Seconds, seconds, nullptr);
  }
};

// Resumes once `seconds` of real (unscaled) time have passed.
struct WaitRealSeconds : detail::WaitBase {
  explicit WaitRealSeconds(float s) : seconds(s) {}
  float seconds;
  void await_suspend(Routine::Handle h) const {
    detail::Suspend(h, Routine::promise_type::Wait::RealSeconds, seconds, nullptr);
  }
};

// Resumes on the first later frame on which `predicate` holds.
struct WaitUntil : detail::WaitBase {
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
  void await_suspend(Routine::Handle h) const {
    detail::Suspend(h, Routine::promise_type::Wait::Until, 0.0f, predicate);
  }
};

}  // namespace engine
