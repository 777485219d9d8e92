/*
 * Converts frame time into a play index and a fraction of that play, then hands the eased fraction
 * to a TweenTrack, which writes the value. Reset arms the pooled object, Step or JumpToEnd drives
 * it through ApplyAt, and Release empties it. Both driving calls dereference the track, so they
 * belong between Reset and Release.
 */
#include "engine/tween/Tween.h"

#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

void Tween::Reset(std::unique_ptr<TweenTrack> track, float seconds, Ref<Object> target, std::uint64_t id) {
  track_ = std::move(track);
  onComplete_ = nullptr;
  SetTarget(target);
  id_ = id;
  duration_ = seconds > 0.0f ? seconds : 0.0f;
  ease_ = Ease::OutQuad;
  loops_ = 1;
  loopType_ = LoopType::Restart;
  ignoreTimeScale_ = false;
  started_ = false;
  delayLeft_ = 0.0;
  elapsed_ = 0.0;
  loop_ = 0;
}

void Tween::Release() {
  track_.reset();
  onComplete_ = nullptr;
  target_ = nullptr;
  hasTarget_ = false;
  id_ = 0;
}

void Tween::SetLoops(int loops, LoopType type) {
  loops_ = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
  loopType_ = type;
}

void Tween::SetTarget(Ref<Object> target) {
  // Kept apart from the Ref, which tests false both when no target was given and after the target
  // is destroyed.
  hasTarget_ = static_cast<bool>(target);
  target_ = target;
}

bool Tween::TargetIs(const Object& object) const {
  const Object* target = target_.Get();
  if (!target) return false;
  if (target == &object) return true;
  const auto* component = dynamic_cast<const Component*>(target);
  return component && static_cast<const Object*>(&component->gameObject()) == &object;
}

Tween::Progress Tween::Step(float scaledDelta, float unscaledDelta) {
  if (!targetAlive()) return Progress::TargetLost;
  double dt = ignoreTimeScale_ ? unscaledDelta : scaledDelta;
  if (delayLeft_ > 0.0) {
    // With 0.1 s of delay left and a 0.25 s frame, 0.15 s goes to the first play.
    delayLeft_ -= dt;
    if (delayLeft_ > 0.0) return Progress::Playing;
    dt = -delayLeft_;  // the part of the frame after the delay plays
    delayLeft_ = 0.0;
  }
  EnsureStarted();
  if (duration_ <= 0.0f) {
    // A play of no length: jump to the end; an endless one just holds there.
    if (endless()) {
      ApplyAt(loop_, 1.0);
      return Progress::Playing;
    }
    JumpToEnd();
    return Progress::Completed;
  }
  elapsed_ += dt;
  if (elapsed_ >= duration_) {
    // At 0.5 s per play, 1.2 s elapsed finishes 2 plays and leaves 0.2 s in the next one.
    const auto finished = static_cast<std::int64_t>(std::floor(elapsed_ / duration_));
    if (!endless() && loop_ + finished >= loops_) {
      JumpToEnd();
      return Progress::Completed;
    }
    loop_ += finished;
    elapsed_ -= static_cast<double>(finished) * duration_;
  }
  ApplyAt(loop_, elapsed_ / duration_);
  return Progress::Playing;
}

void Tween::JumpToEnd() {
  EnsureStarted();
  if (endless()) {
    ApplyAt(0, 1.0);
    return;
  }
  // With two Yoyo plays this is play 1, which runs backwards, so the tween ends on its start
  // value.
  loop_ = loops_ - 1;
  elapsed_ = duration_;
  ApplyAt(loop_, 1.0);
}

void Tween::ApplyAt(std::int64_t loop, double fraction) {
  const bool backwards = loopType_ == LoopType::Yoyo && loop % 2 == 1;
  // Mirrored before easing, so a returning play retraces the same curve: InQuad at fraction 0.25
  // uses progress 0.75 and yields 0.5625.
  const auto progress = static_cast<float>(backwards ? 1.0 - fraction : fraction);
  track_->Apply(EaseAt(ease_, progress));
}

void Tween::EnsureStarted() {
  if (started_) return;
  started_ = true;
  track_->Begin();
}

}  // namespace engine
