#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

namespace engine {

// Thrown when a Ref to a destroyed (or never set) object is dereferenced.
class DeadRefError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// Base of every scene object and component. Each object owns a slot in a
// process-wide table of (object, generation); a Ref<T> names that slot and
// its generation, so a Ref to a destroyed object reads as null instead of
// dangling.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // A number unique among living objects (slot index + generation).
  std::uint64_t InstanceId() const { return (std::uint64_t{generation_} << 32) | slot_; }

  // Finds a living object by slot and generation; nullptr when it is gone.
  // Every Ref read comes here, so it is inline: a bounds check and a compare.
  static Object* Resolve(std::uint32_t slot, std::uint32_t generation) {
    if (slot >= slots_.size()) return nullptr;
    const SlotEntry& entry = slots_[slot];
    return entry.generation == generation ? entry.object : nullptr;
  }

  std::uint32_t Slot() const { return slot_; }
  std::uint32_t Generation() const { return generation_; }

  // Remembers the name a dying object went by, so that a Ref used after its
  // death can say what it named. Called by owners just before they free it.
  static void NoteName(const Object& object, const std::string& name);

  // Logs and throws DeadRefError for a Ref of type `type` to (slot, generation).
  [[noreturn]] static void FailDeadRef(std::uint32_t slot, std::uint32_t generation, const std::type_info& type);

 private:
  struct SlotEntry {
    Object* object = nullptr;
    std::uint32_t generation = 1;
    std::string lastName;  // of the object that last held the slot, set as it dies
  };
  // Constant-initialised (an empty vector), so objects made by other static
  // initialisers find it ready.
  static inline std::vector<SlotEntry> slots_;
  static inline std::vector<std::uint32_t> freeSlots_;

  std::uint32_t slot_;
  std::uint32_t generation_;
};

}  // namespace engine
