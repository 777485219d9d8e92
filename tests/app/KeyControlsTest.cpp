// What Space, Enter and Escape do in the window, on a small UI tree like the
// main screen's: the key hook is called directly, no SDL event loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/KeyControls.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace app {
namespace {

using engine::test::MakeBox;
using engine::test::MakeUi;

class KeyControlsTest : public ::testing::Test {
 protected:
  KeyControlsTest() {
    engine::GameObject& canvas = MakeBox("Canvas", nullptr, {0, 0}, {720, 1280});
    canvas.AddComponent<engine::Canvas>();
    panelRoot = &MakeUi("panelRoot", &canvas.transform(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    mainui = &MakeUi("mainuiPanel", &panelRoot->transform(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    toBattle = &Pressable("toBattleTouch", mainui, {260, 200}, {200, 100});
    power = &MakeUi("power", &mainui->transform(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    powerTouch = &Pressable("powerTouch", power, {0, 300}, {720, 500});
  }
  engine::GameObject& Pressable(const std::string& name, engine::GameObject* parent, glm::vec2 lowerLeft,
                                glm::vec2 size) {
    engine::GameObject& node = MakeBox(name, &parent->transform(), lowerLeft, size);
    node.AddComponent<engine::Image>();
    node.AddComponent<engine::test::Recorder>(&log);
    return node;
  }
  // Presses a key and runs the input stage, as the next frame would.
  bool Press(engine::AppKey key) {
    const bool used = HandleGameKey(key, world.app);
    engine::EventSystem::Current().ProcessEvents();
    return used;
  }

  engine::test::UiWorld world;
  std::vector<std::string> log;
  engine::GameObject* panelRoot = nullptr;
  engine::GameObject* mainui = nullptr;
  engine::GameObject* toBattle = nullptr;
  engine::GameObject* power = nullptr;
  engine::GameObject* powerTouch = nullptr;
};

TEST_F(KeyControlsTest, SpaceAndEnterPressTheFirstShownTarget) {
  const struct {
    const char* name;
    bool toBattleActive;
    bool powerActive;  // the gauge's parent node
    std::vector<std::string> log;
  } cases[] = {
      {"main screen", true, false, {"toBattleTouch:down", "toBattleTouch:up", "toBattleTouch:click"}},
      {"both shown: the start button first", true, true,
       {"toBattleTouch:down", "toBattleTouch:up", "toBattleTouch:click"}},
      {"in a fight", false, true, {"powerTouch:down", "powerTouch:up", "powerTouch:click"}},
  };
  for (const auto& c : cases) {
    toBattle->SetActive(c.toBattleActive);
    power->SetActive(c.powerActive);
    for (engine::AppKey key : {engine::AppKey::Space, engine::AppKey::Return}) {
      log.clear();
      EXPECT_TRUE(Press(key)) << c.name;
      EXPECT_EQ(log, c.log) << c.name;
    }
  }
}

TEST_F(KeyControlsTest, TheTapLandsOnTheCentreOfTheNode) {
  ASSERT_TRUE(Press(engine::AppKey::Space));
  const auto& data = toBattle->GetComponent<engine::test::Recorder>()->last;
  EXPECT_EQ(data.position, glm::vec2(360, 250));
  EXPECT_EQ(data.pressPosition, glm::vec2(360, 250));
}

TEST_F(KeyControlsTest, WithNothingShownTheKeyIsLeftAlone) {
  toBattle->SetActive(false);
  powerTouch->SetActive(false);
  EXPECT_FALSE(Press(engine::AppKey::Space));
  mainui->SetActive(false);  // the targets themselves are active, their panel is not
  powerTouch->SetActive(true);
  toBattle->SetActive(true);
  EXPECT_FALSE(Press(engine::AppKey::Return));
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(engine::EventSystem::Current().hasQueuedEvents());
  EXPECT_FALSE(world.app.quitRequested());
}

TEST_F(KeyControlsTest, AnOverlayAboveTheTargetGetsTheTapAsFromAFinger) {
  // The tutorial's mask lies over the whole screen, above the main screen.
  engine::GameObject& guide = Pressable("GuidePanel", panelRoot, {0, 0}, {720, 1280});
  ASSERT_TRUE(Press(engine::AppKey::Space));
  EXPECT_EQ(log, (std::vector<std::string>{"GuidePanel:down", "GuidePanel:up", "GuidePanel:click"}));
  // Through a hole in the mask the button gets it, as a finger would.
  guide.GetComponent<engine::Image>()->raycastTarget(false);
  log.clear();
  ASSERT_TRUE(Press(engine::AppKey::Return));
  EXPECT_EQ(log, (std::vector<std::string>{"toBattleTouch:down", "toBattleTouch:up", "toBattleTouch:click"}));
}

TEST_F(KeyControlsTest, EscapeQuits) {
  EXPECT_TRUE(Press(engine::AppKey::Escape));
  EXPECT_TRUE(world.app.quitRequested());
  EXPECT_EQ(world.app.exitCode(), 0);
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace app
