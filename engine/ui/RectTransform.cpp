#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
glm::vec2 canvasSize{720.0f, 1280.0f};
}

glm::vec2 RectTransform::CanvasSize() { return canvasSize; }
void RectTransform::SetCanvasSize(glm::vec2 size) { canvasSize = size; }

glm::vec2 RectTransform::rectSize() const {
  const auto* parentRect = dynamic_cast<const RectTransform*>(parent());
  return Size(parentRect ? parentRect->rectSize() : CanvasSize());
}

RectTransform::CanvasRect RectTransform::WorldRect() const {
  const auto* parentRect = dynamic_cast<const RectTransform*>(parent());
  CanvasRect parentArea = parentRect ? parentRect->WorldRect() : CanvasRect{{0.0f, 0.0f}, CanvasSize()};
  // The parent's own scale shrinks the space its children live in.
  const glm::vec2 parentScale = parentRect ? glm::vec2(parentRect->lossyScale()) : glm::vec2(1.0f);
  const glm::vec2 ownScale = glm::vec2(localScale());
  const glm::vec2 parentUnscaled = parentScale.x != 0.0f && parentScale.y != 0.0f
                                       ? parentArea.size / parentScale
                                       : glm::vec2(0.0f);
  const glm::vec2 size = Size(parentUnscaled);
  const glm::vec2 anchorLow = anchorMin * parentUnscaled;
  const glm::vec2 anchorCenter = anchorLow + (anchorMax - anchorMin) * parentUnscaled * pivot;
  const glm::vec2 pivotPoint = anchorCenter + anchoredPosition + glm::vec2(localPosition());
  const glm::vec2 lowLocal = pivotPoint - size * pivot * ownScale;
  CanvasRect rect;
  rect.min = parentArea.min + lowLocal * parentScale;
  rect.size = size * ownScale * parentScale;
  return rect;
}

}  // namespace engine
