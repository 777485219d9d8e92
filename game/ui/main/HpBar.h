#pragma once

#include <cstddef>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {

// One fighter's hit-point bar on the main screen: the number, the fill, the
// trailing bar that drains behind it after a hit and the floating damage
// number. The player's and the opponent's bars are two of these that differ
// only in their widgets, their number format and where the floating number
// rests.
class HpBar {
 public:
  // Writes the number for a current value into `out` (the maximum is the bar's own).
  using NumberFormat = void (*)(std::string& out, int current, int maximum);

  struct Widgets {
    engine::Ref<engine::Text> number;      // leftHp / rightHp
    engine::Ref<engine::Slider> fill;      // leftHpValue / rightHpValue
    engine::Ref<engine::Transform> trail;  // leftHpMove / rightHpMove
    engine::Ref<engine::Text> floating;    // hpMoveL / hpMoveR
  };

  HpBar() = default;
  HpBar(Widgets widgets, NumberFormat format, glm::vec3 floatingHome)
      : widgets_(std::move(widgets)), format_(format), floatingHome_(floatingHome) {
    numberText_.reserve(kNumberRoom);
  }

  // Shows `last` of `maximum` hit points. `before` is what the fighter had
  // before the blow being shown (0 when none). With `moveHp` the change plays
  // out: the number counts down in 0.3 s (its tween goes to `counter`, which
  // both bars share), the lost points float up and fade, the trailing bar
  // drains over a second. Returns the fill that was set.
  float Refresh(int last, int before, int maximum, bool moveHp, engine::TweenHandle& counter);

 private:
  void PlayBlow(int last, int before, int maximum, float fill, engine::TweenHandle& counter);
  void FloatLostPoints(int last, int before);
  void ShowNumber(int current, int maximum);
  // The floating number, back home and hidden, once it has faded.
  void ParkFloating();

  // Room for the longest number, colour tags included.
  static constexpr std::size_t kNumberRoom = 64;

  Widgets widgets_;
  NumberFormat format_ = nullptr;
  glm::vec3 floatingHome_{0.0f};
  std::string numberText_;  // the number's text, rebuilt in place
};

}  // namespace game
