/*
 * Drives a scene whose slider moves by itself on each update and whose button taps are counted,
 * logged and shown.
 */
#include "app/RenderTestPanel.h"

#include <cmath>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace app {

const engine::ReceiverTable& RenderTestPanel::Receivers() const {
  static const engine::ReceiverTable table{On("OnButton", &RenderTestPanel::OnButton)};
  return table;
}

void RenderTestPanel::OnButton() {
  ++taps_;
  engine::Log::Info("RenderTestScene button");
  // Without a counter text the tap is still counted and logged.
  if (engine::Text* counter = counter_.Get()) {
    counter->text("taps: <color=#ffd24a>" + std::to_string(taps_) + "</color>");
  }
}

void RenderTestPanel::Update() {
  clock_ += engine::Time::deltaTime();
  // Stays between 0.05 and 0.95; a full cycle takes 2π / 1.5, about 4.2 on clock_.
  if (engine::Slider* slider = slider_.Get()) slider->value(0.5f + 0.45f * std::sin(clock_ * 1.5f));
}

void RenderTestPanel::Load(const engine::Fields& fields) {
  slider_ = fields.Get<engine::Slider>("slider");
  counter_ = fields.Get<engine::Text>("counter");
}

}  // namespace app
