/*
 * Checks how pointer input on UI widgets reaches the actions bound through Util. A test stacks
 * widgets on one canvas, binds actions that count by name, feeds pointer input at a fixed point,
 * runs a frame and then reads the counts. One tap makes three notifications, a press, a release
 * and a click, which explains the threes expected of pass-through listeners: they act on each
 * notification and hand a press to the widgets beneath.
 */
#include "game/shell/ClickListener.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/shell/ShellTestSupport.h"

namespace game {
namespace {

using util::Util;

// With one unit per pixel, a centred 200 × 200 widget spans 260 to 460 across and 540 to 740 in
// height, so it holds kCentre but not kCorner.
constexpr glm::vec2 kCentre{360.0f, 640.0f};
constexpr glm::vec2 kCorner{20.0f, 20.0f};

// Counts the pointer notifications its object receives.
class PointerRecorder : public engine::Component, public engine::IPointerHandler {
 public:
  void OnPointerDown(const engine::PointerEventData&) override { ++downs; }
  void OnPointerUp(const engine::PointerEventData&) override { ++ups; }
  void OnPointerClick(const engine::PointerEventData&) override { ++clicks; }
  int downs = 0;
  int ups = 0;
  int clicks = 0;
};

// A canvas whose widgets are 200 × 200 images centred on the screen, each
// drawn over the ones made before it.
class ClickListenerTest : public shell_test::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    engine::GameObject& root = engine::GameObject::Create("Canvas", std::make_unique<engine::RectTransform>(), nullptr);
    root.AddComponent<engine::Canvas>();
    canvas_ = engine::RefTo(&root.transform());
  }

  engine::GameObject& Widget(const std::string& name) {
    engine::GameObject& node = engine::GameObject::Create(name, std::make_unique<engine::RectTransform>(), canvas_.Get());
    // The cast holds because the node was created with a RectTransform just above.
    static_cast<engine::RectTransform&>(node.transform()).sizeDelta = {200.0f, 200.0f};
    node.AddComponent<engine::Image>();
    return node;
  }
  // A counter that an action bumps, by name.
  ClickListener::Action Count(const std::string& name) {
    // The lambda captures the fixture, so `counts` has to outlive the listeners. Reading a name
    // that never ran gives 0, and so does a misspelt name.
    return [this, name] { ++counts[name]; };
  }
  // One frame delivers the whole tap, so counts can be read right after the call.
  void Tap(glm::vec2 at) {
    engine::EventSystem::Current().QueueTap(at);
    Frame();
  }
  engine::EventSystem& events() { return engine::EventSystem::Current(); }

  std::map<std::string, int> counts;

 private:
  engine::Ref<engine::Transform> canvas_;
};

TEST_F(ClickListenerTest, PlainTapRunsOncePerClick) {
  engine::GameObject& button = Widget("startBtn");
  Util::AddClickListener(&button, Count("start"));
  Tap(kCentre);
  EXPECT_EQ(counts["start"], 1);
  Tap(kCentre);
  EXPECT_EQ(counts["start"], 2);

  events().PointerDown(kCentre);  // released off the button: no click
  events().PointerUp(kCorner);
  Frame();
  EXPECT_EQ(counts["start"], 2);
}

// Click, up and down are separate slots of one ClickListener component. Binding a second click
// action replaces the first and leaves the other slots alone, and the widget still has a single
// component.
TEST_F(ClickListenerTest, ASecondBindingOfTheSameKindReplacesTheFirst) {
  engine::GameObject& button = Widget("btn");
  Util::AddClickListener(&button, Count("first"));
  Util::AddClickListener(&button, Count("second"));
  Util::AddUpDownListener(&button, Count("up"), Count("down"));
  Tap(kCentre);
  EXPECT_EQ(counts["first"], 0);
  EXPECT_EQ(counts["second"], 1);
  EXPECT_EQ(counts["down"], 1);
  EXPECT_EQ(counts["up"], 1);
  EXPECT_EQ(button.GetComponents<ClickListener>().size(), 1u);
}

TEST_F(ClickListenerTest, PressAndReleaseRunTheirOwnActions) {
  engine::GameObject& button = Widget("btn");
  // The up action is passed before the down action.
  Util::AddUpDownListener(&button, Count("up"), Count("down"));
  events().PointerDown(kCentre);
  Frame();
  EXPECT_EQ(counts["down"], 1);
  EXPECT_EQ(counts["up"], 0);
  events().PointerUp(kCorner);  // released anywhere
  Frame();
  EXPECT_EQ(counts["up"], 1);
}

