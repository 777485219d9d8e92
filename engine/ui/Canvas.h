#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

// The root of a UI tree. Its rectangle is the whole canvas: 720 × 1280
// reference pixels (RectTransform::CanvasSize()), whatever its own rect says;
// the canvas is scaled to the window keeping its 9:16 shape, letterboxed.
// A nested Canvas with overrideSorting draws (and catches pointers) at its
// own sortingOrder among the root canvases; without it, it is part of its
// parent canvas. A disabled Canvas hides its tree.
//
// Canvases draw in increasing sortingOrder; equal orders in tree order (scene
// by scene, roots in order, depth-first). Inside one canvas, later siblings
// and children draw over earlier ones. A root RectTransform tree with no
// Canvas at all is drawn as if its root carried a Canvas of order 0.
//
// Prefab fields: "sortingOrder" (int, default 0), "overrideSorting" (bool,
// default false).
class Canvas : public Component {
 public:
  int sortingOrder() const { return sortingOrder_; }
  void sortingOrder(int value) { sortingOrder_ = value; }
  bool overrideSorting() const { return overrideSorting_; }
  void overrideSorting(bool value) { overrideSorting_ = value; }

  // True when no ancestor carries a Canvas.
  bool isRootCanvas() const;
  // Whether this canvas draws as its own group (root, or nested with override).
  bool sortsOnItsOwn() const { return overrideSorting_ || isRootCanvas(); }

  void Load(const Fields& fields) override;

  // Where the canvas sits in a window: the largest 9:16 (reference-shaped)
  // area, centred, in whole pixels. offset is the area's top-left corner in
  // window pixels (y down); scale converts reference pixels to window pixels.
  struct ScreenFit {
    glm::vec2 offset{0.0f};
    glm::vec2 size{0.0f};
    glm::vec2 scale{1.0f};
  };
  static ScreenFit Fit(glm::vec2 windowSize, glm::vec2 reference);
  static ScreenFit Fit(glm::vec2 windowSize);  // with RectTransform::CanvasSize()
  // The shape every layout is made for: 720 × 1280 reference pixels.
  static glm::vec2 ReferenceSize();
  // The canvas for a window taller than the reference shape (a phone's
  // screen in a browser): the reference width, its height extended to the
  // window's shape, so that it fills the window with no bars and the anchored
  // widgets reach the top and bottom edges. Any other window gets the
  // reference, letterboxed at the sides when wider.
  static glm::vec2 SizeFor(glm::vec2 windowSize);
  // A window pixel (origin top-left, y down) as a canvas point (origin
  // lower-left, y up, reference pixels). Points in the letterbox bars fall
  // outside 0..720 × 0..1280.
  static glm::vec2 WindowToCanvas(glm::vec2 windowPixel, glm::vec2 windowSize);
  static glm::vec2 CanvasToWindow(glm::vec2 canvasPoint, glm::vec2 windowSize);

 private:
  int sortingOrder_ = 0;
  bool overrideSorting_ = false;
};

}  // namespace engine
