/*
 * Checks how pointer input travels from a queue to the handlers of UI objects. Presses, moves and
 * releases are queued at canvas points and take effect when events are processed, either directly
 * or by a frame of the application. Processing finds the topmost graphic under the point, then the
 * nearest enabled handler on it or its ancestors. Recorder components append "name:event" to one
 * shared log, so a test reads both the receiver and the order of delivery from it.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine {
namespace {

using test::MakeBox;
using test::MakeUi;
using test::Recorder;

class EventSystemTest : public ::testing::Test {
 protected:
  // Tests reach the same event system the application runs, which is why a frame of the world can
  // process what they queue.
  EventSystem& events() { return EventSystem::Current(); }
  GameObject& Root(const std::string& name = "Canvas", int order = 0) {
    GameObject& root = MakeUi(name, nullptr);
    root.AddComponent<Canvas>().sortingOrder(order);
    return root;
  }
  // An image with a recorder at a lower-left corner.
  GameObject& Target(const std::string& name, Transform* parent, glm::vec2 at, glm::vec2 size = {100, 100}) {
    GameObject& object = MakeBox(name, parent, at, size);
    object.AddComponent<Image>();
    object.AddComponent<Recorder>(&log);
    return object;
  }
  std::vector<std::string> Names(const std::vector<Ref<GameObject>>& hits) {
    std::vector<std::string> names;
    // A Ref can be empty, so it is tested before its name is read.
    for (const auto& hit : hits) names.push_back(hit ? hit->name() : "<null>");
    return names;
  }
  // Queues and processes in one step, so the log is complete when this returns.
  void Tap(glm::vec2 at) {
    events().QueueTap(at);
    events().ProcessEvents();
  }

  test::UiWorld world;
  std::vector<std::string> log;
};

TEST_F(EventSystemTest, CurrentIsTheApplicationsOne) {
  EventSystem& first = EventSystem::Current();
  EXPECT_EQ(&first, &EventSystem::Current());
  EXPECT_EQ(world.app.System<EventSystem>(), &first);
}

TEST_F(EventSystemTest, TheTopmostTargetGetsDownUpAndClick) {
  GameObject& root = Root();
  // The squares cover 100 to 200 and 150 to 250 on both axes: 175 lies in both, 120 only in the
  // first.
  Target("under", &root.transform(), {100, 100});
  Target("over", &root.transform(), {150, 150});  // later sibling: on top
  Tap({175.0f, 175.0f});
  EXPECT_EQ(log, (std::vector<std::string>{"over:down", "over:up", "over:click"}));
  log.clear();
  Tap({120.0f, 120.0f});  // only the lower one is there
  EXPECT_EQ(log, (std::vector<std::string>{"under:down", "under:up", "under:click"}));
}

TEST_F(EventSystemTest, AClickNeedsTheReleaseOnThePressedObject) {
  GameObject& root = Root();
  Target("a", &root.transform(), {0, 0});
  Target("b", &root.transform(), {300, 0});
  events().PointerDown({50.0f, 50.0f});
  // The release lands on b, yet a gets the up event because it took the press. Only the click is
  // withheld, and b hears nothing.
  events().PointerUp({350.0f, 50.0f});
  events().ProcessEvents();
  EXPECT_EQ(log, (std::vector<std::string>{"a:down", "a:up"}));
  log.clear();
  events().PointerUp({50.0f, 50.0f});  // a release without a press does nothing
  events().ProcessEvents();
  EXPECT_TRUE(log.empty());
}

TEST_F(EventSystemTest, PointerDataNamesThePressedAndTheHitObjects) {
  GameObject& root = Root();
  GameObject& button = MakeBox("button", &root.transform(), {100, 100}, {200, 100});
  button.AddComponent<Image>();
  Recorder& recorder = button.AddComponent<Recorder>(&log);
  GameObject& icon = MakeBox("icon", &button.transform(), {10, 10}, {40, 40});
  icon.AddComponent<Image>();  // no handler: its ancestor handles it
  // The button spans (100, 100) to (300, 200) and the icon, placed relative to it, (110, 110) to
  // (150, 150), so this point hits the icon. The hit object and the object that handles the press
  // are therefore different and are reported separately.
  events().PointerDown({120.0f, 120.0f}, 3);
  events().ProcessEvents();
  EXPECT_EQ(log, (std::vector<std::string>{"button:down"}));
  EXPECT_EQ(recorder.last.pointerId, 3);
  EXPECT_TRUE(recorder.last.pointerPress == Ref<GameObject>(button));
  EXPECT_TRUE(recorder.last.pointerCurrentRaycast == Ref<GameObject>(icon));
  EXPECT_FLOAT_EQ(recorder.last.position.x, 120.0f);
  EXPECT_TRUE(events().IsPointerPressed(3));
  events().PointerMove({130.0f, 125.0f}, 3);
  // A click compares handlers, not the graphics that were hit; otherwise sliding off an icon
  // inside a button would lose the click.
  events().PointerUp({250.0f, 150.0f}, 3);  // on the button itself, not the icon: still the same handler
  events().ProcessEvents();
  EXPECT_EQ(log, (std::vector<std::string>{"button:down", "button:drag", "button:up", "button:click"}));
  // The position of the press is kept through the move and the release.
  EXPECT_FLOAT_EQ(recorder.last.pressPosition.x, 120.0f);
  EXPECT_FALSE(events().IsPointerPressed(3));
}

TEST_F(EventSystemTest, RaycastAllListsEveryHitTopmostFirst) {
  GameObject& back = Root("back", 0);
  // The canvases are created out of sorting order, so the list has to follow the order values: 2,
  // then 1, then 0. Inside one canvas it is the draw order reversed, with a child ahead of its
  // parent and a later sibling ahead of an earlier one.
  GameObject& front = Root("front", 2);
  GameObject& middle = Root("middle", 1);
  Target("b1", &back.transform(), {0, 0});
  GameObject& b2 = Target("b2", &back.transform(), {0, 0});
  Target("b2child", &b2.transform(), {0, 0});
  Target("f1", &front.transform(), {0, 0});
  Target("m1", &middle.transform(), {0, 0});
  Target("elsewhere", &front.transform(), {400, 400});
  EXPECT_EQ(Names(events().RaycastAll({50.0f, 50.0f})),
            (std::vector<std::string>{"f1", "m1", "b2child", "b2", "b1"}));
  EXPECT_TRUE(events().RaycastAll({650.0f, 50.0f}).empty());
  EXPECT_EQ(events().Raycast({450.0f, 450.0f})->name(), "elsewhere");
}

TEST_F(EventSystemTest, InactiveAndNonRaycastWidgetsAreIgnored) {
  GameObject& root = Root();
  // The first sibling lies beneath the rest, so a widget below that wrongly took hits would come
  // before it in the list.
  Target("bottom", &root.transform(), {0, 0});
  GameObject& hidden = Target("hidden", &root.transform(), {0, 0});
  hidden.SetActive(false);
  GameObject& passThrough = Target("passThrough", &root.transform(), {0, 0});
  passThrough.GetComponent<Image>()->raycastTarget(false);
  GameObject& disabled = Target("disabled", &root.transform(), {0, 0});
  disabled.GetComponent<Image>()->enabled(false);
  GameObject& label = MakeBox("label", &root.transform(), {0, 0}, {100, 100});
  label.AddComponent<Text>().raycastTarget(false);
  EXPECT_EQ(Names(events().RaycastAll({50.0f, 50.0f})), (std::vector<std::string>{"bottom"}));
  Tap({50.0f, 50.0f});
  EXPECT_EQ(log, (std::vector<std::string>{"bottom:down", "bottom:up", "bottom:click"}));
}

TEST_F(EventSystemTest, AHandlerThatIsDisabledIsPassedOverForItsAncestor) {
  GameObject& root = Root();
  GameObject& outer = Target("outer", &root.transform(), {0, 0});
  GameObject& inner = Target("inner", &outer.transform(), {0, 0});
  // Only the recorder is off; the inner image still takes the hit, and the search for a handler
  // goes on upwards from there.
  inner.GetComponent<Recorder>()->enabled(false);
  Tap({50.0f, 50.0f});
  EXPECT_EQ(log, (std::vector<std::string>{"outer:down", "outer:up", "outer:click"}));
}

TEST_F(EventSystemTest, AnObjectHiddenBetweenPressAndReleaseGetsNoClick) {
  GameObject& root = Root();
  GameObject& target = Target("target", &root.transform(), {0, 0});
  events().PointerDown({50.0f, 50.0f});
  // The press has to be processed before the object is hidden, or there would be no pressed object
  // to test.
  events().ProcessEvents();
  target.SetActive(false);
  events().PointerUp({50.0f, 50.0f});
  events().ProcessEvents();
  // The hidden object misses the up event as well as the click.
  EXPECT_EQ(log, (std::vector<std::string>{"target:down"}));
}

TEST_F(EventSystemTest, HitsFollowRotationAndScale) {
  GameObject& root = Root();
  // The bar is 300 × 20 around (360, 640). Turned by 90 degrees it covers x 350 to 370 and y 490
  // to 790, so a point 100 to the right misses and one 100 above hits.
  GameObject& bar = MakeUi("bar", &root.transform(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 20}});
  bar.AddComponent<Image>();
  bar.transform().localRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
  EXPECT_FALSE(events().Raycast({360.0f + 100.0f, 640.0f}));
  EXPECT_TRUE(events().Raycast({360.0f, 640.0f + 100.0f}));
  // A zero scale leaves no area, so even the pivot point is no hit.
  bar.transform().localScale({0.0f, 0.0f, 1.0f});
  EXPECT_FALSE(events().Raycast({360.0f, 640.0f}));
}

TEST_F(EventSystemTest, QueuedInputIsHandledAtTheInputStageOfTheNextFrame) {
  GameObject& root = Root();
  Target("target", &root.transform(), {0, 0});
  events().QueueTap({50.0f, 50.0f});
  EXPECT_TRUE(log.empty());
  world.app.RunFrame(1.0f / 60.0f);
  // The three entries are down, up and click.
  EXPECT_EQ(log.size(), 3u);
}

TEST_F(EventSystemTest, ExecuteDeliversToThatObjectOnly) {
  GameObject& root = Root();
  GameObject& parent = Target("parent", &root.transform(), {0, 0});
  GameObject& child = MakeBox("child", &parent.transform(), {0, 0}, {10, 10});
  PointerEventData data;
  // Direct execution does not climb to an ancestor: the child has no handler, so the call returns
  // false and the parent's log stays empty. To reach an ancestor, look it up with
  // FindPointerHandler first.
  EXPECT_FALSE(EventSystem::ExecutePointerDown(child, data));
  EXPECT_TRUE(EventSystem::ExecutePointerDown(parent, data));
  EXPECT_EQ(EventSystem::FindPointerHandler(child), &parent);
  EXPECT_EQ(log, (std::vector<std::string>{"parent:down"}));
}

TEST_F(EventSystemTest, AButtonRunsItsListenersWhileInteractable) {
  GameObject& root = Root();
  GameObject& node = MakeBox("button", &root.transform(), {0, 0}, {100, 100});
  node.AddComponent<Image>();
  Button& button = node.AddComponent<Button>();
  int clicks = 0;
  const int id = button.onClick().AddListener([&] { ++clicks; });
  Tap({50.0f, 50.0f});
  EXPECT_EQ(clicks, 1);
  button.interactable(false);
  Tap({50.0f, 50.0f});
  EXPECT_EQ(clicks, 1);
  // The button is made interactable again so that the last tap can only be silent because the
  // listener was removed.
  button.interactable(true);
  button.onClick().RemoveListener(id);
  Tap({50.0f, 50.0f});
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, AHandlerMayDestroyItsObjectDuringTheClick) {
  GameObject& root = Root();
  GameObject& node = MakeBox("button", &root.transform(), {0, 0}, {100, 100});
  node.AddComponent<Image>();
  Button& button = node.AddComponent<Button>();
  Ref<GameObject> handle(node);
  // The object goes away while its own button is still running the listener, so event processing
  // must not use the object or the button afterwards. The Ref turns empty once the object is
  // destroyed.
  button.onClick().AddListener([&] { handle->DestroyNow(); });
  Tap({50.0f, 50.0f});
  EXPECT_FALSE(handle);
}

}  // namespace
}  // namespace engine
