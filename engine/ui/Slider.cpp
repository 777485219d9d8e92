/*
 * Holds a number within a range and shows it by moving the anchors of a fill and a handle
 * rectangle. Pointer input becomes a fraction along the track, then a value. Setters and pointer
 * input end in Set, which clamps, stores, redraws and then notifies. Load fills the fields itself
 * and redraws once at the end.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float Slider::Clamp(float value) const {
  // The limits may be given in either order, while std::clamp requires low not above high.
  const float low = std::min(minValue_, maxValue_);
  const float high = std::max(minValue_, maxValue_);
  value = std::clamp(value, low, high);
  return wholeNumbers_ ? std::round(value) : value;
}

void Slider::Set(float newValue, bool notify) {
  newValue = Clamp(newValue);
  const bool changed = newValue != value_;
  value_ = newValue;
  UpdateVisuals();
  // Runs last, so a listener that reads the slider sees the new value and anchors.
  if (changed && notify) onValueChanged_.Invoke(value_);
}

void Slider::value(float newValue) { Set(newValue, true); }
void Slider::SetValueWithoutNotify(float newValue) { Set(newValue, false); }

float Slider::normalizedValue() const {
  // An empty range would divide by zero below.
  if (maxValue_ == minValue_) return 0.0f;
  // Also works for a reversed range: from 10 to 0 with value 7, (7 - 10) / (0 - 10) = 0.3.
  return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

// With a range of 10 to 20, 0.25 gives 12.5, or 13 with wholeNumbers. Fractions outside 0..1 are
// caught by the clamp in Set.
void Slider::normalizedValue(float fraction) { value(minValue_ + (maxValue_ - minValue_) * fraction); }

void Slider::minValue(float value) {
  minValue_ = value;
  // Fits the current value to the new limit: raising the minimum from 0 to 5 moves a value of 3 to
  // 5 and notifies.
  Set(value_, true);
}

void Slider::maxValue(float value) {
  maxValue_ = value;
  Set(value_, true);
}

void Slider::wholeNumbers(bool value) {
  wholeNumbers_ = value;
  Set(value_, true);
}

void Slider::direction(Direction value) {
  direction_ = value;
  UpdateVisuals();
}

void Slider::fillRect(RectTransform* rect) {
  fillRect_ = RefTo(rect);
  UpdateVisuals();
}

void Slider::handleRect(RectTransform* rect) {
  handleRect_ = RefTo(rect);
  UpdateVisuals();
}

// Only anchors change, so the rectangles follow when their parent is resized. At fraction 0.3 a
// left-to-right fill spans x 0 to 0.3 of its parent, and a right-to-left one 0.7 to 1.
void Slider::UpdateVisuals() {
  const bool vertical = direction_ == Direction::BottomToTop || direction_ == Direction::TopToBottom;
  const bool reverse = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
  const int axis = vertical ? 1 : 0;
  const float fraction = normalizedValue();
  if (RectTransform* fill = fillRect_.Get()) {
    glm::vec2 low(0.0f);
    glm::vec2 high(1.0f);
    if (reverse) {
      low[axis] = 1.0f - fraction;
    } else {
      high[axis] = fraction;
    }
    fill->anchorMin = low;
    fill->anchorMax = high;
  }
  if (RectTransform* handle = handleRect_.Get()) {
    glm::vec2 low(0.0f);
    glm::vec2 high(1.0f);
    // Equal anchors on this axis leave the handle's length to its sizeDelta; on the other axis it
    // stretches across the parent.
    low[axis] = high[axis] = reverse ? 1.0f - fraction : fraction;
    handle->anchorMin = low;
    handle->anchorMax = high;
  }
}

void Slider::SetFromPointer(glm::vec2 canvasPoint) {
  // Measured along the fill's parent (the fill area), or the slider itself.
  const RectTransform* area = nullptr;
  // The fill itself can't be the measure, since its length changes with the value.
  if (RectTransform* fill = fillRect_.Get()) area = dynamic_cast<const RectTransform*>(fill->parent());
  if (!area) area = dynamic_cast<const RectTransform*>(&transform());
  if (!area) return;
  glm::vec2 local;
  if (!area->CanvasToLocal(canvasPoint, local)) return;
  const glm::vec2 size = area->rectSize();
  const bool vertical = direction_ == Direction::BottomToTop || direction_ == Direction::TopToBottom;
  const bool reverse = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
  const int axis = vertical ? 1 : 0;
  if (size[axis] <= 0.0f) return;
  // On a track 200 wide, local x 50 gives 0.25, or 0.75 when reversed. Dragging past an end holds
  // the value at that end.
  float fraction = std::clamp(local[axis] / size[axis], 0.0f, 1.0f);
  if (reverse) fraction = 1.0f - fraction;
  normalizedValue(fraction);
}

void Slider::OnPointerDown(const PointerEventData& data) {
  // Gates the pointer only; setters called from code still work when interactable_ is false.
  if (interactable_) SetFromPointer(data.position);
}

void Slider::OnPointerDrag(const PointerEventData& data) {
  if (interactable_) SetFromPointer(data.position);
}

void Slider::Load(const Fields& fields) {
  minValue_ = fields.Float("minValue", minValue_);
  maxValue_ = fields.Float("maxValue", maxValue_);
  wholeNumbers_ = fields.Bool("wholeNumbers", wholeNumbers_);
  interactable_ = fields.Bool("interactable", interactable_);
  if (fields.Has("direction")) {
    const std::string name = fields.String("direction");
    if (name == "leftToRight") {
      direction_ = Direction::LeftToRight;
    } else if (name == "rightToLeft") {
      direction_ = Direction::RightToLeft;
    } else if (name == "bottomToTop") {
      direction_ = Direction::BottomToTop;
    } else if (name == "topToBottom") {
      direction_ = Direction::TopToBottom;
    } else {
      fields.Fail("direction", "expected leftToRight, rightToLeft, bottomToTop or topToBottom");
    }
  }
  auto rectAt = [&](const std::string& key) -> RectTransform* {
    GameObject* node = fields.Node(key);
    if (!node) return nullptr;
    auto* rect = dynamic_cast<RectTransform*>(&node->transform());
    if (!rect) fields.Fail(key, "the node has no \"rect\"");
    return rect;
  };
  fillRect_ = RefTo(rectAt("fill"));
  handleRect_ = RefTo(rectAt("handle"));
  // Read after the limits and wholeNumbers, which Clamp uses. Stored without Set, so loading
  // doesn't notify.
  value_ = Clamp(fields.Float("value", value_));
  UpdateVisuals();
}

}  // namespace engine
