#pragma once

#include "engine/core/Component.h"

namespace game {

// The no-advert notice: a picture and a short text that the router opens
// when the host has no advert, and that goes away by itself two seconds
// later. Several may be open at once, each on its own timer; taps on it do
// nothing. Its layout holds the text in both languages, as the children
// "bg/tip_ch" and "bg/tip_en"; the one of the current language is shown.
class NoGuangGaoPanel : public engine::Component {
 public:
  // How long the notice stays, in seconds of game time.
  static constexpr float kLifetime = 2.0f;

  // Destroys the panel.
  void DesTroySelf();

 protected:
  // Shows the text of the current language and schedules DesTroySelf.
  void Awake() override;
};

}  // namespace game
