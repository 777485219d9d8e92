#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/ScreenFights.h"

namespace {

using screen_fights::FrameAllocations;
using tapbrawl_test::GameSession;

// Through the real main screen, once two fights have warmed everything up
// (the second still grows a list or two), a won fight
// allocates on none of its frames: the start tap and its analytics event,
// the hit-point bars counting down, their tweens, the gauge's taps and the
// opponent's speech. The result panel's opening counts as the panel's.
TEST(ScreenFightAllocationTest, AWarmWonFightAllocatesOnNoFrame) {
  const char* assets = std::getenv("TAPBRAWL_ASSETS");
  ASSERT_TRUE(assets && *assets) << "TAPBRAWL_ASSETS is not set";
  GameSession session(assets, std::filesystem::temp_directory_path() / "tapbrawl-screen-fight-allocation");
  GameSession::StoreReturningPlayer(4);
  GameSession::Options options;
  options.adsAvailable = false;
  options.audioHistory = false;
  ASSERT_TRUE(session.Boot(options));
  const screen_fights::Standing standing = screen_fights::Standing::Now();
  for (int fight = 1; fight <= 2; ++fight) {
    FrameAllocations warmUp;
    ASSERT_TRUE(screen_fights::FightToResult(session, warmUp)) << "the steady player wins";
    if (fight == 1) {
      EXPECT_GT(warmUp.allocatingFrames, 1) << "the first fight's loads are counted";
    }
    ASSERT_TRUE(screen_fights::CollectToLobby(session, standing));
  }
  for (int fight = 3; fight <= 5; ++fight) {
    SCOPED_TRACE(fight);
    FrameAllocations later;
    ASSERT_TRUE(screen_fights::FightToResult(session, later)) << "the steady player wins";
    EXPECT_EQ(later.panelFrames, 1) << "the result panel opens";
    EXPECT_EQ(later.allocatingFrames, 0) << later.allocations << " allocations, the first on frame "
                                         << later.firstAllocatingFrame << " of " << later.frames;
    ASSERT_TRUE(screen_fights::CollectToLobby(session, standing));
  }
}

}  // namespace
