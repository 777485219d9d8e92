/*
 * Tests the gauge step at three depths. The chooser is fed a computed swing one frame at a time
 * and compared with the best frame found by searching the whole sweep. The step's argument is then
 * checked at load time alone. Last, scripts drive a booted game, and the angle where the pointer
 * stopped is compared with the damage shown. Script angles run from 0 to 108, while the pointer's
 * own run from 0 down to -108.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/GameCommands.h"
#include "app/GaugeCommand.h"
#include "app/ScriptRunner.h"
#include "engine/core/Log.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Text.h"
#include "game/ui/main/GaugeMath.h"
#include "tests/support/GameSession.h"

namespace app {
namespace {

// The pointer's swing as the gauge plays it: in-out-quint from 0 to -108 and back.
float SwingAt(float seconds, float sweep) {
  // The phase runs from 0 to 2 over a there-and-back swing, and the second half is folded back.
  // With a sweep of 1.5 s, 2 s gives phase 1.33 and t 0.67, on the way back.
  const float phase = std::fmod(seconds, 2.0f * sweep) / sweep;
  const float t = phase <= 1.0f ? phase : 2.0f - phase;
  return -108.0f * engine::EaseAt(engine::Ease::InOutQuint, t);
}

TEST(GaugeAimTest, TapsOnTheFrameNearestTheAimWithinTheSweep) {
  for (const float aim : {0.0f, -5.0f, -37.45f, -53.5f, -70.0f, -100.0f, -108.0f}) {
    for (const float sweep : {1.5f, 1.1f}) {
      SCOPED_TRACE(std::to_string(aim) + " over " + std::to_string(sweep) + " s");
      GaugeAim chooser(aim);
      std::vector<float> angles;
      int tappedAt = -1;
      // Five frames beyond the sweep leave room for a tap at the far end: 90 + 5 = 95 frames for
      // 1.5 s.
      for (int frame = 0; frame < static_cast<int>(sweep * 60.0f) + 5 && tappedAt < 0; ++frame) {
        angles.push_back(SwingAt(frame / 60.0f, sweep));
        if (chooser.TapNow(angles.back())) tappedAt = frame;
      }
      // Has to stop the test here, because the index below would be -1 without a tap.
      ASSERT_GE(tappedAt, 0) << "a tap within the first sweep";
      float nearest = 1e9f;
      // The one-way pass from 0° to -108° (the return passes every angle again).
      for (int frame = 0; frame <= static_cast<int>(std::round(sweep * 60.0f)); ++frame) {
        nearest = std::min(nearest, std::fabs(SwingAt(frame / 60.0f, sweep) - aim));
      }
      // Foreseeing the turn at the far end may cost a few thousandths of a degree.
      EXPECT_NEAR(std::fabs(angles[tappedAt] - aim), nearest, 0.01f) << "tapped at " << angles[tappedAt];
    }
  }
}

TEST(GaugeCommandTest, RefusesAnAngleOutsideTheGaugeBeforeTheRun) {
  // These cover a missing number, values just outside either end, text, the non-finite words a
  // number parser may accept, and trailing input. The accepted script below includes both ends, 0
  // and 108.
  for (const char* line :
       {"gauge", "gauge 108.5", "gauge -1", "gauge abc", "gauge nan", "gauge inf", "gauge 1 2", "gauge 30x"}) {
    ScriptRunner script;
    RegisterGameCommands(script);
    const std::string problem = script.LoadText(std::string(line) + "\n", "t");
    EXPECT_NE(problem.find("gauge"), std::string::npos) << line << ": " << problem;
  }
  ScriptRunner script;
  RegisterGameCommands(script);
  EXPECT_EQ(script.LoadText("gauge 0\ngauge 108\ngauge 53.5\n", "t"), "");
}

class GaugeScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* assets = std::getenv("TAPBRAWL_ASSETS");
    if (!assets || !*assets) FAIL() << "TAPBRAWL_ASSETS is not set";
    session_ = std::make_unique<tapbrawl_test::GameSession>(
        assets, std::filesystem::temp_directory_path() / ("tapbrawl-gauge-" + std::to_string(::getpid())));
    // Stored before the boot, so that the game starts up with this player's save.
    tapbrawl_test::GameSession::StoreReturningPlayer(4);
    ASSERT_TRUE(session_->Boot());
  }
  // Runs `text` as a script to its end; returns its exit status.
  int RunScript(const std::string& text) {
    ScriptRunner script;
    RegisterGameCommands(script);
    EXPECT_EQ(script.LoadText(text, "t"), "");
    // At most 3600 frames, a minute at 60 a second, so a script that never finishes cannot hang
    // the test.
    for (int frame = 0; frame < 60 * 60 && script.BeforeFrame(); ++frame) session_->Frame();
    return script.exitCode();
  }
  std::string ShownDamage() const {
    return session_->Widget<engine::Text>("mainuiPanel/power/powerGo/currPower").text();
  }

  // Declared before the session, so it is built first and destroyed last and captures over the
  // session's whole life.
  engine::Log::Capture log;
  std::unique_ptr<tapbrawl_test::GameSession> session_;
};

TEST_F(GaugeScriptTest, AimsTheBlowThroughTheNormalTap) {
  ASSERT_EQ(RunScript("tap mainuiPanel/toBattleTouch\nuntil-shown mainuiPanel/power/powerTouch\ngauge 53.5\n"), 0);
  EXPECT_TRUE(log.Contains("script gauge: tapping at"));
  const float stopped = session_->Screen().currAngle();
  // The pointer is fastest near the middle. With a sweep of 1.5 s it crosses about 6 degrees a
  // frame there, so even the nearest frame can miss by 3.
  EXPECT_NEAR(stopped, -53.5f, 3.5f) << "within a frame's step of the aim";
  const double per = game::GaugeMath::StrengthAt(stopped);
  EXPECT_EQ(game::GaugeMath::GradeOf(per), game::PowerGrade::perfect);
  const int power = game::GameConfigMgr::getInstance().GetSelfPowerValue();
  // The expected text is worked out from the angle reached, not the angle asked for, so the
  // frame's error does not matter.
  EXPECT_EQ(ShownDamage(), std::to_string(game::GaugeMath::ShownDamage(per, power)));
  EXPECT_FALSE(session_->Shown("mainuiPanel/power/powerTouch")) << "the turn's one tap is spent";
}

TEST_F(GaugeScriptTest, AtZeroStrikesAtTheVeryStartOfTheSweep) {
  ASSERT_EQ(RunScript("tap mainuiPanel/toBattleTouch\nuntil-shown mainuiPanel/power/powerTouch\ngauge 0\n"), 0);
  EXPECT_FLOAT_EQ(session_->Screen().currAngle(), 0.0f);
  EXPECT_EQ(ShownDamage(), "0");
}

TEST_F(GaugeScriptTest, OutsideASwingTheStepFails) {
  // No fight has been entered, so the script loads but its step fails when it runs, which gives
  // status 3.
  EXPECT_EQ(RunScript("gauge 30\n"), 3);
  EXPECT_TRUE(log.Contains("the gauge is not swinging"));
}

}  // namespace
}  // namespace app
