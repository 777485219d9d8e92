/*
 * Adds to a ScriptRunner the steps that drive a running game (taps, typing, adverts, screenshots)
 * and the sections of its state dump. A command registered here pairs a check of the step's words,
 * which returns a problem or an empty string, with an action that returns an Outcome: done, failed
 * or waiting on a condition. The actions index arguments and unwrap parsed values without testing
 * them again, so they rely on the check having passed. Steps that queue input or host messages
 * wait for a later frame, so the next step finds them handled.
 */
#include "app/GameCommands.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/ArgParser.h"
#include "app/GaugeCommand.h"
#include "app/ScriptRunner.h"
#include "app/ScriptWords.h"
#include "app/UiNodes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ITextInputHandler.h"
#include "game/battle/DamageCalculation.h"
#include "game/data/GameConfigMgr.h"
#include "game/sdk/VideoRequest.h"
#include "game/sdk/ZanfoAndroidSdkMgr.h"
#include "host/AdHost.h"

namespace app {
namespace {

using Step = ScriptRunner::Step;
using Outcome = ScriptRunner::Outcome;

// Done once the frame after this one has run its input stage.
Outcome AfterNextFrame() {
  // Copied by value because the condition runs after this function has returned: queued in frame
  // 10, it stays false until the counter reads 11.
  const int frame = engine::Time::frameCount();
  return Outcome::WaitUntil([frame] { return engine::Time::frameCount() > frame; });
}

// Both bounds are inclusive, so 1, 1 means exactly one argument. An empty result accepts the step;
// "tap" with no path gives "expected 'tap PATH'".
std::string NeedArgs(const Step& step, std::size_t min, std::size_t max, const char* form) {
  if (step.args.size() < min || step.args.size() > max) return std::string("expected '") + form + "'";
  return "";
}

Outcome Tap(const Step& step) {
  std::string why;
  engine::GameObject* node = FindActiveNode(step.args[0], why);
  if (!node) return Outcome::Fail(why);
  if (!QueueTapAtCentre(*node)) return Outcome::Fail("'" + step.args[0] + "' is not a UI node");
  return AfterNextFrame();
}

// Waits, on unscaled time so a paused game cannot stall it, until the node
// is shown; gives up after the step's limit with the reason it is not.
Outcome UntilShown(ScriptRunner& script, const Step& step) {
  const float limit = step.args.size() == 2
                          ? static_cast<float>(ScriptWords::Seconds(step.args[1]).value_or(ScriptRunner::kDefaultUntilSeconds))
                          : ScriptRunner::kDefaultUntilSeconds;
  const float deadline = engine::Time::unscaledTime() + limit;
  // The step is copied because the condition outlives this call; the script is held by reference
  // and must outlive the wait.
  return Outcome::WaitUntil([&script, step, limit, deadline] {
    std::string why;
    // Looked up before the clock is read, so a node that appears on the very last frame still
    // counts as shown.
    if (FindActiveNode(step.args[0], why)) return true;
    // The small margin absorbs rounding in the summed frame times: a 5 s limit begun at 10 s ends
    // at about 14.9999, not a frame late.
    if (engine::Time::unscaledTime() < deadline - 1e-4f) return false;
    std::ostringstream message;
    message << "'" << step.args[0] << "' was not shown within " << limit << " s (" << why << ")";
    // The Outcome was handed over when the wait began, so a late failure is reported through the
    // script, and true then ends the wait.
    script.Fail(step, message.str());
    return true;
  });
}

// Whether `node` has an enabled component that takes typed text.
bool TakesText(const engine::GameObject& node) {
  // One enabled handler is enough; a disabled one does not count.
  for (const auto& component : node.Components()) {
    if (dynamic_cast<engine::ITextInputHandler*>(component.get()) && component->enabled()) return true;
  }
  return false;
}

Outcome Type(const Step& step) {
  std::string why;
  engine::GameObject* node = FindActiveNode(step.args[0], why);
  if (!node) return Outcome::Fail(why);
  // Typed text goes to the selected text field only: into anything else it
  // would vanish and the step would seem done.
  if (!TakesText(*node)) return Outcome::Fail("'" + step.args[0] + "' is not a text field");
  // The words after the path are joined with single spaces: the arguments NAME, red, fox type "red
  // fox".
  std::string text = step.args[1];
  for (std::size_t i = 2; i < step.args.size(); ++i) text += " " + step.args[i];
  engine::EventSystem& events = engine::EventSystem::Current();
  events.SetSelected(node);
  events.QueueText(text);
  return AfterNextFrame();
}

Outcome HostAnswer(const Step& step) {
  host::AdHost* adHost = host::AdHost::Current();
  if (!adHost) return Outcome::Fail("no advert host is installed");
  if (!adHost->Showing()) return Outcome::Fail("no advert is on screen");
  // Whatever is not "reward" closes the advert; the check lets only "close" reach that branch.
  if (step.args[0] == "reward") {
    adHost->Reward();
  } else {
    adHost->Close();
  }
  return AfterNextFrame();  // the host's messages arrive between frames
}

Outcome Ads(const Step& step) {
  host::AdHost* adHost = host::AdHost::Current();
  if (!adHost) return Outcome::Fail("no advert host is installed");
  adHost->SetAdsAvailable(step.args[0] == "on");
  return Outcome::Done();
}

// Used by both the check and the action of "video", so the two accept the same range, 0 to this
// value inclusive.
constexpr std::int64_t kLastVideoKind = game::kLastVideoRequest;

Outcome Video(const Step& step) {
  // Dereferenced untested: the check has already parsed the same word against the same range.
  const auto kind = static_cast<game::VideoRequest>(*ScriptWords::Whole(step.args[0], 0, kLastVideoKind));
  game::ZanfoAndroidSdkMgr::getInstance().OnShowShiPin(kind);
  return Outcome::Done();
}

// Writes the next frame drawn as PNG; a headless run draws none.
Outcome Screenshot(ScriptRunner& script, const Step& step) {
  engine::RenderSystem* render = engine::RenderSystem::Find();
  if (!render) return Outcome::Fail("a headless run draws no frames: run the script in a window (drop --headless)");
  // Empty while the picture is pending, then true or false. It is shared because the render
  // callback and the wait both use it after this function returns.
  auto written = std::make_shared<std::optional<bool>>();
  render->RequestScreenshot(step.args[0], [written](bool ok) { *written = ok; });
  return Outcome::WaitUntil([&script, step, written] {
    if (!written->has_value()) return false;
    if (!**written) script.Fail(step, "'" + step.args[0] + "' was not written (the log line before says why)");
    return true;
  });
}

}  // namespace

// Two of the commands keep a reference to `script`, so it must stay at the same address for as
// long as they can run.
void RegisterGameCommands(ScriptRunner& script) {
  RegisterGaugeCommand(script);
  script.RegisterCommand(
      "tap", [](const Step& s) { return NeedArgs(s, 1, 1, "tap PATH"); }, Tap);
  script.RegisterCommand(
      "until-shown",
      [](const Step& s) {
        std::string problem = NeedArgs(s, 1, 2, "until-shown PATH [SECONDS]");
        // The count is tested first, so the second argument is read only when there is one.
        if (problem.empty() && s.args.size() == 2 && !ScriptWords::Seconds(s.args[1])) {
          problem = Refused("seconds", ScriptWords::kSecondsWanted, s.args[1]);
        }
        return problem;
      },
      [&script](const Step& s) { return UntilShown(script, s); });
  // The high maximum leaves room for text of many words: the path and up to 999 more.
  script.RegisterCommand(
      "type", [](const Step& s) { return NeedArgs(s, 2, 1000, "type PATH TEXT"); }, Type);
  script.RegisterCommand(
      "host",
      [](const Step& s) {
        std::string problem = NeedArgs(s, 1, 1, "host reward|close");
        if (problem.empty() && s.args[0] != "reward" && s.args[0] != "close") problem = "expected reward or close";
        return problem;
      },
      HostAnswer);
  script.RegisterCommand(
      "ads",
      [](const Step& s) {
        std::string problem = NeedArgs(s, 1, 1, "ads on|off");
        if (problem.empty() && s.args[0] != "on" && s.args[0] != "off") problem = "expected on or off";
        return problem;
      },
      Ads);
  script.RegisterCommand(
      "video",
      [](const Step& s) {
        std::string problem = NeedArgs(s, 1, 1, "video KIND");
        if (problem.empty() && !ScriptWords::Whole(s.args[0], 0, kLastVideoKind)) {
          problem = Refused("KIND", WholeRange(0, kLastVideoKind), s.args[0]);
        }
        return problem;
      },
      Video);
  script.RegisterCommand(
      "screenshot", [](const Step& s) { return NeedArgs(s, 1, 1, "screenshot FILE"); },
      [&script](const Step& s) { return Screenshot(script, s); });
  // The dump sections fetch their singletons when a dump is made, not here, so they show the state
  // of that moment.
  script.AddDumpSection("progress", [] { return game::GameConfigMgr::getInstance().DumpProgress(); });
  script.AddDumpSection("battle", [] { return game::DamageCalculation::getInstance().DumpBattle(); });
  script.AddDumpSection("ads", [] { return game::ZanfoAndroidSdkMgr::getInstance().DumpAds(); });
}

}  // namespace app
