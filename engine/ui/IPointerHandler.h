#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

// Implemented by components that react to the pointer (Button, ClickListener,
// InputField…). The EventSystem looks for it on the hit object and then on
// its ancestors; the nearest object with one gets the notifications. Every
// method does nothing by default.
class IPointerHandler {
 public:
  virtual ~IPointerHandler() = default;
  // The pointer went down on this object.
  virtual void OnPointerDown(const PointerEventData&) {}
  // The pointer that went down on this object was released (anywhere).
  virtual void OnPointerUp(const PointerEventData&) {}
  // Released over the same object that got the press.
  virtual void OnPointerClick(const PointerEventData&) {}
  // The pointer that went down on this object moved (dragging a slider).
  virtual void OnPointerDrag(const PointerEventData&) {}
};

}  // namespace engine
