#pragma once

#include <glm/glm.hpp>

#include "engine/core/Transform.h"

namespace engine {

// The placement of a UI node: a rectangle inside its parent's rectangle.
// Anchors are fractions of the parent's rectangle; the node's pivot sits at
// the anchor point plus anchoredPosition; sizeDelta is the size beyond the
// anchors' span (the whole size when both anchors are equal). Units are
// reference pixels of the canvas (720 × 1280).
class RectTransform : public Transform {
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 anchoredPosition{0.0f, 0.0f};
  glm::vec2 sizeDelta{100.0f, 100.0f};

  // Size of the rectangle in reference pixels, given the parent's size.
  glm::vec2 Size(glm::vec2 parentSize) const { return (anchorMax - anchorMin) * parentSize + sizeDelta; }
  // This node's rectangle size with the parents' rectangles resolved up to
  // the canvas (a parent that is not a RectTransform counts as the canvas).
  glm::vec2 rectSize() const;
  // The rectangle's lower-left corner and size in canvas reference pixels
  // (origin at the canvas' lower-left), with local positions and scales of
  // the parents applied.
  struct CanvasRect {
    glm::vec2 min;
    glm::vec2 size;
    bool Contains(glm::vec2 point) const {
      return point.x >= min.x && point.y >= min.y && point.x <= min.x + size.x && point.y <= min.y + size.y;
    }
    glm::vec2 Center() const { return min + size * 0.5f; }
  };
  CanvasRect WorldRect() const;

  // Size of the canvas in reference pixels; the root rectangle of every tree.
  static glm::vec2 CanvasSize();
  static void SetCanvasSize(glm::vec2 size);
};

}  // namespace engine
