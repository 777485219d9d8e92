#pragma once

#include <cstddef>

namespace engine {

// Blocks of memory given back by objects that come and go every frame
// (routine frames, tween tracks), kept for the next object of the same size:
// once as many have lived at once as ever will, making one allocates
// nothing. The list is never freed, so that an object ended during the
// program's exit still finds it; the address sanitizer is told that a kept
// block is not to be touched until it is handed out again.
namespace kept_blocks {

// A kept block of exactly `size` bytes, else a new one.
void* Take(std::size_t size);
// Keeps `block` of `size` bytes for the next Take of that size.
void Give(void* block, std::size_t size) noexcept;

}  // namespace kept_blocks
}  // namespace engine
