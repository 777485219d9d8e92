#pragma once

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

// What a pointer handler is told about the pointer. Positions are in canvas
// reference pixels (720 × 1280, origin at the lower-left, y up).
struct PointerEventData {
  glm::vec2 position{0.0f};       // where the pointer is now
  glm::vec2 pressPosition{0.0f};  // where it went down
  glm::vec2 delta{0.0f};          // movement since the previous event of this pointer
  int pointerId = 0;              // -1 the mouse, 0… touches, anything for scripts
  // The object that received the press (the handler found for the hit), null
  // when the press hit nothing that handles pointers.
  Ref<GameObject> pointerPress;
  // The topmost raycast target under the pointer now (may have no handler).
  Ref<GameObject> pointerCurrentRaycast;
};

}  // namespace engine
