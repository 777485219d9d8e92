#include "game/ui/main/EnemySpeechBubble.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/battle/DamageCalculation.h"
#include "game/ui/main/SpeechBubbleLayout.h"

namespace game {
namespace {

// How far the tail reaches into the bubble.
constexpr float kTailOverlap = 14.0f;

engine::Transform* FindDeep(engine::Transform& node, std::string_view name) {
  for (int i = 0; i < node.childCount(); ++i) {
    engine::Transform& child = node.GetChild(i);
    if (child.gameObject().name() == name) return &child;
    if (engine::Transform* found = FindDeep(child, name)) return found;
  }
  return nullptr;
}

std::vector<engine::Ref<engine::GameObject>> Refs(const std::vector<engine::GameObject*>& nodes) {
  return {nodes.begin(), nodes.end()};
}

// Moves `rect` so that its canvas point `from` comes to the canvas point `to`,
// whatever its anchors, pivot and its parents' scales.
void MoveOnCanvas(engine::RectTransform& rect, glm::vec2 from, glm::vec2 to) {
  if (const auto* parent = dynamic_cast<const engine::RectTransform*>(rect.parent())) {
    parent->CanvasToLocal(from, from);
    parent->CanvasToLocal(to, to);
  }
  rect.anchoredPosition += to - from;
}

}  // namespace

void EnemySpeechBubble::Load(const engine::Fields& fields) {
  tail_ = engine::RefTo(fields.Node("tail"));
  above_ = Refs(fields.Nodes("above"));
  below_ = Refs(fields.Nodes("below"));
}

void EnemySpeechBubble::Update() { Follow(); }

engine::Transform* EnemySpeechBubble::Head() {
  if (head_) return head_.Get();
  const engine::Ref<engine::Transform> root = DamageCalculation::getInstance().EnemyRoot();
  if (root) head_ = engine::RefTo(FindDeep(*root, "head"));
  return head_.Get();
}

float EnemySpeechBubble::Bound(const std::vector<engine::Ref<engine::GameObject>>& nodes, bool lowestEdge,
                               float fallback) const {
  float bound = fallback;
  for (const auto& node : nodes) {
    if (!node || !node->activeInHierarchy()) continue;
    const auto* rect = dynamic_cast<const engine::RectTransform*>(&node->transform());
    if (!rect) continue;
    const engine::RectTransform::CanvasRect box = rect->WorldRect();
    bound = lowestEdge ? std::min(bound, box.min.y) : std::max(bound, box.min.y + box.size.y);
  }
  return bound;
}

void EnemySpeechBubble::Follow() {
  auto* bubble = dynamic_cast<engine::RectTransform*>(&transform());
  engine::Transform* head = Head();
  // The battle's camera, as the referee holds it; a scene without a fight has none to follow.
  const engine::Ref<engine::Camera> camera = DamageCalculation::getInstance().CurrCam();
  if (!bubble || !head || !camera) return PlaceTail(false, {}, {});
  const glm::vec2 canvas = engine::RectTransform::CanvasSize();
  const glm::mat4 viewProjection = camera->ProjectionMatrix(canvas.x / canvas.y) * camera->ViewMatrix();
  const std::optional<glm::vec2> seen = SpeechBubbleLayout::ToCanvas(viewProjection, head->position(), canvas);
  if (!seen) return PlaceTail(false, {}, {});
  const float top = Bound(above_, true, canvas.y), bottom = Bound(below_, false, 0.0f);
  const BubblePlacement placement =
      SpeechBubbleLayout::Beside(*seen, bubble->WorldRect().size, canvas, bottom, top);
  MoveOnCanvas(*bubble, bubble->WorldRect().Center(), placement.centre);
  PlaceTail(placement.tail, placement.tailBase, placement.tailTip);
}

void EnemySpeechBubble::PlaceTail(bool shown, glm::vec2 base, glm::vec2 tip) {
  if (!tail_) return;
  tail_->SetActive(shown);
  auto* rect = dynamic_cast<engine::RectTransform*>(&tail_->transform());
  if (!shown || !rect) return;
  // The tail starts a little inside the bubble, so that its base covers the bubble's rim.
  const glm::vec2 direction = glm::normalize(tip - base);
  const glm::vec2 start = base - direction * kTailOverlap;
  // Its pivot is the middle of its base: turn its upward point towards the head and stretch it to reach.
  rect->localEulerAngles({0.0f, 0.0f, glm::degrees(std::atan2(direction.y, direction.x)) - 90.0f});
  rect->SetSize({rect->rectSize().x, glm::length(tip - start)});
  MoveOnCanvas(*rect, rect->WorldPivot(), start);
}

}  // namespace game
