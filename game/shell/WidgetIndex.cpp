/*
 * Walks the tree below a root once and then answers lookups by node name. Collect fills two maps,
 * the first node for a name and the count of repeats, and Node consults both. The raw pointers
 * kept here require the nodes to outlive the index's use.
 */
#include "game/shell/WidgetIndex.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace game {

WidgetIndex::WidgetIndex(engine::GameObject& root, std::string owner, OnError onError)
    : owner_(std::move(owner)), onError_(onError) {
  Collect(root);
}

void WidgetIndex::Collect(engine::GameObject& node) {
  const engine::Transform& transform = node.transform();
  for (int i = 0; i < transform.childCount(); ++i) {
    engine::GameObject& child = transform.GetChild(i).gameObject();
    // The first node keeps the name and later ones are counted: three nodes of one name leave a
    // count of 2. Nothing is reported until that name is asked for.
    if (!byName_.emplace(child.name(), &child).second) ++duplicates_[child.name()];
    Collect(child);
  }
}

engine::Ref<engine::GameObject> WidgetIndex::Node(std::string_view name) const {
  // Checked first, because byName_ also holds the first of several equal names.
  if (duplicates_.count(name)) {
    Report(name, "names more than one node");
    return nullptr;
  }
  auto found = byName_.find(name);
  if (found == byName_.end()) {
    Report(name, "is not in the layout");
    return nullptr;
  }
  return engine::Ref<engine::GameObject>(found->second);
}

std::vector<engine::Ref<engine::GameObject>> WidgetIndex::Nodes(std::string_view name, std::size_t count) const {
  std::vector<engine::Ref<engine::GameObject>> nodes;
  // When errors are logged, a missing element still takes its place as null, so positions match
  // the indices.
  for (std::size_t i = 0; i < count; ++i) nodes.push_back(Node(ElementName(name, i)));
  return nodes;
}

std::string WidgetIndex::ElementName(std::string_view name, std::size_t index) {
  return std::string(name) + std::to_string(index);
}

void WidgetIndex::Report(std::string_view name, std::string_view problem) const {
  const std::string message = owner_ + ": widget '" + std::string(name) + "' " + std::string(problem);
  if (onError_ == OnError::kThrow) throw engine::PrefabError(message);
  engine::Log::Error(message);
}

}  // namespace game
