/*
 * Moves a slider by accumulated frame time and shows a count of button taps. Load stores the
 * references, which are resolved at each use; without a counter, taps are still counted and
 * logged.
 */
#include "engine/render/RenderTestPanel.h"

#include <cmath>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {

const ReceiverTable& RenderTestPanel::Receivers() const {
  static const ReceiverTable table{On("OnButton", &RenderTestPanel::OnButton)};
  return table;
}

void RenderTestPanel::OnButton() {
  ++taps_;
  Log::Info("RenderTestScene button");
  if (Text* counter = counter_.Get()) {
    counter->text("taps: <color=#ffd24a>" + std::to_string(taps_) + "</color>");
  }
}

void RenderTestPanel::Update() {
  clock_ += Time::deltaTime();
  // Swings between 0.05 and 0.95, inside the ends of a 0 to 1 range, with a full cycle of 2π /
  // 1.5, about 4.2, units of clock_.
  if (Slider* slider = slider_.Get()) slider->value(0.5f + 0.45f * std::sin(clock_ * 1.5f));
}

void RenderTestPanel::Load(const Fields& fields) {
  slider_ = fields.Get<Slider>("slider");
  counter_ = fields.Get<Text>("counter");
}

}  // namespace engine
