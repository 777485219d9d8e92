#include "engine/platform/SdlMemory.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#ifndef __EMSCRIPTEN__
#include <sys/mman.h>
#endif

namespace engine {
namespace {

// Each block starts with its size and kind, padded to malloc's alignment so
// that the block after it keeps that alignment (16 bytes natively, 8 in the
// browser's 32-bit memory).
struct alignas(std::max_align_t) Header {
  std::size_t size;
  std::size_t mapped;
};
constexpr std::size_t kHeader = sizeof(Header);
// Far below SIZE_MAX: a size near it must fail rather than wrap.
constexpr std::size_t kLargest = SIZE_MAX / 2;

Header* HeaderOf(void* block) { return static_cast<Header*>(block) - 1; }

bool Mapped(std::size_t size) {
#ifdef __EMSCRIPTEN__
  (void)size;
  return false;
#else
  return size >= SdlMemory::kOwnMapping;
#endif
}

void* Make(std::size_t size, bool zeroed) {
  if (size > kLargest) return nullptr;
  const std::size_t total = size + kHeader;
  void* memory = nullptr;
#ifndef __EMSCRIPTEN__
  if (Mapped(size)) {
    memory = mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) return nullptr;  // a fresh mapping reads as zeros
  }
#endif
  if (!memory) memory = zeroed ? std::calloc(1, total) : std::malloc(total);
  if (!memory) return nullptr;
  auto* header = static_cast<Header*>(memory);
  header->size = size;
  header->mapped = Mapped(size) ? 1 : 0;
  return header + 1;
}

#if !defined(__EMSCRIPTEN__) && !defined(__SANITIZE_ADDRESS__)
#define TAPBRAWL_SDL_ALLOCATOR
void* SDLCALL SdlMalloc(std::size_t size) { return SdlMemory::Allocate(size); }
void* SDLCALL SdlCalloc(std::size_t count, std::size_t size) { return SdlMemory::AllocateZeroed(count, size); }
void* SDLCALL SdlRealloc(void* block, std::size_t size) { return SdlMemory::Reallocate(block, size); }
void SDLCALL SdlFree(void* block) { SdlMemory::Free(block); }
#endif

}  // namespace

bool SdlMemory::Install() {
#ifdef TAPBRAWL_SDL_ALLOCATOR
  if (SDL_GetNumAllocations() > 0) return false;
  return SDL_SetMemoryFunctions(SdlMalloc, SdlCalloc, SdlRealloc, SdlFree) == 0;
#else
  return false;
#endif
}

void* SdlMemory::Allocate(std::size_t size) { return Make(size, false); }

void* SdlMemory::AllocateZeroed(std::size_t count, std::size_t size) {
  if (size != 0 && count > kLargest / size) return nullptr;
  return Make(count * size, true);
}

void* SdlMemory::Reallocate(void* block, std::size_t size) {
  if (!block) return Allocate(size);
  if (size > kLargest) return nullptr;
  Header* old = HeaderOf(block);
  if (!old->mapped && !Mapped(size)) {
    auto* grown = static_cast<Header*>(std::realloc(old, size + kHeader));
    if (!grown) return nullptr;
    grown->size = size;
    return grown + 1;
  }
  // Into or out of a mapping of its own: a new block, and the old one freed
  // only once its contents are across (a failure keeps it, as realloc does).
  void* moved = Allocate(size);
  if (!moved) return nullptr;
  std::memcpy(moved, block, std::min(old->size, size));
  Free(block);
  return moved;
}

void SdlMemory::Free(void* block) {
  if (!block) return;
  Header* header = HeaderOf(block);
#ifndef __EMSCRIPTEN__
  if (header->mapped) {
    munmap(header, header->size + kHeader);
    return;
  }
#endif
  std::free(header);
}

bool SdlMemory::OwnMapping(const void* block) { return block && static_cast<const Header*>(block)[-1].mapped != 0; }

}  // namespace engine
