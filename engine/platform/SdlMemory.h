#pragma once

#include <cstddef>

namespace engine {

// Where SDL and its libraries (the picture, font and sound decoders) take
// their memory from. Their large blocks are decoded pictures and sounds,
// hundreds of KB that live from a decode to its upload: natively each is a
// mapping of its own, given back to the system when freed, rather than a
// hole in the C heap that stays resident. Small blocks stay on the heap.
class SdlMemory {
 public:
  // Blocks of at least this many bytes are mappings of their own.
  static constexpr std::size_t kOwnMapping = 64 * 1024;

  // Installs the allocator. Must come before any other SDL call, since a
  // block must be freed by the allocator that made it; false (SDL keeps
  // its own) when that is no longer possible, in the browser, and under the
  // sanitizers, which should see every block.
  static bool Install();

  // The allocator's four functions, as SDL calls them (for tests).
  static void* Allocate(std::size_t size);
  static void* AllocateZeroed(std::size_t count, std::size_t size);
  static void* Reallocate(void* block, std::size_t size);
  static void Free(void* block);
  // Whether a block made by Allocate is a mapping of its own.
  static bool OwnMapping(const void* block);
};

}  // namespace engine
