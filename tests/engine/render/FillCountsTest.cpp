/*
 * Checks how per-frame counts add up to means, maxima and a summary line. Each test feeds
 * hand-made frames to a fresh accumulator, so no totals carry over.
 */
#include <gtest/gtest.h>

#include "engine/render/FillCounts.h"

namespace engine {
namespace {

FrameStats Frame(int meshDraws, int uiBatches, std::uint64_t shaded, std::uint64_t onScreen) {
  FrameStats frame;
  frame.meshDraws = meshDraws;
  frame.uiBatches = uiBatches;
  frame.pixelsShaded = shaded;
  frame.pixelsOnScreen = onScreen;
  return frame;
}

TEST(FillCountsTest, MeanAndMostOfDrawCallsAndOverdraw) {
  FillCounts counts;
  counts.Add(Frame(5, 10, 150, 100));
  counts.Add(Frame(3, 30, 250, 100));
  EXPECT_EQ(counts.frames(), 2);
  // A frame's draw calls are its mesh draws plus its UI batches: 15 and 33 here, mean 24. Its
  // overdraw is shaded over on-screen pixels: 1.5 and 2.5, mean 2.
  EXPECT_DOUBLE_EQ(counts.meanDrawCalls(), 24.0);
  EXPECT_EQ(counts.mostDrawCalls(), 33);
  EXPECT_DOUBLE_EQ(counts.meanOverdraw(), 2.0);
  EXPECT_DOUBLE_EQ(counts.mostOverdraw(), 2.5);
  EXPECT_EQ(counts.Summary(), "draw calls a frame: mean 24.0, most 33; overdraw: mean 2.00, most 2.50");
}

TEST(FillCountsTest, FramesWithoutPixelCountsAddOnlyTheirDrawCalls) {
  FillCounts counts;
  EXPECT_EQ(counts.Summary(), "draw calls a frame: mean 0.0, most 0; overdraw: not counted");
  counts.Add(Frame(2, 2, 0, 0));
  EXPECT_EQ(counts.Summary(), "draw calls a frame: mean 4.0, most 4; overdraw: not counted");
  counts.Add(Frame(2, 4, 120, 100));
  // Only the second frame enters this mean, 120 / 100 = 1.2; dividing by both frames would give
  // 0.6.
  EXPECT_DOUBLE_EQ(counts.meanOverdraw(), 1.2) << "the uncounted frame is no frame of zero overdraw";
}

}  // namespace
}  // namespace engine
