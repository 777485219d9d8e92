// `until-shown PATH [S]` on a small UI tree, in process: the script runs on
// the headless loop and the test shows the node when it wants.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/GameCommands.h"
#include "app/ScriptRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/ui/Canvas.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace app {
namespace {

using engine::test::MakeBox;
using engine::test::MakeUi;

// The panel starts hidden under active parents, so making it active is all that shows "close" too,
// whose own active flag the fixture leaves alone.
class UntilShownTest : public ::testing::Test {
 protected:
  UntilShownTest() {
    engine::GameObject& canvas = MakeBox("Canvas", nullptr, {0, 0}, {720, 1280});
    canvas.AddComponent<engine::Canvas>();
    engine::GameObject& panelRoot = MakeUi("panelRoot", &canvas.transform());
    panel = &MakeUi("ResultPanel", &panelRoot.transform());
    MakeUi("close", &panel->transform());
    panel->SetActive(false);
    RegisterGameCommands(script);
  }
  // Runs the script on the headless loop; `beforeFrame` sees each frame's
  // number first. Returns the frames run.
  int Run(const std::string& text, const std::function<void(int)>& beforeFrame = nullptr) {
    const std::string problem = script.LoadText(text, "test");
    EXPECT_EQ(problem, "");
    engine::HeadlessApp headless(world.app);
    return headless.Run(
        [&] {
          // The hook runs before the script's step, so a node shown in frame 90 is already active
          // when the script checks in that same frame. Swapping the two calls would move every
          // expected frame count by one.
          if (beforeFrame) beforeFrame(engine::Time::frameCount());
          return script.BeforeFrame();
        },
        100000);
  }

  // First of the members, so it exists before the constructor body builds nodes and is destroyed
  // after the script and the log capture.
  engine::test::UiWorld world;
  ScriptRunner script;
  engine::GameObject* panel = nullptr;
  engine::Log::Capture log;
};

TEST_F(UntilShownTest, WaitsUntilTheNodeIsActiveInHierarchy) {
  int shownAt = -1;
  // Frame 90 is 1.5 s in, well inside the limit of 5 s (300 frames), so the wait must end by the
  // showing and not by timing out.
  const int frames = Run("until-shown ResultPanel/close 5\nquit\n", [&](int frame) {
    if (frame == 90) {
      panel->SetActive(true);
      shownAt = frame;
    }
  });
  EXPECT_EQ(script.exitCode(), 0);
  EXPECT_EQ(shownAt, 90);
  EXPECT_EQ(frames, 90) << "done before the frame on which it was shown";
}

TEST_F(UntilShownTest, AShownNodeNeedsNoFrame) {
  panel->SetActive(true);
  // Both commands finish in the first call to BeforeFrame, hence a count of 0 frames.
  EXPECT_EQ(Run("until-shown ResultPanel\nquit\n"), 0);
  EXPECT_EQ(script.exitCode(), 0);
}

TEST_F(UntilShownTest, GivesUpAfterItsLimitWithOneLineSayingWhy) {
  const struct {
    const char* script;
    // The limit times 60: 0.5 s gives 30, and the default of 30 s, used when no number follows the
    // path, gives 1800.
    int frames;  // of 1/60 s
    const char* reason;
  } cases[] = {
      {"until-shown ResultPanel/close 0.5\n", 30, "'ResultPanel/close' was not shown within 0.5 s ('ResultPanel/close' is not active)"},
      {"until-shown Nowhere\n", 1800, "'Nowhere' was not shown within 30 s (no node at 'Nowhere' below the UI root)"},
  };
  for (const auto& c : cases) {
    ScriptRunner runner;
    RegisterGameCommands(runner);
    ASSERT_EQ(runner.LoadText(c.script, "test"), "");
    // Capturing starts after loading, so the count below covers only what the run itself logs.
    engine::Log::Capture lines;
    const int frames = engine::HeadlessApp(world.app).Run([&] { return runner.BeforeFrame(); }, 100000);
    EXPECT_EQ(runner.exitCode(), 3) << c.script;
    EXPECT_NEAR(frames, c.frames, 1) << c.script;
    EXPECT_EQ(lines.Count("script line 1 (until-shown)"), 1) << c.script;
    EXPECT_TRUE(lines.Contains(c.reason)) << c.script;
  }
}

TEST_F(UntilShownTest, APausedGameStillTimesOut) {
  // Scaled time stands still at 0, so the limit has to count unscaled time: 1 s is still 60
  // frames.
  engine::Time::timeScale(0.0f);
  const int frames = Run("until-shown ResultPanel 1\nquit\n");
  EXPECT_EQ(script.exitCode(), 3);
  EXPECT_NEAR(frames, 60, 1);
}

TEST_F(UntilShownTest, TheLimitIsAPlainNumberAboveZeroAndAtMostADay) {
  // The script is only loaded, never run, so "a/b" needs no node. 86400 itself is accepted, while
  // 86400.5 in the next list is not.
  for (const char* limit : {"0.25", "30", "1e2", "86400"}) {
    ScriptRunner runner;
    RegisterGameCommands(runner);
    EXPECT_EQ(runner.LoadText(std::string("until-shown a/b ") + limit + "\n", "s.txt"), "") << limit;
  }
  for (const char* limit : {"0", "-1", "abc", "inf", "nan", "1e9", "86400.5", "5s", "+5", "0x10", "1,5"}) {
    ScriptRunner runner;
    RegisterGameCommands(runner);
    EXPECT_EQ(runner.LoadText(std::string("frames 1\nuntil-shown a/b ") + limit + "\n", "s.txt"),
              std::string("s.txt:2: until-shown: seconds must be a number above 0 and at most 86400, not '") + limit + "'")
        << limit;
  }
  for (const char* line : {"until-shown", "until-shown a 1 2"}) {
    ScriptRunner runner;
    RegisterGameCommands(runner);
    EXPECT_EQ(runner.LoadText(std::string(line) + "\n", "s.txt"), "s.txt:1: until-shown: expected 'until-shown PATH [SECONDS]'")
        << line;
  }
}

}  // namespace
}  // namespace app
