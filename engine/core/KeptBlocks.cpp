/*
 * Recycles memory blocks through one process-wide vector, matched by exact size. Give appends and
 * poisons a block; Take searches from the newest, unpoisons its match or allocates afresh. No lock
 * guards the vector, so calls must not overlap.
 */
#include "engine/core/KeptBlocks.h"

#include <iterator>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define TAPBRAWL_POISON(block, size) ASAN_POISON_MEMORY_REGION(block, size)
#define TAPBRAWL_UNPOISON(block, size) ASAN_UNPOISON_MEMORY_REGION(block, size)
#else
#define TAPBRAWL_POISON(block, size) ((void)(block), (void)(size))
#define TAPBRAWL_UNPOISON(block, size) ((void)(block), (void)(size))
#endif

namespace engine::kept_blocks {
namespace {

struct FreeBlock {
  std::size_t size;
  void* block;
};

std::vector<FreeBlock>& FreeBlocks() {
  static auto* blocks = new std::vector<FreeBlock>();
  return *blocks;
}

}  // namespace

void* Take(std::size_t size) {
  std::vector<FreeBlock>& blocks = FreeBlocks();
  for (auto kept = blocks.rbegin(); kept != blocks.rend(); ++kept) {
    if (kept->size != size) continue;
    void* block = kept->block;
    // base() points one past the reverse iterator's element, hence next: for index 2,
    // next(kept).base() is 2.
    blocks.erase(std::next(kept).base());
    TAPBRAWL_UNPOISON(block, size);
    return block;
  }
  return ::operator new(size);
}

void Give(void* block, std::size_t size) noexcept {
  // Growing the vector can throw; noexcept holds because the block is then freed.
  try {
    FreeBlocks().push_back({size, block});
    TAPBRAWL_POISON(block, size);
  } catch (const std::bad_alloc&) {
    ::operator delete(block, size);
  }
}

}  // namespace engine::kept_blocks
