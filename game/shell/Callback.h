#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <typeindex>
#include <typeinfo>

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
    callback.call_ = [owner, method](Args... args) { (owner->*method)(args...); };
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

  void operator()(Args... args) const { call_(args...); }
  explicit operator bool() const { return static_cast<bool>(call_); }

  bool operator==(const Callback& other) const {
    return owner_ == other.owner_ && ownerType_ == other.ownerType_ && method_ == other.method_;
  }

 private:
  using MethodBytes = std::array<unsigned char, 2 * sizeof(void*)>;

  const void* owner_ = nullptr;
  std::type_index ownerType_ = typeid(void);
  MethodBytes method_{};
  std::function<void(Args...)> call_;
};

}  // namespace game::messenger
