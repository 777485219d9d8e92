#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace app {

// The developer scene RenderTestScene's controller: swings its slider
// back and forth and counts button taps. Its receiver "OnButton" (sent by
// the scene's Button) logs "RenderTestScene button".
//
// Prefab fields: "slider" (node path of a Slider), "counter" (node path of
// a Text that shows the taps).
class RenderTestPanel : public engine::Component {
 public:
  void OnButton();
  int taps() const { return taps_; }

  const engine::ReceiverTable& Receivers() const override;
  void Load(const engine::Fields& fields) override;

 protected:
  void Update() override;

 private:
  engine::Ref<engine::Slider> slider_;
  engine::Ref<engine::Text> counter_;
  int taps_ = 0;
  float clock_ = 0.0f;
};

}  // namespace app
