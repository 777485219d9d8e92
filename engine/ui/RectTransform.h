#pragma once

#include <array>

#include <glm/glm.hpp>

#include "engine/core/Transform.h"

namespace engine {

// The placement of a UI node: a rectangle inside its parent's rectangle.
// Anchors are fractions of the parent's rectangle; the node's pivot sits at
// the anchor point plus anchoredPosition (plus the Transform's local x/y,
// which move tweens change); sizeDelta is the size beyond the anchors' span
// (the whole size when both anchors are equal). The local scale (x, y) and
// the local rotation about z apply around the pivot. Units are reference
// pixels of the canvas (720 × 1280, origin at the lower-left, y up). A parent
// that is not a RectTransform counts as the whole canvas.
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
  // the canvas (unscaled: the node's own and its parents' scales not applied).
  glm::vec2 rectSize() const;
  // Sets sizeDelta so that the rectangle is `size` big with the current anchors.
  void SetSize(glm::vec2 size);

  // An axis-aligned rectangle in canvas reference pixels.
  struct CanvasRect {
    glm::vec2 min;
    glm::vec2 size;
    bool Contains(glm::vec2 point) const {
      return point.x >= min.x && point.y >= min.y && point.x <= min.x + size.x && point.y <= min.y + size.y;
    }
    glm::vec2 Center() const { return min + size * 0.5f; }
  };
  // The rectangle's bounds on the canvas, with the parents' positions, scales
  // and rotations applied (the bounding box when rotated).
  CanvasRect WorldRect() const;
  // The pivot's position on the canvas (where a highlight should go).
  glm::vec2 WorldPivot() const;
  // Corners on the canvas: lower-left, upper-left, upper-right, lower-right.
  std::array<glm::vec2, 4> WorldCorners() const;
  // Whether a canvas point lies inside the (possibly rotated) rectangle.
  bool ContainsCanvasPoint(glm::vec2 point) const;
  // A canvas point in this rectangle's own space (origin at its lower-left
  // corner, unscaled units); false when the node is scaled to nothing.
  bool CanvasToLocal(glm::vec2 point, glm::vec2& local) const;

  // The affine map from this rectangle's own space (origin at its lower-left
  // corner, unscaled) to the canvas; `size` receives the unscaled size.
  glm::mat3 CanvasMatrix(glm::vec2* size = nullptr) const;
  // The same one level down: from this rectangle's space to its parent's,
  // for a parent rectangle of `parentSize`. Tree walks chain these.
  glm::mat3 ParentMatrix(glm::vec2 parentSize, glm::vec2* size = nullptr) const;

  // Size of the canvas in reference pixels; the root rectangle of every tree.
  static glm::vec2 CanvasSize();
  static void SetCanvasSize(glm::vec2 size);
};

}  // namespace engine
