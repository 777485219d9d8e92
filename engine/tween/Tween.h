#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTrack.h"

namespace engine {

// How a tween with several loops plays the loops after the first.
enum class LoopType {
  Restart,  // every play goes from start to end
  Yoyo,     // plays alternate: start to end, end back to start, …
};

// One running animation of one value: timing, easing and loops around a
// TweenTrack. Tweens (the manager) owns and steps them in a reused pool;
// game code reaches one through a TweenHandle.
class Tween {
 public:
  // What a step ended in.
  enum class Progress {
    Playing,     // more to come
    Completed,   // the last loop just ended; the end value is applied
    TargetLost,  // the target was destroyed; nothing was applied
  };

  // A free slot; Reset gives it an animation.
  Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // Takes a new animation of `seconds` per play with default settings:
  // OutQuad, one loop, no delay, scaled time, no callback. `target`, when
  // given, is the object whose destruction ends the tween quietly.
  void Reset(std::unique_ptr<TweenTrack> track, float seconds, Ref<Object> target, std::uint64_t id);
  // Drops the track and the callback; the slot is free again.
  void Release();

  // Settings; each may be changed while the tween plays.
  void SetEase(Ease ease) { ease_ = ease; }
  // `loops` whole plays; any negative number loops without end, 0 counts as 1.
  void SetLoops(int loops, LoopType type);
  // Seconds to wait before the first play (once, not before every loop).
  void SetDelay(float seconds) { delayLeft_ = seconds; }
  // True: advance on unscaled time, so a time scale of 0 does not stop it.
  void SetIgnoreTimeScale(bool ignore) { ignoreTimeScale_ = ignore; }
  void SetTarget(Ref<Object> target);
  void OnComplete(std::function<void()> action) { onComplete_ = std::move(action); }

  // Advances by this frame's time: scaled or unscaled as set. Time beyond the
  // end of a loop carries into the next one. Never calls the callback.
  Progress Step(float scaledDelta, float unscaledDelta);
  // Applies the state after the last loop (for an endless tween: the end
  // value), reading the start value first if the tween had not started.
  void JumpToEnd();
  // Hands the completion callback over (empty afterwards).
  std::function<void()> TakeOnComplete() { return std::move(onComplete_); }

  // Nonzero while the slot holds a tween; unique over the process.
  std::uint64_t id() const { return id_; }
  bool inUse() const { return id_ != 0; }
  // False once a target was given and has been destroyed.
  bool targetAlive() const { return !hasTarget_ || static_cast<bool>(target_); }
  // Whether `object` is the target or, for a component target, its GameObject.
  bool TargetIs(const Object& object) const;
  // Whether it loops without end.
  bool endless() const { return loops_ < 0; }

 private:
  // Writes the value at `fraction` of play `loop` (a Yoyo's odd plays run backwards).
  void ApplyAt(std::int64_t loop, double fraction);
  // Reads the start value the first time it is called.
  void EnsureStarted();

  std::unique_ptr<TweenTrack> track_;   // the driven value; null when free
  std::function<void()> onComplete_;    // handed to the manager at the end
  Ref<Object> target_;                  // ends the tween when destroyed
  bool hasTarget_ = false;              // a target was given
  std::uint64_t id_ = 0;                // 0: free slot
  float duration_ = 0.0f;               // seconds per play
  Ease ease_ = Ease::OutQuad;           // curve of every play
  int loops_ = 1;                       // plays in all; negative: endless
  LoopType loopType_ = LoopType::Restart;  // how plays after the first run
  bool ignoreTimeScale_ = false;        // true: steps on unscaled time
  bool started_ = false;                // start value read
  double delayLeft_ = 0.0;              // seconds before the first play
  double elapsed_ = 0.0;                // seconds into the current play
  std::int64_t loop_ = 0;               // index of the current play
};

}  // namespace engine
