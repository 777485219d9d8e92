#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/IPointerHandler.h"
#include "engine/ui/RectTransform.h"

namespace engine::test {

// An Application with one empty active scene, for tests that build trees.
struct UiWorld {
  Application app;
  UiWorld() { app.Scenes().CreateScene("Test"); }
};

// Both coordinates within `tolerance` of the expected point.
inline void ExpectVec(glm::vec2 actual, glm::vec2 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

struct RectSpec {
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 pos{0.0f};
  glm::vec2 size{100.0f};
};

inline GameObject& MakeUi(const std::string& name, Transform* parent, const RectSpec& layout = {}) {
  auto rect = std::make_unique<RectTransform>();
  rect->anchorMin = layout.anchorMin;
  rect->anchorMax = layout.anchorMax;
  rect->pivot = layout.pivot;
  rect->anchoredPosition = layout.pos;
  rect->sizeDelta = layout.size;
  return GameObject::Create(name, std::move(rect), parent);
}

inline RectTransform& Rect(GameObject& object) { return static_cast<RectTransform&>(object.transform()); }

// A node placed by its lower-left corner in its parent, for readable tests.
inline GameObject& MakeBox(const std::string& name, Transform* parent, glm::vec2 lowerLeft, glm::vec2 size) {
  return MakeUi(name, parent, {{0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, lowerLeft, size});
}

// A pointer handler that writes what it is told into a shared list, as
// "<object>:<event>".
class Recorder : public Component, public IPointerHandler {
 public:
  explicit Recorder(std::vector<std::string>* log = nullptr) : log_(log) {}
  void OnPointerDown(const PointerEventData& data) override { Note("down", data); }
  void OnPointerUp(const PointerEventData& data) override { Note("up", data); }
  void OnPointerClick(const PointerEventData& data) override { Note("click", data); }
  void OnPointerDrag(const PointerEventData& data) override { Note("drag", data); }

  PointerEventData last;

 private:
  void Note(const char* what, const PointerEventData& data) {
    last = data;
    if (log_) log_->push_back(gameObject().name() + ":" + what);
  }
  std::vector<std::string>* log_;
};

}  // namespace engine::test
