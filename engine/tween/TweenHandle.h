#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {

// A checked handle to a tween, safe to keep after the tween has ended: a
// handle to a finished, killed or target-less tween (or an empty one) reads
// !IsPlaying(), and every call on it does nothing. The settings return a
// copy of the handle so they chain: Tweens::DOScale(t, 1.1f, 0.5f).SetLoops(-1, LoopType::Yoyo).
class TweenHandle {
 public:
  // An empty handle, as held before any tween was started.
  TweenHandle() = default;

  // True from creation until the tween completes, is killed or loses its target.
  bool IsPlaying() const;
  // Stops the tween where it is; with `complete`, first applies the end
  // state and runs the completion callback. A target already destroyed ends
  // it quietly either way.
  void Kill(bool complete = false) const;

  // Easing of every play; default OutQuad.
  TweenHandle SetEase(Ease ease) const;
  // `loops` whole plays (negative: without end), played as `type`; default 1.
  TweenHandle SetLoops(int loops, LoopType type = LoopType::Restart) const;
  // Seconds before the first play; default 0.
  TweenHandle SetDelay(float seconds) const;
  // True: run on unscaled time, through a time scale of 0; default false.
  TweenHandle SetUpdate(bool ignoreTimeScale) const;
  // The object whose destruction ends the tween quietly (shortcuts set it).
  TweenHandle SetTarget(Ref<Object> target) const;
  // Runs once after the last loop, or at Kill(true); an endless tween reaches
  // it only through Kill(true), a plain Kill or a lost target never.
  TweenHandle OnComplete(std::function<void()> action) const;

  // Whether this handle was never given a tween (or was cleared).
  bool empty() const { return id_ == 0; }
  // Back to empty; the tween itself plays on.
  void Clear() { *this = TweenHandle(); }

  bool operator==(const TweenHandle& other) const = default;

 private:
  friend class Tweens;
  TweenHandle(std::uint32_t slot, std::uint64_t id) : slot_(slot), id_(id) {}
  // The playing tween, or nullptr when it is gone (valid for this call only).
  Tween* Resolve() const;

  std::uint32_t slot_ = 0;  // index in the manager's pool
  std::uint64_t id_ = 0;    // the tween's id; a reused slot has another
};

}  // namespace engine
