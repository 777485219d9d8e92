#pragma once

#include <functional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class Component;

// The optional argument of a message sent by name (animation events and host
// messages carry nothing, a float or a string).
using MessageArg = std::variant<std::monostate, float, std::string>;

// One method a component lets animation clips and the host call by name.
struct Receiver {
  std::string name;
  std::function<void(Component&, const MessageArg&)> call;
};

using ReceiverTable = std::vector<Receiver>;

// Receiver entries for member functions taking nothing, a float or a string.
// A float receiver called without an argument gets 0; a string one gets "".
template <class T>
Receiver On(std::string name, void (T::*method)()) {
  return {std::move(name), [method](Component& c, const MessageArg&) { (static_cast<T&>(c).*method)(); }};
}

template <class T>
Receiver On(std::string name, void (T::*method)(float)) {
  return {std::move(name), [method](Component& c, const MessageArg& arg) {
            const float* value = std::get_if<float>(&arg);
            (static_cast<T&>(c).*method)(value ? *value : 0.0f);
          }};
}

template <class T>
Receiver On(std::string name, void (T::*method)(const std::string&)) {
  return {std::move(name), [method](Component& c, const MessageArg& arg) {
            const std::string* value = std::get_if<std::string>(&arg);
            (static_cast<T&>(c).*method)(value ? *value : std::string());
          }};
}

}  // namespace engine
