#pragma once

#include <cstdint>

namespace engine {

class Canvas;
class Component;
class Graphic;
class RectTransform;
class Transform;

// What a component is, as far as the UI walks care, answered from a cache
// keyed by its dynamic type: dynamic_cast is the largest cost of walking a
// screen of widgets (every failed cast compares type names).
class UiTypes {
 public:
  enum Flag : std::uint8_t {
    kGraphic = 1 << 0,
    kCanvas = 1 << 1,
    kPointerHandler = 1 << 2,
    kTextInput = 1 << 3,
    kRect = 1 << 4,
    kImage = 1 << 5,
    kText = 1 << 6,
  };
  static std::uint8_t Of(const Component& component);
  static bool Is(const Component& component, Flag flag) { return (Of(component) & flag) != 0; }

  static Graphic* AsGraphic(Component& component);
  static Canvas* AsCanvas(Component& component);
  static RectTransform* AsRect(Transform& transform);
};

}  // namespace engine
