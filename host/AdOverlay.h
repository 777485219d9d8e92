#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace host {

// The advert host's screen in a windowed run: a full-screen overlay on the
// topmost canvas with a countdown and a close control. When the countdown
// runs out the advert counts as watched; the close control ends it early.
// Either way it reports to the installed AdHost, which takes it down. It
// counts real (unscaled) time, so a paused game does not stop the advert.
class AdOverlay : public engine::Component {
 public:
  // Canvas order above every game canvas.
  static constexpr int kSortingOrder = 32000;

  // Builds the overlay in the scene kept across loads and starts it.
  static engine::Ref<engine::GameObject> Open(bool video, float seconds);

  // Seconds left before the advert counts as watched.
  float remaining() const { return remaining_; }

 protected:
  void Update() override;

 private:
  void ShowRemaining();

  float remaining_ = 0.0f;
  engine::Ref<engine::Text> countdown_;
};

}  // namespace host
