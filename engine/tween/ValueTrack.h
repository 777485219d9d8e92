#pragma once

#include <utility>

#include "engine/tween/Interpolate.h"
#include "engine/tween/TweenTrack.h"

namespace engine {

// A track reaching its value through a getter and a setter, for every type
// that Interpolate knows (float, int, glm::vec2/3/4, glm::quat). The getter
// and setter are held as they are, so a track is one block of memory.
template <class T, class Getter, class Setter>
class ValueTrack final : public TweenTrack {
 public:
  ValueTrack(Getter getter, Setter setter, T end)
      : getter_(std::move(getter)), setter_(std::move(setter)), end_(std::move(end)) {}

  void Begin() override { start_ = getter_(); }
  void Apply(float t) override { setter_(Interpolate(start_, end_, t)); }

 private:
  Getter getter_;  // reads the current value (once)
  Setter setter_;  // writes each step's value
  T start_{};      // value read by Begin
  T end_;          // value at progress 1
};

}  // namespace engine
