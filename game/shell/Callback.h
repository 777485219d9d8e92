#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace game::messenger {

// Name of a listener type as the bus reports it in its errors.
template <class... Args>
std::string CallbackTypeName();

template <class T>
std::string ArgumentTypeName() {
  if constexpr (std::is_same_v<T, bool>) return "bool";
  else if constexpr (std::is_same_v<T, int>) return "int";
  else if constexpr (std::is_same_v<T, float>) return "float";
  else if constexpr (std::is_same_v<T, std::string>) return "string";
  else if constexpr (std::is_enum_v<T>) return ArgumentTypeName<std::underlying_type_t<T>>();  // as it travels
  else if constexpr (requires { T::kBusName; }) return T::kBusName;  // a payload struct names itself
  else return typeid(T).name();
}

template <class... Args>
std::string CallbackTypeName() {
  if constexpr (sizeof...(Args) == 0) {
    return "Callback";
  } else {
    return "Callback<" + (ArgumentTypeName<Args>() + ...) + ">";
  }
}

// A listener: a method bound to an object. Two callbacks are equal exactly
// when they call the same method on the same object, so a component can
// remove the listener it added by building it again.
//
// An owner that is an engine object (a component, a scene object) is held by
// a checked handle: once it is destroyed the callback is dead, calling it
// does nothing, and the bus drops it. Other owners (managers, which live for
// the whole run) are held by address.
template <class... Args>
class Callback {
 public:
  Callback() = default;

  template <class Owner>
  static Callback Of(Owner* owner, void (Owner::*method)(Args...)) {
    Callback callback;
    callback.owner_ = owner;
    callback.ownerType_ = typeid(Owner);
    static_assert(sizeof(method) <= sizeof(MethodBytes), "member pointer too large");
    std::memcpy(callback.method_.data(), &method, sizeof(method));
    if constexpr (std::is_base_of_v<engine::Object, Owner>) {
      // The instance id tells this owner from a later object at the same address.
      callback.ownerId_ = owner ? owner->InstanceId() : 0;
      callback.guard_ = engine::Ref<engine::Object>(owner);
      callback.guarded_ = true;
      callback.call_ = [handle = engine::Ref<Owner>(owner), method](Args... args) {
        if (Owner* living = handle.Get()) (living->*method)(args...);
      };
    } else {
      callback.call_ = [owner, method](Args... args) { (owner->*method)(args...); };
    }
    return callback;
  }

  // A free function object with an explicit identity: `identity` plays the
  // part of the bound object, `tag` the part of the method.
  static Callback Bind(const void* identity, int tag, std::function<void(Args...)> fn) {
    Callback callback;
    callback.owner_ = identity;
    callback.ownerType_ = typeid(void);
    std::memcpy(callback.method_.data(), &tag, sizeof(tag));
    callback.call_ = std::move(fn);
    return callback;
  }

  // Calls the method; does nothing once an engine-object owner is destroyed.
  void operator()(Args... args) const { call_(args...); }
  explicit operator bool() const { return static_cast<bool>(call_); }
  // False once the engine object it is bound to is destroyed; always true
  // for other owners.
  bool Alive() const { return !guarded_ || static_cast<bool>(guard_); }

  bool operator==(const Callback& other) const {
    return owner_ == other.owner_ && ownerId_ == other.ownerId_ && ownerType_ == other.ownerType_ &&
           method_ == other.method_;
  }

 private:
  using MethodBytes = std::array<unsigned char, 2 * sizeof(void*)>;

  const void* owner_ = nullptr;  // identity only: never used to reach an engine object
  std::uint64_t ownerId_ = 0;    // the engine object's instance id; 0 for other owners
  std::type_index ownerType_ = typeid(void);
  MethodBytes method_{};
  engine::Ref<engine::Object> guard_;  // the engine-object owner, when there is one
  bool guarded_ = false;
  std::function<void(Args...)> call_;
};

}  // namespace game::messenger
