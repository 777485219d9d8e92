/*
 * Drives the panel that resets the player's progress and sets the money, by tapping its buttons
 * and typing into its field. The fixture loads the default attributes and opens the panel before
 * each test, and the tests then read the result from the progress object, the message bus or the
 * log.
 */
#include "game/ui/panels/CdkPanel.h"

#include <string>
#include <vector>

#include "engine/ui/InputField.h"
#include "game/shell/EventType.h"
#include "tests/game/ui/PanelTestSupport.h"

namespace game {
namespace {

class CdkPanelTest : public panel_test::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    // A skip in the base set-up only returns from that function, so without this check the lines
    // below would run without a prepared game.
    if (IsSkipped()) return;
    progress().GetPlayerDefaultAttribute(sdk_test::Tuning());
    cdk = engine::RefTo(util::Util::LoadUi("GameCdkPanel"));
    ASSERT_TRUE(cdk);
  }

  // Turns false when the panel is destroyed, which is how the tests tell an open panel from a
  // closed one.
  engine::Ref<engine::GameObject> cdk;
};

TEST_F(CdkPanelTest, ResetSetsBothAttributesToOneAndMoneyToZeroAndKeepsTheLevel) {
  progress().GameLevel(7);
  progress().SelfTiLiLevel(5);
  progress().SelfPowerLevel(4);
  progress().SelfMoney(999);
  sdk_test::BusRecorder bus;
  // Recording starts after the setters above, so only what the tap sends is seen: a single refresh
  // for the whole reset.
  bus.WatchHp(messenger::EventType::REFRESH_MAINUI_SELFPLAYER_HP);

  Tap("GameCdkPanel/clearMsg");
  EXPECT_EQ(progress().SelfTiLiLevel(), 1);
  EXPECT_EQ(progress().SelfPowerLevel(), 1);
  EXPECT_EQ(progress().SelfMoney(), 0);
  EXPECT_EQ(progress().GameLevel(), 7);
  EXPECT_EQ(bus.seen, std::vector<std::string>{messenger::EventType::REFRESH_MAINUI_SELFPLAYER_HP + "(false)"});
  EXPECT_TRUE(cdk) << "stays open until closed";
}

TEST_F(CdkPanelTest, TypedAmountSetsTheMoneyOnlyWhenItIsAWholeNonNegativeNumber) {
  // Rows that expect 100 are refusals that leave the starting amount alone. A plus sign and
  // surrounding spaces are accepted, while 99999999999 is refused because it does not fit a 32-bit
  // int.
  const struct {
    const char* typed;
    int money;
  } rows[] = {
      {"500", 500}, {"0", 0},     {"+42", 42},  {" 7 ", 7},      {"abc", 100}, {"-5", 100},
      {"", 100},    {"12abc", 100}, {"4.5", 100}, {"99999999999", 100}, {"-", 100}, {"+-3", 100},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string("typed '") + row.typed + "'");
    // Put back for each row, so an amount accepted earlier cannot pass for this row's result.
    progress().SelfMoney(100);
    // Empties the field, which would otherwise still hold the previous row's text.
    Node("GameCdkPanel/inputTxt").GetComponent<engine::InputField>()->text("");
    Type("GameCdkPanel/inputTxt", row.typed);
    Tap("GameCdkPanel/setMoney");
    EXPECT_EQ(progress().SelfMoney(), row.money);
  }
}

TEST_F(CdkPanelTest, SettingMoneyLogsAndLetsTheCoinCounterCountFromTheOldAmount) {
  progress().SelfMoney(120);
  Type("GameCdkPanel/inputTxt", "500");
  Tap("GameCdkPanel/setMoney");
  EXPECT_TRUE(log.Contains("OnSetMoney.txt=500"));
  EXPECT_TRUE(log.Contains("OnSetGameLv.money=500"));
  EXPECT_TRUE(log.Contains("OnSetGameLv.SelfMoney=500"));
  // The old amount stays here after the money is already 500, which gives the counter its starting
  // point.
  EXPECT_EQ(progress().TempMoney, 120);
}

TEST_F(CdkPanelTest, CloseDestroysThePanel) {
  Tap("GameCdkPanel/closeBtn");
  EXPECT_FALSE(cdk);
}

}  // namespace
}  // namespace game
