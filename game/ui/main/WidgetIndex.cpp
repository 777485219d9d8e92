/*
 * Walks the tree below a root once, at construction, and then answers lookups by name from the map
 * it built. The map holds plain pointers, so a lookup is only valid while those nodes exist.
 */
#include "game/ui/main/WidgetIndex.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace game {

WidgetIndex::WidgetIndex(engine::GameObject& root, std::string owner) : owner_(std::move(owner)) { Collect(root); }

void WidgetIndex::Collect(engine::GameObject& node) {
  const engine::Transform& transform = node.transform();
  for (int i = 0; i < transform.childCount(); ++i) {
    engine::GameObject& child = transform.GetChild(i).gameObject();
    // emplace keeps the first node of a name; a repeat marks the name as a duplicate, and Node
    // then refuses it rather than pick one.
    if (!byName_.emplace(child.name(), &child).second) ++duplicates_[child.name()];
    Collect(child);
  }
}

engine::Ref<engine::GameObject> WidgetIndex::Node(std::string_view name) const {
  if (duplicates_.count(name)) {
    Missing(name, "names more than one node");
    return nullptr;
  }
  auto found = byName_.find(name);
  if (found == byName_.end()) {
    Missing(name, "is not in the layout");
    return nullptr;
  }
  return engine::Ref<engine::GameObject>(found->second);
}

void WidgetIndex::Missing(std::string_view name, std::string_view problem) const {
  engine::Log::Error(owner_ + ": widget '" + std::string(name) + "' " + std::string(problem));
}

}  // namespace game
