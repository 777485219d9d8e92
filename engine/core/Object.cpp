#include "engine/core/Object.h"

#include <vector>

namespace engine {
namespace {

struct SlotTable {
  struct Entry {
    Object* object = nullptr;
    std::uint32_t generation = 1;
  };
  std::vector<Entry> entries;
  std::vector<std::uint32_t> freeSlots;
};

SlotTable& Table() {
  static SlotTable table;
  return table;
}

}  // namespace

Object::Object() {
  SlotTable& table = Table();
  if (table.freeSlots.empty()) {
    slot_ = static_cast<std::uint32_t>(table.entries.size());
    table.entries.emplace_back();
  } else {
    slot_ = table.freeSlots.back();
    table.freeSlots.pop_back();
  }
  table.entries[slot_].object = this;
  generation_ = table.entries[slot_].generation;
}

Object::~Object() {
  SlotTable& table = Table();
  table.entries[slot_].object = nullptr;
  ++table.entries[slot_].generation;  // every Ref to this object now reads null
  table.freeSlots.push_back(slot_);
}

Object* Object::Resolve(std::uint32_t slot, std::uint32_t generation) {
  const SlotTable& table = Table();
  if (slot >= table.entries.size()) return nullptr;
  const auto& entry = table.entries[slot];
  return entry.generation == generation ? entry.object : nullptr;
}

}  // namespace engine
