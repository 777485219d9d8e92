/*
 * Assigns each object a table slot, reusing the latest freed first, and reports dead references.
 * Construction copies the slot's generation and destruction raises it, so older handles stop
 * matching. FailDeadRef compares both to choose its message.
 */
#include "engine/core/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Log.h"

namespace engine {

namespace {

std::string Demangled(const std::type_info& type) {
  int status = 0;
  // The demangler returns malloc'd memory, so free must release it.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? name.get() : type.name();
}

}  // namespace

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

void Object::NoteName(const Object& object, const std::string& name) { slots_[object.slot_].lastName = name; }

void Object::FailDeadRef(std::uint32_t slot, std::uint32_t generation, const std::type_info& type) {
  std::string message = "Ref<" + Demangled(type) + "> used ";
  if (slot >= slots_.size()) {
    message += "without an object";
  } else if (slots_[slot].generation == generation + 1 && !slots_[slot].lastName.empty()) {
    // A Ref holding generation 1 finds 2 after its object dies; at 3 a later occupant died too,
    // and lastName may be that one's.
    message += "after its object '" + slots_[slot].lastName + "' was destroyed";
  } else {
    message += "after its object was destroyed";
  }
  Log::Error(message);
  throw DeadRefError(message);
}

Object::~Object() {
  slots_[slot_].object = nullptr;
  ++slots_[slot_].generation;  // every Ref to this object now reads null
  freeSlots_.push_back(slot_);
}

}  // namespace engine
