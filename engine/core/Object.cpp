#include "engine/core/Object.h"

namespace engine {

Object::Object() {
  if (freeSlots_.empty()) {
    slot_ = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  } else {
    slot_ = freeSlots_.back();
    freeSlots_.pop_back();
  }
  slots_[slot_].object = this;
  generation_ = slots_[slot_].generation;
}

Object::~Object() {
  slots_[slot_].object = nullptr;
  ++slots_[slot_].generation;  // every Ref to this object now reads null
  freeSlots_.push_back(slot_);
}

}  // namespace engine
