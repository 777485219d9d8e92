#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// One attribute's upgrade button on the start screen (stamina on the left,
// power on the right): its two looks, the press pulse, the bobbing arrow and
// the level-up effect that rises and fades. The game rules (prices, paying,
// raising the level) stay with the main screen.
class UpgradeButton {
 public:
  struct Widgets {
    engine::Ref<engine::GameObject> button;  // bottomLeftGroup / bottomRightGroup
    engine::Ref<engine::Text> price;         // leftMoney / rightMoney
    engine::Ref<engine::Image> priceIcon;    // tiliImg / llImg
    engine::Ref<engine::GameObject> arrow;   // tiliUp / llUp
    engine::Ref<engine::Image> effect;       // lUpImg / rUpImg
  };

  UpgradeButton() = default;
  explicit UpgradeButton(Widgets widgets) : widgets_(std::move(widgets)) {}

  // The affordable look (coin icon and the price) or the offer look (video
  // icon and "Free"); starts the arrow bobbing if it is not already.
  void ShowLook(bool affordable, int price, bool english);
  // The arrow stops bobbing and rests at its place (a fight starts).
  void StopBobbing();
  // A running press pulse stops and the button returns to its size.
  void StopPulse();
  // The button swells to 1.2 in 0.15 s and snaps back.
  void Pulse();
  // The level-up effect rises 200 units and fades in 0.5 s; a second one
  // within that time starts again from the bottom.
  void ShowEffect();

  // The hidden level-up effect, as set-up leaves it.
  void HideEffect();

  engine::Ref<engine::GameObject> button() const { return widgets_.button; }

 private:
  void StartBobbing();

  Widgets widgets_;
  engine::TweenHandle bob_;          // tlUpTween / powerUpTween
  engine::TweenHandle pulse_;        // lScaleTween / rScaleTween
  engine::TweenHandle effectMove_;   // lUpImgTween / rUpImgTween
  engine::TweenHandle effectAlpha_;  // lUpImgTweenAlpha / rUpImgTweenAlpha
};

}  // namespace game
