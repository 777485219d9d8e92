#pragma once

#include <string>
#include <string_view>

namespace game::messenger {

// The name of a bus event together with the type of its payload (none, or
// one argument). Subscribing a listener or broadcasting through a key
// checks the payload when compiling: a listener or argument of another
// type does not build. The name is what the bus keys its table by, and
// what logs and scripts see.
template <class... Payload>
class EventKey {
  static_assert(sizeof...(Payload) <= 1, "an event carries at most one argument");

 public:
  explicit EventKey(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  // For lookups by name (counts, logs, script waits).
  operator const std::string&() const { return name_; }
  friend std::string operator+(const EventKey& key, std::string_view tail) { return key.name_ + std::string(tail); }
  friend std::string operator+(std::string_view head, const EventKey& key) { return std::string(head) + key.name_; }
  friend bool operator==(const EventKey& key, std::string_view name) { return key.name_ == name; }

 private:
  std::string name_;
};

}  // namespace game::messenger
