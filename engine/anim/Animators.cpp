#include "engine/anim/Animators.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"

namespace engine {

Animators& Animators::Get() {
  Application& app = Application::Current();
  if (Animators* existing = app.System<Animators>()) return *existing;
  return app.AddSystem(std::make_unique<Animators>());
}

void Animators::Add(Animator& animator) { animators_.emplace_back(animator); }

void Animators::MoveToEnd(Animator& animator) {
  // Its old place reads null (a step under way skips it; the next drops it).
  for (Ref<Animator>& ref : animators_) {
    if (ref.Get() == &animator) ref = nullptr;
  }
  animators_.emplace_back(animator);
}

void Animators::Step(FrameStage stage) {
  if (stage != FrameStage::Animators) return;
  const float seconds = Time::deltaTime();
  // Events may create animators (they wait for the next frame) or destroy
  // some (their Refs read null, dropped after the walk), so walk by index
  // over today's count.
  const std::size_t count = animators_.size();
  bool gone = false;
  for (std::size_t i = 0; i < count; ++i) {
    Animator* animator = animators_[i].Get();
    if (!animator) {
      gone = true;
    } else if (animator->isActiveAndEnabled()) {
      animator->Step(seconds);
    }
  }
  if (gone) std::erase_if(animators_, [](const Ref<Animator>& ref) { return !ref; });
}

int Animators::count() const {
  return static_cast<int>(std::count_if(animators_.begin(), animators_.end(), [](const Ref<Animator>& ref) {
    return static_cast<bool>(ref);
  }));
}

}  // namespace engine
