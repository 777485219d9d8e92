#pragma once

#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Ref.h"

namespace engine {

class Animator;

// The engine system that steps every active Animator once per frame, at the
// Animators stage, by the frame's scaled delta time. It is created on first
// use in the current Application.
class Animators : public EngineSystem {
 public:
  // The system of the current Application, added when it has none yet.
  static Animators& Get();

  // Animators register themselves when they wake; they are stepped in that
  // order and dropped once destroyed.
  void Add(Animator& animator);
  // Moves a registered animator to the end, as if it had just woken: it is
  // stepped from the next frame on, after all the others.
  void MoveToEnd(Animator& animator);
  void Step(FrameStage stage) override;
  // Registered animators that still exist.
  int count() const;

 private:
  std::vector<Ref<Animator>> animators_;
};

}  // namespace engine
