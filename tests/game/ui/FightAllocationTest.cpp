#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/BareArena.h"
#include "tests/support/CountingNew.h"

namespace {

using bare_arena::BareArena;
using bare_arena::FightFrames;

// Once the first fight has loaded clips, made the hit bursts and grown the
// buffers, a fight allocates on none of its frames, from the start tap
// through the frame the result panel opens (the panel's own building
// aside), against a new opponent every time.
TEST(FightAllocationTest, AWholeFightAfterTheFirstAllocatesOnNoFrame) {
  const char* assets = std::getenv("TAPBRAWL_ASSETS");
  ASSERT_TRUE(assets && *assets) << "TAPBRAWL_ASSETS is not set";
  BareArena arena(assets);
  ASSERT_TRUE(arena.loaded());
  const FightFrames first = arena.Fight();
  ASSERT_GT(first.frames, 0) << "the first fight never ended";
  EXPECT_GT(first.allocatingFrames, 0) << "the first fight's loads are counted";
  for (int fight = 2; fight <= 4; ++fight) {
    SCOPED_TRACE(fight);
    arena.Reset();
    const FightFrames later = arena.Fight();
    ASSERT_GT(later.frames, 0) << "the fight never ended";
    EXPECT_TRUE(later.resultOpened);
    EXPECT_EQ(later.allocatingFrames, 0) << later.allocations << " allocations, the first on frame "
                                         << later.firstAllocatingFrame << " of " << later.frames;
  }
}

}  // namespace
