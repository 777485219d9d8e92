#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>

namespace engine {

class Component;

// Component types by name, so prefabs and scenes can say "EnemyAI".
// Each folder registers its types from one function called at start-up
// (static self-registration would be dropped by static linking).
class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;

  template <class T>
  static void Register(const std::string& name) {
    Add(name, typeid(T), [] { return std::make_unique<T>(); });
  }
  static void Add(const std::string& name, std::type_index type, Factory factory);

  // A new component of the named type, or nullptr when none is registered.
  static std::unique_ptr<Component> Create(const std::string& name);
  static bool Has(const std::string& name);
  // The registered name of the component's type ("?" when unregistered).
  static std::string NameOf(const Component& component);
};

}  // namespace engine
