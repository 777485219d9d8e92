#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

// The widgets of a screen by node name. A screen's widget fields are the
// nodes of the same name anywhere below its root, so scripts, tests and the
// tutorial reach each one by name; a name used twice, or a field with no node,
// is an authoring error that the index logs (naming `owner`) and leaves null.
class WidgetIndex {
 public:
  WidgetIndex(engine::GameObject& root, std::string owner);

  // The node named `name`; null (after an error line) when there is none.
  engine::Ref<engine::GameObject> Node(std::string_view name) const;
  // The component T on the node named `name`; null (after an error line)
  // when there is no such node or it has no T.
  template <class T>
  engine::Ref<T> Get(std::string_view name) const {
    engine::Ref<engine::GameObject> node = Node(name);
    if (!node) return nullptr;
    T* component = node->GetComponent<T>();
    if (!component) Missing(name, "has no component of the expected kind");
    return engine::Ref<T>(component);
  }

 private:
  void Collect(engine::GameObject& node);
  void Missing(std::string_view name, std::string_view problem) const;

  std::string owner_;
  std::map<std::string, engine::GameObject*, std::less<>> byName_;  // used during binding only
  std::map<std::string, int, std::less<>> duplicates_;
};

}  // namespace game
