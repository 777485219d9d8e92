#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

// The widgets of a screen or panel by node name. Every widget field is the
// node of the same name anywhere below the root (an array field's elements
// are the field's name with their index from 0: "winFaces0" …), so scripts,
// tests and the tutorial reach each one by name, and the layout needs no
// list of paths. A field with no node, a name used by more than one node, or
// a node without the expected component is an authoring error; decoration
// nodes that no field names may share names freely.
class WidgetIndex {
 public:
  // What an authoring error does.
  enum class OnError {
    // Logs a line and leaves that widget null: the screen still comes up.
    kLog,
    // Throws an engine::PrefabError, so a panel's load fails as a whole and
    // nothing half-bound is shown.
    kThrow,
  };

  // Indexes every node below `root` (not `root` itself). `owner` starts each
  // error message: a class name, or for a prefab the Fields' Where(). Below,
  // "a logged error" is a PrefabError instead under OnError::kThrow.
  WidgetIndex(engine::GameObject& root, std::string owner, OnError onError = OnError::kLog);

  // The node named `name`; null after a logged error when there is none (or
  // more than one).
  engine::Ref<engine::GameObject> Node(std::string_view name) const;
  // The component T on the node named `name`; null after a logged error when
  // there is no such node or it has no T.
  template <class T>
  engine::Ref<T> Get(std::string_view name) const {
    engine::Ref<engine::GameObject> node = Node(name);
    if (!node) return nullptr;
    T* component = node->GetComponent<T>();
    if (!component) Report(name, "has no component of the expected kind");
    return engine::Ref<T>(component);
  }
  // The `count` elements of an array field: the nodes `name`0 to `name`<count-1>.
  std::vector<engine::Ref<engine::GameObject>> Nodes(std::string_view name, std::size_t count) const;
  // The component T on each of the `count` elements of an array field.
  template <class T>
  std::vector<engine::Ref<T>> Components(std::string_view name, std::size_t count) const {
    std::vector<engine::Ref<T>> components;
    for (std::size_t i = 0; i < count; ++i) components.push_back(Get<T>(ElementName(name, i)));
    return components;
  }

 private:
  // The node name of element `index` of the array field `name`.
  static std::string ElementName(std::string_view name, std::size_t index);
  void Collect(engine::GameObject& node);
  // Logs or throws, as `onError_` says.
  void Report(std::string_view name, std::string_view problem) const;

  std::string owner_;
  OnError onError_;
  std::map<std::string, engine::GameObject*, std::less<>> byName_;  // used during binding only
  std::map<std::string, int, std::less<>> duplicates_;
};

}  // namespace game
