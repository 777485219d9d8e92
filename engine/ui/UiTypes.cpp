#include "engine/ui/UiTypes.h"

#include <array>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IPointerHandler.h"
#include "engine/ui/ITextInputHandler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

std::uint8_t UiTypes::Of(const Component& component) {
  // One type_info object per type in a statically linked program; a second
  // address for the same type would only cost a second entry.
  // A direct-mapped front for the few types a screen has, then the map.
  struct Slot {
    const std::type_info* type = nullptr;
    std::uint8_t flags = 0;
  };
  static std::array<Slot, 64> recent;
  static std::unordered_map<const std::type_info*, std::uint8_t> cache;
  const std::type_info* type = &typeid(component);
  Slot& slot = recent[(reinterpret_cast<std::uintptr_t>(type) >> 4) & 63];
  if (slot.type == type) return slot.flags;
  if (auto it = cache.find(type); it != cache.end()) {
    slot = {type, it->second};
    return it->second;
  }
  std::uint8_t flags = 0;
  if (dynamic_cast<const Graphic*>(&component)) flags |= kGraphic;
  if (dynamic_cast<const Canvas*>(&component)) flags |= kCanvas;
  if (dynamic_cast<const IPointerHandler*>(&component)) flags |= kPointerHandler;
  if (dynamic_cast<const ITextInputHandler*>(&component)) flags |= kTextInput;
  if (dynamic_cast<const RectTransform*>(&component)) flags |= kRect;
  if (dynamic_cast<const Image*>(&component)) flags |= kImage;
  if (dynamic_cast<const Text*>(&component)) flags |= kText;
  cache.emplace(type, flags);
  slot = {type, flags};
  return flags;
}

// Graphic, Canvas and RectTransform derive from Component alone, so a
// checked static_cast is exact.
Graphic* UiTypes::AsGraphic(Component& component) {
  return Is(component, kGraphic) ? static_cast<Graphic*>(&component) : nullptr;
}

Canvas* UiTypes::AsCanvas(Component& component) {
  return Is(component, kCanvas) ? static_cast<Canvas*>(&component) : nullptr;
}

RectTransform* UiTypes::AsRect(Transform& transform) {
  return Is(transform, kRect) ? static_cast<RectTransform*>(&transform) : nullptr;
}

}  // namespace engine
