/*
 * Walks the loaded scenes' object trees and flattens their enabled graphics into one back-to-front
 * list, with the same data hit-testing a point. Collect drives it: Visit descends depth first,
 * composing each rectangle's matrix and filing graphics into sorting groups that OpenGroup hands
 * out, then the groups are ordered and joined. Groups are referred to by index, which stays good
 * while the group vector grows during the walk.
 */
#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"

namespace engine {

// Empties the groups in place rather than dropping them, so their item vectors keep their capacity
// from one rebuild to the next. Each scene root starts with group -1, meaning no group is open
// yet.
void UiDrawList::Collect(const SceneManager& scenes) {
  for (std::size_t i = 0; i < groupCount_; ++i) groups_[i].items.clear();
  groupCount_ = 0;
  items_.clear();
  const glm::mat3 identity(1.0f);
  for (int s = 0; s < scenes.sceneCount(); ++s) {
    const Scene& scene = scenes.GetSceneAt(s);
    for (int r = 0; r < scene.rootCount(); ++r) {
      Visit(scene.GetRoot(r), -1, identity, RectTransform::CanvasSize(), false, false);
    }
  }
  order_.resize(groupCount_);
  for (std::size_t i = 0; i < groupCount_; ++i) order_[i] = i;
  // By sorting order, ties in tree order: a stable order that, unlike
  // std::stable_sort, takes no buffer.
  std::sort(order_.begin(), order_.end(), [this](std::size_t a, std::size_t b) {
    const int left = groups_[a].sortingOrder;
    const int right = groups_[b].sortingOrder;
    // The index tie-break keeps the order in which groups were opened: groups 0, 1, 2 with sorting
    // orders 0, 5, 0 come out as 0, 2, 1.
    return left != right ? left < right : a < b;
  });
  for (std::size_t index : order_) {
    const auto& group = groups_[index].items;
    items_.insert(items_.end(), group.begin(), group.end());
  }
}

int UiDrawList::OpenGroup(int sortingOrder) {
  if (groupCount_ == groups_.size()) groups_.push_back({});
  Group& group = groups_[groupCount_];
  group.sortingOrder = sortingOrder;
  group.sequence = groupCount_;
  group.items.clear();
  return static_cast<int>(groupCount_++);
}

void UiDrawList::Visit(GameObject& object, int group, const glm::mat3& parentMatrix, glm::vec2 parentSize,
                       bool parentIsRect, bool chainHasCanvas) {
  // Returning here skips the whole subtree, as does a disabled Canvas below.
  if (!object.activeSelf() || object.destroyed()) return;
  RectTransform* rect = UiTypes::AsRect(object.transform());
  Canvas* canvas = nullptr;
  bool hasGraphic = false;
  for (const auto& component : object.Components()) {
    const std::uint8_t flags = UiTypes::Of(*component);
    if ((flags & UiTypes::kCanvas) && !canvas) canvas = static_cast<Canvas*>(component.get());
    hasGraphic = hasGraphic || (flags & UiTypes::kGraphic);
  }
  if (canvas && !canvas->enabled()) return;

  glm::mat3 matrix(1.0f);
  glm::vec2 size = RectTransform::CanvasSize();
  if (rect) {
    if (canvas && !chainHasCanvas) {
      // The matrix stays the identity and the size the full canvas, so this object's own
      // RectTransform is not applied. A canvas nested deeper in the chain is placed like any other
      // rectangle.
      chainHasCanvas = true;  // the topmost canvas spans the whole canvas
    } else {
      matrix = (parentIsRect ? parentMatrix : glm::mat3(1.0f)) *
               rect->ParentMatrix(parentIsRect ? parentSize : RectTransform::CanvasSize(), &size);
    }
  } else {
    // A plain Transform breaks the chain: rectangles below it are placed against the full canvas
    // again, though they still draw in the group already open.
    chainHasCanvas = false;
  }

  // A nested canvas without overrideSorting draws in its parent's group, in tree order.
  if (canvas && (group < 0 || canvas->overrideSorting())) {
    group = OpenGroup(canvas->sortingOrder());
  } else if (group < 0 && rect) {
    group = OpenGroup(0);  // a UI tree with no Canvas
  }
  if (group >= 0 && rect && hasGraphic) {
    const int order = groups_[static_cast<std::size_t>(group)].sortingOrder;
    for (const auto& component : object.Components()) {
      Graphic* graphic = UiTypes::AsGraphic(*component);
      if (graphic && graphic->enabled()) {
        groups_[static_cast<std::size_t>(group)].items.push_back({graphic, matrix, size, order});
      }
    }
  }
  // Children come after the object's own graphics, so within one group they draw on top of it.
  Transform& transform = object.transform();
  for (int i = 0; i < transform.childCount(); ++i) {
    Visit(transform.GetChild(i).gameObject(), group, matrix, size, rect != nullptr, chainHasCanvas);
  }
}

bool UiDrawList::Contains(const Item& item, glm::vec2 point) {
  const glm::mat3& m = item.toCanvas;
  const float det = m[0][0] * m[1][1] - m[1][0] * m[0][1];
  // A rectangle scaled to nothing on an axis has no inverse and can't be hit.
  if (std::abs(det) < 1e-12f) return false;
  // The 2×2 linear part inverted by hand, then the translation undone.
  const glm::vec2 d = point - glm::vec2(m[2]);
  // glm indexes the column first. With scale 2, translation (100, 50) and point (150, 70), d is
  // (50, 20), det is 4 and local is (25, 10), inside a 40 × 20 rectangle.
  const glm::vec2 local((m[1][1] * d.x - m[1][0] * d.y) / det, (m[0][0] * d.y - m[0][1] * d.x) / det);
  // Taking the minimum and maximum with zero keeps the test right for a negative size; points on
  // the edge count as inside.
  const glm::vec2 low = glm::min(glm::vec2(0.0f), item.size);
  const glm::vec2 high = glm::max(glm::vec2(0.0f), item.size);
  return local.x >= low.x && local.y >= low.y && local.x <= high.x && local.y <= high.y;
}

}  // namespace engine
