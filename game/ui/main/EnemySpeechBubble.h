#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace game {

// Keeps the opponent's speech bubble beside the opponent's head while it is
// shown, wherever the camera has moved, with its tail pointing at the head
// (SpeechBubbleLayout says where). It stays below the widgets named in
// "above" and above those in "below" that are shown at that moment.
//
// Prefab fields: "tail" (the tail's node: an upward triangle whose pivot is
// at its base), "above", "below" (node lists).
class EnemySpeechBubble : public engine::Component {
 public:
  void Load(const engine::Fields& fields) override;
  // Places the bubble now (Update does it every frame).
  void Follow();

 protected:
  void Update() override;

 private:
  // The opponent model's head, looked up again once the model has changed.
  engine::Transform* Head();
  float Bound(const std::vector<engine::Ref<engine::GameObject>>& nodes, bool lowestEdge, float fallback) const;
  void PlaceTail(bool shown, glm::vec2 base, glm::vec2 tip);

  engine::Ref<engine::GameObject> tail_;
  std::vector<engine::Ref<engine::GameObject>> above_, below_;
  engine::Ref<engine::Transform> head_;
};

}  // namespace game