TEST_F(ClickListenerTest, PassThroughTapReachesEveryHitAndClicksTheUpgradeButtons) {
  engine::GameObject& stamina = Widget("bottomLeftGroup");
  engine::GameObject& power = Widget("bottomRightGroup");
  engine::GameObject& other = Widget("headIcon");
  engine::GameObject& elsewhere = Widget("coins");
  // Moved 300 right and 500 along the other axis, more than the half size of 100, so the tap at
  // the centre misses it.
  static_cast<engine::RectTransform&>(elsewhere.transform()).anchoredPosition = {300.0f, 500.0f};
  Util::AddClickListener(&stamina, Count("stamina"));
  Util::AddUpDownListener(&stamina, Count("stamina up"), Count("stamina down"));
  Util::AddClickListener(&power, Count("power"));
  Util::AddClickListener(&other, Count("other"));
  // A plain handler without a ClickListener shows which notifications are really forwarded:
  // presses, but no releases or clicks.
  auto& recorder = other.AddComponent<PointerRecorder>();
  auto& far = elsewhere.AddComponent<PointerRecorder>();
  // Created last and therefore drawn on top, so the overlay is the widget that receives the tap.
  engine::GameObject& overlay = Widget("guideMask");
  Util::AddPermeateClickListener(&overlay, Count("overlay"));

  Tap(kCentre);

  // Press, release and click on the overlay each run its action and forward
  // one press to each widget beneath.
  EXPECT_EQ(counts["overlay"], 3);
  EXPECT_EQ(counts["stamina down"], 3);
  // Each forwarded press also runs the click action of bottomLeftGroup and bottomRightGroup, so
  // three presses make three clicks on each.
  EXPECT_EQ(counts["stamina"], 3);
  EXPECT_EQ(counts["power"], 3);
  EXPECT_EQ(recorder.downs, 3);
  EXPECT_EQ(counts["other"], 0);  // only the named buttons are clicked through
  EXPECT_EQ(recorder.ups + recorder.clicks, 0);
  EXPECT_EQ(counts["stamina up"], 0);
  EXPECT_EQ(far.downs, 0);
}

// The widget's own tap gives one click. If it also forwarded to itself, its name would qualify it
// for three more and the count would be 4.
TEST_F(ClickListenerTest, PassThroughSkipsTheWidgetThePointerRestsOn) {
  engine::GameObject& overlay = Widget("bottomLeftGroup");  // named, but it is the one tapped
  Util::AddClickListener(&overlay, Count("click"));
  Util::AddPermeateClickListener(&overlay, Count("through"));
  Tap(kCentre);
  EXPECT_EQ(counts["click"], 1);
  EXPECT_EQ(counts["through"], 3);
}

// The upper widget runs on its three notifications and sends one press down for each, so the lower
// one also reaches 3. Were those presses forwarded again, the upper count would rise above 3.
TEST_F(ClickListenerTest, TwoStackedPassThroughWidgetsDoNotForwardBackAndForth) {
  engine::GameObject& lower = Widget("lower");
  Util::AddPermeateClickListener(&lower, Count("lower"));
  engine::GameObject& upper = Widget("upper");
  Util::AddPermeateClickListener(&upper, Count("upper"));
  Tap(kCentre);
  EXPECT_EQ(counts["upper"], 3);
  EXPECT_EQ(counts["lower"], 3);  // once per forwarded press, never forwarded on
}

TEST_F(ClickListenerTest, GenericCallbackGetsTheWidgetOnEveryNotification) {
  engine::GameObject& button = Widget("btn");
  // The empty action is bound only so that the widget gets a ClickListener to fetch below.
  Util::AddClickListener(&button, [] {});
  std::vector<std::string> seen;
  button.GetComponent<ClickListener>()->pointerCallback(
      [&seen](engine::GameObject& go, const engine::PointerEventData& data) {
        seen.push_back(go.name() + "@" + std::to_string(static_cast<int>(data.position.x)));
      });
  Tap(kCentre);
  EXPECT_EQ(seen, (std::vector<std::string>{"btn@360", "btn@360", "btn@360"}));
}

// The action replaces the very function that is running, so the listener has to keep that function
// alive until it returns. The first tap runs only "first", the second only "second".
TEST_F(ClickListenerTest, AnActionMayRebindItselfWhileItRuns) {
  engine::GameObject& button = Widget("btn");
  Util::AddClickListener(&button, [this, &button] {
    ++counts["first"];
    Util::AddClickListener(&button, Count("second"));
  });
  Tap(kCentre);
  Tap(kCentre);
  EXPECT_EQ(counts["first"], 1);
  EXPECT_EQ(counts["second"], 1);
}

}  // namespace
}  // namespace game
