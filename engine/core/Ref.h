#pragma once

#include <cstdint>
#include <limits>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

// A checked, non-owning handle to a scene object or component. It reads as
// null once its object is destroyed, so holders never dangle. Get() returns
// a pointer that is valid only for the current call; never keep it.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) {
    if (object) {
      slot_ = object->Slot();
      generation_ = object->Generation();
    }
  }
  Ref(T& object) : Ref(&object) {}
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  // A null Ref's slot is past the end of the table, so Resolve says null.
  T* Get() const { return static_cast<T*>(Object::Resolve(slot_, generation_)); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }

  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  template <class U>
  bool operator==(const Ref<U>& other) const {
    return static_cast<const Object*>(Get()) == static_cast<const Object*>(other.Get());
  }
  bool operator==(const T* other) const { return Get() == other; }

  // Downcast for a Ref known to name a U (checked with dynamic_cast).
  template <class U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(Get()));
  }

 private:
  static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
  std::uint32_t slot_ = kNone;
  std::uint32_t generation_ = 0;
};

}  // namespace engine
