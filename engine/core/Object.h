#pragma once

#include <cstdint>
#include <string>

namespace engine {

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
  static Object* Resolve(std::uint32_t slot, std::uint32_t generation);

  std::uint32_t Slot() const { return slot_; }
  std::uint32_t Generation() const { return generation_; }

 private:
  std::uint32_t slot_;
  std::uint32_t generation_;
};

}  // namespace engine
