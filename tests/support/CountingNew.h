#pragma once

// Replaces the global operator new and delete with ones that count every
// allocation, for the benchmarks and tests that prove a loop allocates
// nothing. A binary may replace them only once: include this header in
// exactly one of its sources.

#include <cstddef>
#include <cstdlib>
#include <new>

#include "tests/support/AllocationCount.h"

// Neither side is inlined: GCC would otherwise pair malloc() or free() with
// the caller's `new` or `delete` and warn of a mismatch that is not there.
[[gnu::noinline]] void* operator new(std::size_t size) {
  counting_new::allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
// The nothrow form too (std::stable_sort's buffer takes it, and frees it with
// the plain sized delete below): otherwise the sanitizer's own allocation
// would reach free() here.
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  counting_new::allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size == 0 ? 1 : size);
}
[[gnu::noinline]] void operator delete(void* memory) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
