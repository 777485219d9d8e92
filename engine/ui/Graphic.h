#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class RectTransform;

// Base of every drawn UI widget (Image, Text): a colour with alpha and
// whether the widget catches pointer hits. Prefab fields: "color" [r, g, b, a]
// (0..1) or "#rrggbb[aa]" (default white), "raycastTarget" (default true).
class Graphic : public Component {
 public:
  const glm::vec4& color() const { return color_; }
  void color(const glm::vec4& value) { color_ = value; }
  float alpha() const { return color_.a; }
  void alpha(float value) { color_.a = value; }

  bool raycastTarget() const { return raycastTarget_; }
  void raycastTarget(bool value) { raycastTarget_ = value; }

  // The node's RectTransform, or nullptr when the node has a plain Transform
  // (such a graphic is neither drawn nor hit).
  RectTransform* rectTransform() const;

  void Load(const Fields& fields) override;

 private:
  glm::vec4 color_{1.0f, 1.0f, 1.0f, 1.0f};
  bool raycastTarget_ = true;
};

}  // namespace engine
