/*
 * Drives the look and motion of one upgrade button through tweens whose handles it keeps, so that
 * a later call can stop them. ShowLook starts the arrow's motion only while the bob handle is
 * empty, and StopBobbing empties it again, so the two can alternate from fight to fight. The press
 * pulse and the rising effect put their widget back at rest when they complete.
 */
#include "game/ui/main/UpgradeButton.h"

#include "engine/tween/Tweens.h"
#include "game/shell/Util.h"

namespace game {

void UpgradeButton::ShowLook(bool affordable, int price, bool english) {
  if (bob_.empty()) StartBobbing();
  if (affordable) {
    if (widgets_.priceIcon)
      util::Util::SetSprite(*widgets_.priceIcon, english ? "mainui_jinbi_en" : "mainui_jinbi", "icon");
    if (widgets_.price) widgets_.price->text(std::to_string(price));
    return;
  }
  if (widgets_.arrow) widgets_.arrow->transform().localPosition(glm::vec3(0.0f));
  if (widgets_.priceIcon) util::Util::SetSprite(*widgets_.priceIcon, "mainui_shixun_btn", "icon");
  if (widgets_.price) widgets_.price->text("Free");
}

void UpgradeButton::StartBobbing() {
  if (!widgets_.arrow) return;
  // -1 loops without end, and Yoyo moves the arrow to y = 20 and back, 0.5 s each way.
  bob_ = engine::Tweens::DOLocalMoveY(widgets_.arrow->transform(), 20.0f, 0.5f).SetLoops(-1, engine::LoopType::Yoyo);
}

void UpgradeButton::StopBobbing() {
  bob_.Kill();
  bob_.Clear();
  if (widgets_.arrow) widgets_.arrow->transform().localPosition(glm::vec3(0.0f));
}

void UpgradeButton::StopPulse() {
  if (pulse_.empty()) return;
  pulse_.Kill();
  // The pulse may be cut off anywhere between 1 and 1.2, so the size is put back by hand.
  if (widgets_.button) widgets_.button->transform().localScale(glm::vec3(1.0f));
}

void UpgradeButton::Pulse() {
  if (!widgets_.button) return;
  engine::Ref<engine::GameObject> button = widgets_.button;
  pulse_ = engine::Tweens::DOScale(button->transform(), 1.2f, 0.15f).OnComplete([button] {
    if (button) button->transform().localScale(glm::vec3(1.0f));
  });
}

void UpgradeButton::ShowEffect() {
  engine::Ref<engine::Image> effect = widgets_.effect;
  if (!effect) return;
  // A rise still under way is cut short and the image returned to the bottom, so the new one
  // covers the full 200 units.
  if (effectMove_.IsPlaying()) {
    effectMove_.Kill();
    effect->transform().localPosition(glm::vec3(0.0f));
    effectAlpha_.Kill();
    engine::Tweens::DOFade(*effect, 0.99f, 0.01f);
  }
  effect->gameObject().SetActive(true);
  effectAlpha_ = engine::Tweens::DOFade(*effect, 0.01f, 0.5f);
  effectMove_ = engine::Tweens::DOLocalMoveY(effect->transform(), 200.0f, 0.5f).OnComplete([effect] {
    if (!effect) return;
    effect->gameObject().SetActive(false);
    effect->transform().localPosition(glm::vec3(0.0f));
    engine::Tweens::DOFade(*effect, 0.99f, 0.01f);
  });
}

void UpgradeButton::HideEffect() {
  if (widgets_.effect) widgets_.effect->gameObject().SetActive(false);
}

}  // namespace game
