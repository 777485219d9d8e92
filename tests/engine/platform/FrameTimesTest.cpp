#include <gtest/gtest.h>

#include <initializer_list>

#include "engine/platform/FrameTimes.h"

namespace engine {
namespace {

// A percentile is the upper edge of the 0.1 ms step that holds the frame at
// that rank, but never more than the longest frame; past 100 ms the steps end
// and the longest frame is all that is known.
TEST(FrameTimes, PercentilesAreTheFrameAtThatRankToATenthOfAMillisecond) {
  struct Case {
    const char* name;
    std::initializer_list<double> frames;  // seconds
    double p50, p99;                       // ms
  };
  const Case cases[] = {
      {"no frames", {}, 0.0, 0.0},
      {"one frame", {0.00512}, 5.12, 5.12},
      {"a steady run with one stall", {0.004, 0.004, 0.004, 0.004, 0.030}, 4.1, 30.0},
      {"frames past the last step read as the longest", {0.250, 0.300}, 300.0, 300.0},
      {"a frame of no time", {0.0, 0.0}, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrameTimes times;
    for (double seconds : c.frames) times.Add(seconds);
    EXPECT_EQ(times.count(), static_cast<int>(c.frames.size()));
    EXPECT_NEAR(times.PercentileMs(0.5), c.p50, 1e-9);
    EXPECT_NEAR(times.PercentileMs(0.99), c.p99, 1e-9);
  }
}

TEST(FrameTimes, SummaryNamesCountPercentilesAndTheLongestFrame) {
  FrameTimes times;
  for (int i = 0; i < 99; ++i) times.Add(0.002);
  times.Add(0.0421);
  EXPECT_EQ(times.Summary(), "100 frames, p50 2.1 ms, p99 2.1 ms, longest 42.1 ms");
}

}  // namespace
}  // namespace engine
