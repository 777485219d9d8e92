/*
 * Forwards calls to the pooled tween, looking it up again by slot and id each time, so a handle
 * whose tween has ended simply does nothing.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/tween/Tweens.h"

namespace engine {

Tween* TweenHandle::Resolve() const {
  // Find rather than Instance, so using a handle does not create a manager.
  Tweens* tweens = Tweens::Find();
  return tweens ? tweens->Resolve(slot_, id_) : nullptr;
}

bool TweenHandle::IsPlaying() const {
  const Tween* tween = Resolve();
  // A slot stays Playing until the next step notices that its target is gone, so the target is
  // checked here too.
  return tween && tween->targetAlive();
}

void TweenHandle::Kill(bool complete) const {
  // The second Find needs no null check because Resolve has just succeeded through the same
  // manager.
  if (Resolve()) Tweens::Find()->Kill(slot_, complete);
}

TweenHandle TweenHandle::SetEase(Ease ease) const {
  if (Tween* tween = Resolve()) tween->SetEase(ease);
  return *this;
}

TweenHandle TweenHandle::SetLoops(int loops, LoopType type) const {
  if (Tween* tween = Resolve()) tween->SetLoops(loops, type);
  return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
  if (Tween* tween = Resolve()) tween->SetDelay(seconds);
  return *this;
}

TweenHandle TweenHandle::SetUpdate(bool ignoreTimeScale) const {
  if (Tween* tween = Resolve()) tween->SetIgnoreTimeScale(ignoreTimeScale);
  return *this;
}

TweenHandle TweenHandle::SetTarget(Ref<Object> target) const {
  if (Tween* tween = Resolve()) tween->SetTarget(target);
  return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> action) const {
  if (Tween* tween = Resolve()) tween->OnComplete(std::move(action));
  return *this;
}

}  // namespace engine
