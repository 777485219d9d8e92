/*
 * Lets a script tap the swinging gauge at a chosen angle. The angle word is checked when the
 * script loads; when the step runs, its handler returns a wait condition that reads the pointer
 * before each frame and feeds it to GaugeAim. Once GaugeAim says to tap, the tap is queued and the
 * step lasts until the frame count has moved on.
 */
#include "app/GaugeCommand.h"

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "app/ArgParser.h"
#include "app/ScriptRunner.h"
#include "app/ScriptWords.h"
#include "app/UiNodes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/data/GameConfigMgr.h"
#include "game/ui/main/GaugeMath.h"
#include "game/ui/main/MainUiPanel.h"

namespace app {
namespace {

using Step = ScriptRunner::Step;
using Outcome = ScriptRunner::Outcome;

constexpr const char* kGaugeTapArea = "mainuiPanel/power/powerTouch";

// Strictly nearer: movements too small to change the distance say nothing yet.
bool TapNowBetter(double now, double next, double target) { return std::fabs(now - target) < std::fabs(next - target); }

// The gauge's tap area, when it can be tapped now.
engine::GameObject* GaugeTapArea() {
  std::string why;
  return FindActiveNode(kGaugeTapArea, why);
}

std::optional<double> Angle(const std::string& word) {
  return ScriptWords::Decimal(word, 0.0, game::GaugeMath::kSweepDegrees);
}

// The refusal spells out 108 while Angle takes its bound from kSweepDegrees, so the two must
// change together.
std::string CheckAngle(const Step& step) {
  if (step.args.size() != 1) return "expected 'gauge A'";
  if (!Angle(step.args[0])) return Refused("A", "a number of degrees from 0 to 108", step.args[0]);
  return "";
}

// The states of one gauge step: watching the pointer, then waiting for the
// frame that handles the tap.
struct GaugeStep {
  GaugeStep(const Step& step, float target, int frameBudget) : step(step), aim(target), budget(frameBudget) {}
  Step step;
  GaugeAim aim;
  int budget;
  int tappedOnFrame = -1;
};

Outcome Gauge(ScriptRunner& script, const Step& step) {
  game::MainUiPanel* screen = FindShownMainScreen();
  if (!screen || !screen->IsSwinging() || !GaugeTapArea()) {
    return Outcome::Fail("the gauge is not swinging: tap it on a player's turn (after 'until-shown " +
                         std::string(kGaugeTapArea) + "')");
  }
  // Scripts give A as a positive number but the pointer's rotation is negative: 'gauge 30' aims at
  // -30. CheckAngle accepted the word at load time, so the optional holds a value here.
  const float target = -static_cast<float>(*Angle(step.args[0]));
  // Two whole swings back and forth always pass every angle.
  const float sweep = game::GameConfigMgr::getInstance().GetCurrPandDingTime();
  // A sweep time of 1.5 gives 360 + 60 = 420 checks; the one after that fails the step.
  const int budget = static_cast<int>(std::ceil(4.0f * sweep * 60.0f)) + 60;
  // std::function may copy its lambda, so the state is shared: each copy sees the same aim, budget
  // and tap frame.
  auto state = std::make_shared<GaugeStep>(step, target, budget);
  engine::Ref<game::MainUiPanel> watched(screen);
  return Outcome::WaitUntil([&script, state, watched] {
    // Tested before the swing: the tap may end it, and the check below would then report a
    // failure.
    if (state->tappedOnFrame >= 0) return engine::Time::frameCount() > state->tappedOnFrame;
    engine::GameObject* area = GaugeTapArea();
    if (!watched || !watched->IsSwinging() || !area) {
      script.Fail(state->step, "the swing ended before the pointer came to its angle");
      return true;
    }
    if (--state->budget < 0) {
      script.Fail(state->step, "the pointer never came near its angle");
      return true;
    }
    const float angle = watched->currAngle();
    if (!state->aim.TapNow(angle)) return false;
    if (!QueueTapAtCentre(*area)) {
      script.Fail(state->step, "'" + std::string(kGaugeTapArea) + "' is not a UI node");
      return true;
    }
    engine::Log::Info(fmt::format("script gauge: tapping at {:.2f} degrees", angle));
    state->tappedOnFrame = engine::Time::frameCount();
    return false;
  });
}

}  // namespace

bool GaugeAim::TapNow(float angle) {
  seen_.push_back(angle);
  if (seen_.size() > 3) seen_.erase(seen_.begin());
  // One angle shows no direction, so next equals angle and only an exact hit taps.
  const double next = seen_.size() == 1 ? angle : Foreseen();
  // A pointer that has not moved yet says nothing about where it goes.
  if (next == angle) return angle == target_;
  return TapNowBetter(angle, next, target_);
}

// Extends the latest change of angle, and with three angles also the change in that change. Angles
// -10, -14, -17 moved by -4 then -3, so the next move is taken as -2: -51 + 42 - 10 = -19. An aim
// of -17.5 then taps now (0.5 away against 1.5), while -18.5 waits.
double GaugeAim::Foreseen() const {
  const std::vector<double> a(seen_.begin(), seen_.end());
  if (a.size() == 2) return 2.0 * a[1] - a[0];
  return 3.0 * a[2] - 3.0 * a[1] + a[0];
}

void RegisterGaugeCommand(ScriptRunner& script) {
  script.RegisterCommand("gauge", CheckAngle, [&script](const Step& step) { return Gauge(script, step); });
}

}  // namespace app
