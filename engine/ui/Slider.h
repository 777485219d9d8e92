#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/IPointerHandler.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

// A bar showing a value between minValue and maxValue by stretching its fill
// rectangle: the fill's anchors run from the start edge to the value's
// fraction (the other axis spans fully), so the fill node is authored with
// "size": [0, 0] inside the bar. An optional handle sits at the fraction.
// When interactable, pressing or dragging on the bar sets the value.
//
// Prefab fields: "value" (default 0), "minValue" (0), "maxValue" (1),
// "wholeNumbers" (false), "fill" (node path of the fill rectangle),
// "handle" (node path), "direction" ("leftToRight" (default),
// "rightToLeft", "bottomToTop", "topToBottom"), "interactable" (default
// false: game bars only show values).
class Slider : public Component, public IPointerHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  float value() const { return value_; }
  // Clamps (and rounds, with wholeNumbers), moves the fill, and runs
  // onValueChanged when the value changed.
  void value(float newValue);
  void SetValueWithoutNotify(float newValue);
  // The value as a fraction 0..1 of the range.
  float normalizedValue() const;
  void normalizedValue(float fraction);
  float minValue() const { return minValue_; }
  void minValue(float value);
  float maxValue() const { return maxValue_; }
  void maxValue(float value);
  bool wholeNumbers() const { return wholeNumbers_; }
  void wholeNumbers(bool value);
  Direction direction() const { return direction_; }
  void direction(Direction value);
  bool interactable() const { return interactable_; }
  void interactable(bool value) { interactable_ = value; }

  Ref<RectTransform> fillRect() const { return fillRect_; }
  void fillRect(RectTransform* rect);
  Ref<RectTransform> handleRect() const { return handleRect_; }
  void handleRect(RectTransform* rect);

  UiEvent<float>& onValueChanged() { return onValueChanged_; }

  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerDrag(const PointerEventData& data) override;
  void Load(const Fields& fields) override;

 protected:
  void OnEnable() override { UpdateVisuals(); }

 private:
  float Clamp(float value) const;
  void Set(float newValue, bool notify);
  void UpdateVisuals();
  void SetFromPointer(glm::vec2 canvasPoint);

  float value_ = 0.0f;
  float minValue_ = 0.0f;
  float maxValue_ = 1.0f;
  bool wholeNumbers_ = false;
  bool interactable_ = false;
  Direction direction_ = Direction::LeftToRight;
  Ref<RectTransform> fillRect_;
  Ref<RectTransform> handleRect_;
  UiEvent<float> onValueChanged_;
};

}  // namespace engine
