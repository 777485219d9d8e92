/*
 * Runs the allocator over sizes on both sides of its own-mapping threshold and checks what it
 * hands back. Fill writes a byte pattern that Holds later looks for, so contents lost or shifted
 * by a reallocation show up. ExpectMapping gives the expected kind of block for a size on the
 * platform being built.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/platform/SdlMemory.h"

namespace engine {
namespace {

constexpr std::size_t kLarge = SdlMemory::kOwnMapping;

bool ExpectMapping(std::size_t size) {
#ifdef __EMSCRIPTEN__
  (void)size;
  return false;  // the page's memory is one heap
#else
  return size >= kLarge;
#endif
}

// Byte i is seed + 7i modulo 256, so seed 3 gives 3, 10, 17. As 7 is odd, the pattern repeats only
// every 256 bytes, and contents shifted by less than that don't match.
void Fill(void* block, std::size_t size, std::uint8_t seed) {
  auto* bytes = static_cast<std::uint8_t*>(block);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(seed + i * 7);
}

bool Holds(const void* block, std::size_t size, std::uint8_t seed) {
  const auto* bytes = static_cast<const std::uint8_t*>(block);
  for (std::size_t i = 0; i < size; ++i) {
    if (bytes[i] != static_cast<std::uint8_t>(seed + i * 7)) return false;
  }
  return true;
}

TEST(SdlMemoryTest, LargeBlocksAreMappingsOfTheirOwnAndEveryBlockIsUsableAndAligned) {
  // kLarge - 1 and kLarge pin the threshold as inclusive; size 0 must still give a block that
  // isn't null.
  for (const std::size_t size :
       {std::size_t{0}, std::size_t{1}, std::size_t{100}, kLarge - 1, kLarge, std::size_t{3 << 20}}) {
    void* block = SdlMemory::Allocate(size);
    ASSERT_NE(block, nullptr) << size;
    EXPECT_EQ(SdlMemory::OwnMapping(block), ExpectMapping(size)) << size;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u) << size;
    Fill(block, size, 3);
    EXPECT_TRUE(Holds(block, size, 3)) << size;
    SdlMemory::Free(block);
  }
  SdlMemory::Free(nullptr);
}

TEST(SdlMemoryTest, ZeroedBlocksReadAsZerosOfEitherKind) {
  // These are counts of 4-byte elements, so the second case asks for 4 * kLarge bytes.
  for (const std::size_t count : {std::size_t{10}, kLarge}) {
    // A heap block that held something before: the zeroed one must not show it.
    void* used = SdlMemory::Allocate(count * 4);
    Fill(used, count * 4, 1);
    SdlMemory::Free(used);
    auto* block = static_cast<std::uint32_t*>(SdlMemory::AllocateZeroed(count, 4));
    ASSERT_NE(block, nullptr);
    const std::vector<std::uint32_t> zeros(count, 0);
    EXPECT_EQ(std::memcmp(block, zeros.data(), count * 4), 0) << count;
    SdlMemory::Free(block);
  }
}

TEST(SdlMemoryTest, SizesThatWouldWrapAreRefused) {
  EXPECT_EQ(SdlMemory::Allocate(SIZE_MAX), nullptr);
  EXPECT_EQ(SdlMemory::Allocate(SIZE_MAX - 8), nullptr);
  // The product wraps to SIZE_MAX - 3, so the element count and size have to be checked together.
  EXPECT_EQ(SdlMemory::AllocateZeroed(SIZE_MAX / 2, 4), nullptr);
  void* block = SdlMemory::Allocate(64);
  Fill(block, 64, 9);
  EXPECT_EQ(SdlMemory::Reallocate(block, SIZE_MAX), nullptr);
  EXPECT_TRUE(Holds(block, 64, 9)) << "a refused reallocation keeps the block";
  SdlMemory::Free(block);
}

TEST(SdlMemoryTest, ReallocationKeepsTheContentsAcrossTheThresholdBothWays) {
  struct Case {
    const char* what;
    std::size_t from, to;
  };
  const Case cases[] = {
      {"small to smaller", 500, 20},           {"small to small", 20, 500},
      {"small to large", 500, kLarge + 10},    {"large to small", kLarge + 10, 300},
      {"large to larger", kLarge, 4 * kLarge}, {"large to smaller large", 4 * kLarge, kLarge},
  };
  for (const Case& c : cases) {
    void* block = SdlMemory::Allocate(c.from);
    Fill(block, c.from, 5);
    void* moved = SdlMemory::Reallocate(block, c.to);
    ASSERT_NE(moved, nullptr) << c.what;
    EXPECT_EQ(SdlMemory::OwnMapping(moved), ExpectMapping(c.to)) << c.what;
    // Only the bytes both sizes share can survive: 500 to 20 checks the first 20.
    EXPECT_TRUE(Holds(moved, std::min(c.from, c.to), 5)) << c.what;
    Fill(moved, c.to, 6);  // all of the new size is writable
    SdlMemory::Free(moved);
  }
  // Reallocating null has to act as a plain allocation, threshold included.
  void* fresh = SdlMemory::Reallocate(nullptr, kLarge);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(SdlMemory::OwnMapping(fresh), ExpectMapping(kLarge));
  SdlMemory::Free(fresh);
}

}  // namespace
}  // namespace engine
