#pragma once

#include <cstdint>
#include <limits>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Object.h"

namespace engine {

// A checked, non-owning handle to a scene object or component. It reads as
// null once its object is destroyed, so holders never dangle. Get() returns
// a pointer that is valid only for the current call; never keep it.
//
// A Ref is made from an object on purpose (Ref<T>(&object) or Ref<T>(object)),
// never slipped in from a pointer. `->` and `*` on a Ref whose object is gone
// throw DeadRefError naming the object, instead of touching null; test with
// `if (ref)` or use Get() where the object may be gone.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  explicit Ref(T* object) {
    if (object) {
      slot_ = object->Slot();
      generation_ = object->Generation();
    }
  }
  explicit Ref(T& object) : Ref(&object) {}
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

  // A null Ref's slot is past the end of the table, so Resolve says null.
  T* Get() const { return static_cast<T*>(Object::Resolve(slot_, generation_)); }
  T* operator->() const { return &Checked(); }
  T& operator*() const { return Checked(); }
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
  T& Checked() const {
    T* object = Get();
    if (!object) Object::FailDeadRef(slot_, generation_, typeid(T));
    return *object;
  }

  static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
  std::uint32_t slot_ = kNone;
  std::uint32_t generation_ = 0;
};

// A Ref to `object`, its type deduced: `selected_ = RefTo(object);`.
template <class T>
Ref<T> RefTo(T* object) {
  return Ref<T>(object);
}
template <class T>
Ref<T> RefTo(T& object) {
  return Ref<T>(&object);
}

}  // namespace engine
