#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTypes.h"

namespace engine {
namespace {

glm::vec2 canvasSize{720.0f, 1280.0f};

glm::vec2 Apply(const glm::mat3& m, glm::vec2 point) { return glm::vec2(m * glm::vec3(point, 1.0f)); }

// The rectangle above `rect`, or nullptr where the chain of rectangles ends.
const RectTransform* Above(const RectTransform& rect) {
  return rect.parent() ? UiTypes::AsRect(*rect.parent()) : nullptr;
}

bool HasCanvas(const RectTransform& rect) {
  const auto& components = rect.gameObject().Components();
  return std::any_of(components.begin(), components.end(), [](const auto& c) { return UiTypes::Is(*c, UiTypes::kCanvas); });
}

// The map from `rect`'s space to the canvas, chained up to (not through)
// `top`, or to the chain's end when `top` is null, from the top down; `size`
// receives rect's size. Recursive rather than with a buffer of the chain:
// a thread_local one would take the dynamic loader's lock on each thread's
// first call, while the main thread may hold it for a long dlopen (the GL
// driver's, as a booting thread lays out the first screen).
glm::mat3 MatrixBelow(const RectTransform& rect, const RectTransform* top, glm::vec2& size) {
  const RectTransform* above = Above(rect);
  glm::mat3 m(1.0f);
  if (above && above != top) {
    m = MatrixBelow(*above, top, size);
  } else {
    size = RectTransform::CanvasSize();
  }
  return m * rect.ParentMatrix(size, &size);
}

}  // namespace

glm::vec2 RectTransform::CanvasSize() { return canvasSize; }
void RectTransform::SetCanvasSize(glm::vec2 size) { canvasSize = size; }

glm::vec2 RectTransform::rectSize() const {
  glm::vec2 size;
  CanvasMatrix(&size);
  return size;
}

void RectTransform::SetSize(glm::vec2 size) {
  const auto* parentRect = dynamic_cast<const RectTransform*>(parent());
  const glm::vec2 parentSize = parentRect ? parentRect->rectSize() : CanvasSize();
  // The inverse of Size(): with x anchors 0 and 1 in a 720 wide parent, a wanted width of 700
  // gives a sizeDelta.x of -20.
  sizeDelta = size - (anchorMax - anchorMin) * parentSize;
}

glm::mat3 RectTransform::ParentMatrix(glm::vec2 parentSize, glm::vec2* sizeOut) const {
  const glm::vec2 size = Size(parentSize);
  if (sizeOut) *sizeOut = size;
  // The pivot also picks the spot between the anchors: x anchors 0.2 and 0.6 with pivot 0.5 in a
  // 1000 wide parent give 200 + 200 = 400.
  const glm::vec2 anchorPoint = anchorMin * parentSize + (anchorMax - anchorMin) * parentSize * pivot;
  const glm::vec2 pivotPoint = anchorPoint + anchoredPosition + glm::vec2(localPosition());
  const glm::quat& rotation = localRotation();
  const glm::vec2 scale(localScale());
  float c = 1.0f;
  float s = 0.0f;
  if (rotation.x != 0.0f || rotation.y != 0.0f || rotation.z != 0.0f) {
    const float angle = glm::roll(rotation);
    c = std::cos(angle);
    s = std::sin(angle);
  }
  // T(pivotPoint) · R(angle) · S(scale) · T(-pivot · size)
  glm::mat3 m(1.0f);
  m[0] = glm::vec3(c * scale.x, s * scale.x, 0.0f);
  m[1] = glm::vec3(-s * scale.y, c * scale.y, 0.0f);
  // Local space starts at the lower-left corner, so this shift comes first to make scale and
  // rotation act around the pivot.
  const glm::vec2 origin = -pivot * size;
  m[2] = glm::vec3(pivotPoint + glm::vec2(m[0]) * origin.x + glm::vec2(m[1]) * origin.y, 1.0f);
  return m;
}

glm::mat3 RectTransform::CanvasMatrix(glm::vec2* sizeOut) const {
  // The chain of rectangles runs up to the first parent that is not one;
  // its topmost Canvas spans the whole canvas, whatever its rect.
  const RectTransform* top = nullptr;
  for (const RectTransform* r = this; r; r = Above(*r)) {
    if (HasCanvas(*r)) top = r;
  }
  glm::vec2 size = CanvasSize();
  const glm::mat3 m = top == this ? glm::mat3(1.0f) : MatrixBelow(*this, top, size);
  if (sizeOut) *sizeOut = size;
  return m;
}

std::array<glm::vec2, 4> RectTransform::WorldCorners() const {
  glm::vec2 size;
  const glm::mat3 m = CanvasMatrix(&size);
  return {Apply(m, {0.0f, 0.0f}), Apply(m, {0.0f, size.y}), Apply(m, size), Apply(m, {size.x, 0.0f})};
}

RectTransform::CanvasRect RectTransform::WorldRect() const {
  const auto corners = WorldCorners();
  glm::vec2 low = corners[0];
  glm::vec2 high = corners[0];
  for (const glm::vec2& corner : corners) {
    low = glm::min(low, corner);
    high = glm::max(high, corner);
  }
  return {low, high - low};
}

glm::vec2 RectTransform::WorldPivot() const {
  glm::vec2 size;
  const glm::mat3 m = CanvasMatrix(&size);
  return Apply(m, pivot * size);
}

bool RectTransform::CanvasToLocal(glm::vec2 point, glm::vec2& local) const {
  const glm::mat3 m = CanvasMatrix();
  const float det = m[0][0] * m[1][1] - m[1][0] * m[0][1];
  // A zero scale on either axis flattens the rectangle, and such a matrix has no inverse.
  if (std::abs(det) < 1e-12f) return false;
  local = Apply(glm::inverse(m), point);
  return true;
}

bool RectTransform::ContainsCanvasPoint(glm::vec2 point) const {
  glm::vec2 local;
  if (!CanvasToLocal(point, local)) return false;
  const glm::vec2 size = rectSize();
  // A negative sizeDelta can outweigh the anchors' span and make the size negative, so the bounds
  // are sorted.
  const glm::vec2 low = glm::min(glm::vec2(0.0f), size);
  const glm::vec2 high = glm::max(glm::vec2(0.0f), size);
  return local.x >= low.x && local.y >= low.y && local.x <= high.x && local.y <= high.y;
}

}  // namespace engine
