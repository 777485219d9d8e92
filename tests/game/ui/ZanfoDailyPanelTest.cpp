/*
 * Opens the daily page through the UI loader, reads it back by node path and taps its button,
 * while recorders collect the analytics events and the SHOW_MAINUI messages. Opening sends two
 * events and stores a preference; the tap sends the third event, the message, and removes the
 * page. The last test compares the page's texts and sprites in both languages.
 */
#include "game/ui/panels/ZanfoDailyPanel.h"

#include <string>
#include <vector>

#include "engine/io/Prefs.h"
#include "engine/ui/Text.h"
#include "game/data/ConfigUtil.h"
#include "game/shell/EventType.h"
#include "tests/game/ui/PanelTestSupport.h"

namespace game {
namespace {

class ZanfoDailyPanelTest : public panel_test::PanelTest {
 protected:
  // The watch is set before the page loads, so a message sent during loading would be recorded
  // too.
  void Open() {
    bus.Watch(messenger::EventType::SHOW_MAINUI);
    intro = engine::RefTo(util::Util::LoadUi("ZanfoDailyPanel"));
    ASSERT_TRUE(intro);
  }
  std::string TextOf(const std::string& name) { return Node("ZanfoDailyPanel/" + name).GetComponent<engine::Text>()->text(); }
  std::string SpriteOf(const std::string& path) {
    const auto& sprite = Node("ZanfoDailyPanel/" + path).GetComponent<engine::Image>()->sprite();
    return sprite ? sprite->name() : "<none>";
  }
  std::string English(const std::string& id) {
    return util::ConfigUtil::GetLanguageConfigById(progress().CurrLanguageConfigs(), id)->english;
  }

  sdk_test::BusRecorder bus;
  engine::Ref<engine::GameObject> intro;
};

TEST_F(ZanfoDailyPanelTest, OpensWithItsAnalyticsAndLeavesForTheMainScreenOnTheButton) {
  Open();
  EXPECT_EQ(analytics->events, (std::vector<std::string>{"Guide_1", "Guide_2"}));
  EXPECT_EQ(engine::Prefs::GetInt("show_daily"), 1);
  Frame();
  EXPECT_TRUE(bus.seen.empty()) << "the main screen waits for the button";

  Tap("ZanfoDailyPanel/letMe");
  EXPECT_EQ(analytics->events, (std::vector<std::string>{"Guide_1", "Guide_2", "Guide_3"}));
  EXPECT_EQ(bus.seen, std::vector<std::string>{messenger::EventType::SHOW_MAINUI});
  EXPECT_FALSE(intro);
}

TEST_F(ZanfoDailyPanelTest, TwoTapsInOneFrameShowTheMainScreenOnce) {
  Open();
  // Both taps are queued before the single frame, so they're handled together. The count of 3 is
  // the two opening events plus one from the button.
  const glm::vec2 button = RectOf(Node("ZanfoDailyPanel/letMe")).WorldRect().Center();
  engine::EventSystem::Current().QueueTap(button);
  engine::EventSystem::Current().QueueTap(button);
  Frame();
  EXPECT_EQ(bus.seen.size(), 1u);
  EXPECT_EQ(analytics->events.size(), 3u);
}

TEST_F(ZanfoDailyPanelTest, ChineseKeepsTheAuthoredPageEnglishReplacesIt) {
  Open();
  EXPECT_EQ(TextOf("title"), "擂台告急！");
  EXPECT_FALSE(TextOf("msg").empty());
  EXPECT_EQ(SpriteOf("letMe/letMeImg"), "ui/atlas/icon/mainui_rangwolai_btn");
  EXPECT_EQ(SpriteOf("paper"), "ui/atlas/icon/mainui_baozhi");
  // TextOf and SpriteOf look nodes up under the panel's name, which both pages share, so the
  // Chinese page has to be gone before the English one opens.
  engine::Destroy(*intro);
  Frame();

  progress().CurrLanguageType(LanguageType::en);
  Open();
  // No frame runs after Open, so the English texts and sprites must be in place once loading
  // returns.
  EXPECT_EQ(TextOf("title"), English("14"));
  EXPECT_EQ(TextOf("msg"), English("15"));
  EXPECT_EQ(TextOf("findPeople"), English("16"));
  EXPECT_EQ(SpriteOf("letMe/letMeImg"), "ui/atlas/icon/mainui_rangwolai_btn_en");
  EXPECT_EQ(SpriteOf("paper"), "ui/atlas/icon/mainui_baozhi_en");
}

}  // namespace
}  // namespace game
