#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game::panel_fields {

// The nodes of an array field (a list of paths, element j named after the
// field with j appended); a PrefabError when it has fewer than `count`.
inline std::vector<engine::Ref<engine::GameObject>> NodeList(const engine::Fields& fields, const std::string& key,
                                                             std::size_t count) {
  std::vector<engine::Ref<engine::GameObject>> nodes;
  for (engine::GameObject* node : fields.Nodes(key)) nodes.emplace_back(node);
  if (nodes.size() < count) fields.Fail(key, "needs at least " + std::to_string(count) + " elements");
  return nodes;
}

// The component T of every element of an array field; a PrefabError when
// an element has none or there are fewer than `count`.
template <class T>
std::vector<engine::Ref<T>> Components(const engine::Fields& fields, const std::string& key, std::size_t count) {
  std::vector<engine::Ref<T>> components;
  for (const engine::Ref<engine::GameObject>& node : NodeList(fields, key, count)) {
    T* component = node ? node->GetComponent<T>() : nullptr;
    if (!component) fields.Fail(key, "an element has no component of the expected type");
    components.emplace_back(component);
  }
  return components;
}

}  // namespace game::panel_fields
