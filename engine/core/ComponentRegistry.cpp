/*
 * Keeps two maps, from a name to the factory that builds a component and from a C++ type back to
 * its name, both filled by Add.
 */
#include "engine/core/ComponentRegistry.h"

#include <map>

#include "engine/core/Component.h"

namespace engine {
namespace {

struct Registry {
  std::map<std::string, ComponentRegistry::Factory> factories;
  std::map<std::type_index, std::string> names;
};

// Built on first use, so it is ready whenever the first registration comes.
Registry& State() {
  static Registry registry;
  return registry;
}

}  // namespace

void ComponentRegistry::Add(const std::string& name, std::type_index type, Factory factory) {
  // Registering a name again replaces its factory.
  State().factories[name] = std::move(factory);
  State().names.insert_or_assign(type, name);
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& name) {
  auto it = State().factories.find(name);
  return it == State().factories.end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(const std::string& name) { return State().factories.count(name) > 0; }

std::string ComponentRegistry::NameOf(const Component& component) {
  // typeid on a polymorphic reference gives the dynamic type, so a derived component needs its own
  // registration.
  auto it = State().names.find(typeid(component));
  return it == State().names.end() ? "?" : it->second;
}

}  // namespace engine
