/*
 * Converts between window pixels and canvas reference pixels, and tells whether a canvas is
 * nested. Both conversions take the letterboxed area from Fit and flip y, so they undo each other
 * while window and canvas sizes stay the same.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool Canvas::isRootCanvas() const {
  for (const Transform* up = transform().parent(); up; up = up->parent()) {
    if (up->gameObject().GetComponent<Canvas>()) return false;
  }
  return true;
}

void Canvas::Load(const Fields& fields) {
  sortingOrder_ = fields.Int("sortingOrder", sortingOrder_);
  overrideSorting_ = fields.Bool("overrideSorting", overrideSorting_);
}

Canvas::ScreenFit Canvas::Fit(glm::vec2 windowSize, glm::vec2 reference) {
  ScreenFit fit;
  // An empty window or reference gives the default fit, whose scale of 1 keeps the division in
  // WindowToCanvas finite.
  if (windowSize.x <= 0.0f || windowSize.y <= 0.0f || reference.x <= 0.0f || reference.y <= 0.0f) return fit;
  // Match whichever side is tighter, so the whole reference area shows.
  const float scale = std::min(windowSize.x / reference.x, windowSize.y / reference.y);
  // At least one pixel a side keeps the scale above zero. A 1000 × 1280 window with a 720 × 1280
  // reference gives that size and offset (140, 0).
  fit.size = glm::max(glm::round(reference * scale), glm::vec2(1.0f));
  fit.offset = glm::floor((windowSize - fit.size) * 0.5f);
  // Taken from the rounded size, so x and y may differ slightly but the reference edges meet the
  // area's pixel edges.
  fit.scale = fit.size / reference;
  return fit;
}

Canvas::ScreenFit Canvas::Fit(glm::vec2 windowSize) { return Fit(windowSize, RectTransform::CanvasSize()); }

glm::vec2 Canvas::ReferenceSize() { return {720.0f, 1280.0f}; }

glm::vec2 Canvas::SizeFor(glm::vec2 windowSize) {
  const glm::vec2 reference = ReferenceSize();
  if (windowSize.x <= 0.0f || windowSize.y <= 0.0f) return reference;
  // A 360 × 800 window gives 720 × 1600; for 1000 × 1000 the height would be 720, so it stays
  // 1280.
  return {reference.x, std::max(reference.y, reference.x * windowSize.y / windowSize.x)};
}

glm::vec2 Canvas::WindowToCanvas(glm::vec2 windowPixel, glm::vec2 windowSize) {
  const glm::vec2 reference = RectTransform::CanvasSize();
  const ScreenFit fit = Fit(windowSize, reference);
  const glm::vec2 inArea = (windowPixel - fit.offset) / fit.scale;
  return {inArea.x, reference.y - inArea.y};
}

glm::vec2 Canvas::CanvasToWindow(glm::vec2 canvasPoint, glm::vec2 windowSize) {
  const glm::vec2 reference = RectTransform::CanvasSize();
  const ScreenFit fit = Fit(windowSize, reference);
  return fit.offset + glm::vec2(canvasPoint.x, reference.y - canvasPoint.y) * fit.scale;
}

}  // namespace engine
