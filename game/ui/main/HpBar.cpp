#include "game/ui/main/HpBar.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/ui/main/LobbyRules.h"

namespace game {

float HpBar::Refresh(int last, int before, int maximum, bool moveHp, engine::TweenHandle& counter) {
  counter.Kill();  // a counter still running on either bar stops where it is
  const int shown = before >= 1 ? before : last;
  ShowNumber(shown, maximum);
  // A fighter at 0 keeps a sliver of the bar.
  const float fill = static_cast<float>(last >= 1 ? last : 0.01f) / static_cast<float>(maximum);
  if (widgets_.fill) widgets_.fill->value(fill);
  if (moveHp) {
    PlayBlow(last, before, maximum, fill, counter);
  } else if (widgets_.trail) {
    widgets_.trail->localScale(glm::vec3(1.0f));
  }
  return fill;
}

void HpBar::PlayBlow(int last, int before, int maximum, float fill, engine::TweenHandle& counter) {
  if (widgets_.number) {
    // The bar lives as long as its screen, whose number is the tween's
    // target: destroying it ends the tween before the bar goes.
    counter = engine::Tweens::To([before] { return before; }, [this, maximum](int value) { ShowNumber(value, maximum); },
                                 last, 0.3f)
                  .SetTarget(widgets_.number);
  }
  FloatLostPoints(last, before);
  if (widgets_.trail) engine::Tweens::DOScaleX(*widgets_.trail, fill, 1.0f);
}

void HpBar::FloatLostPoints(int last, int before) {
  engine::Ref<engine::Text> floating = widgets_.floating;
  if (!floating) return;
  floating->text(LobbyRules::LostHpText(before, last));
  floating->gameObject().SetActive(true);
  engine::Tweens::DOFade(*floating, 0.01f, 1.0f);
  // The move targets the floating number, which lives no longer than the bar's screen.
  engine::Tweens::DOLocalMoveY(floating->transform(), 80.0f, 1.0f).OnComplete([this] { ParkFloating(); });
}

void HpBar::ParkFloating() {
  engine::Text* floating = widgets_.floating.Get();
  if (!floating) return;
  floating->gameObject().SetActive(false);
  floating->transform().localPosition(floatingHome_);
  engine::Tweens::DOFade(*floating, 0.99f, 0.1f);  // ready for the next blow
}

void HpBar::ShowNumber(int current, int maximum) {
  if (!widgets_.number) return;
  format_(numberText_, current, maximum);
  widgets_.number->text(numberText_);
}

}  // namespace game
