/*
 * Opens the airdrop gift in the lobby and follows its package to the balance. The panel fixes the
 * amount when it opens, a SHOW_KONGTOU_RETURN message reports the finished video, and the coins
 * follow after a short pause. The tests step through that pause in fractions of a second: a
 * repeated reward, a tap on close and a kill of the game must each still lead to exactly one
 * payment. Closing without a reward pays nothing.
 */
#include <string>

#include "BetweenFightsTest.h"
#include "game/shell/EventType.h"
#include "game/ui/panels/KongTouJiangLiPanel.h"

// The airdrop gift in the running game: opened from the lobby's gift, paid
// once 0.3 s after its video, nothing for closing it.
namespace ui_test {
namespace {

using game::KongTouJiangLiPanel;
using game::messenger::EventType;
using game::messenger::Messenger;

// Includes the card inside the panel, so the panel itself is looked up by its bare name.
const std::string kPanel = "KongTouJiangLiPanel/card/";

class KongTouJiangLiPanelTest : public BetweenFightsTest {
 protected:
  // Opens the gift the way its icon's tap does.
  KongTouJiangLiPanel& Open() {
    // The lobby call also opens the panel, on which the lookup in the next line depends.
    Screen().lobby().HideLiBao();
    return Widget<KongTouJiangLiPanel>("KongTouJiangLiPanel");
  }
  float SwingAngle() const {
    // Euler angles may be reported from 0 to 360, so a swing to the other side reads as a large
    // value; 350 becomes -10 here, while 10 stays 10.
    float z = Ui(kPanel + "sp")->transform().localEulerAngles().z;
    return z > 180.0f ? z - 360.0f : z;
  }
};

TEST_F(KongTouJiangLiPanelTest, AFinishedVideoPaysThePackageOnceAThirdOfASecondLater) {
  StoreReturningPlayer(6);
  engine::Prefs::SetInt("self_money", 40);
  Boot();
  // Read at level 6, before the level is changed below, and used as the expected amount
  // throughout.
  const int package = Progress().GetKongTouMoney();
  KongTouJiangLiPanel& panel = Open();
  EXPECT_EQ(panel.moneyNum(), package);
  EXPECT_EQ(TextAt(kPanel + "reward/money"), std::to_string(package));
  Progress().GameLevel(20);  // a change of level while open does not change the package
  EXPECT_EQ(panel.moneyNum(), package);

  Tap(kPanel + "btnGetJL");
  ASSERT_TRUE(Ads().Showing()) << "the airdrop video plays";
  Ads().Reward();
  Messenger::Broadcast(EventType::SHOW_KONGTOU_RETURN);  // the reward reported twice
  // 0.25 s lies just before the payment at 0.3 s, and the 0.1 s further down carries the clock
  // past it.
  Seconds(0.25f);
  EXPECT_EQ(Progress().SelfMoney(), 40) << "paid after the pause";
  Tap(kPanel + "btnClose");  // closing now changes nothing: the panel pays and goes
  Seconds(0.1f);
  EXPECT_EQ(Progress().SelfMoney(), 40 + package);
  EXPECT_EQ(Progress().TempMoney, 40) << "the coin counter counts up from the old amount";
  EXPECT_EQ(game::OwedCoins::Owed(), 0);
  Frame();
  EXPECT_EQ(Ui("KongTouJiangLiPanel"), nullptr);
  EXPECT_EQ(Messenger::ListenerCount(EventType::SHOW_KONGTOU_RETURN), 0);
  // Long enough for a second payment, started by the repeated reward, to show up.
  Seconds(1.0f);
  EXPECT_EQ(Progress().SelfMoney(), 40 + package) << "once";
}

TEST_F(KongTouJiangLiPanelTest, ClosingPaysNothingAndALateRewardFindsNoPanel) {
  StoreReturningPlayer(6);
  engine::Prefs::SetInt("self_money", 40);
  Boot();
  Open();
  Tap(kPanel + "btnGetJL");
  // Ends the video without a reward, so nothing has been earned when the panel is closed.
  Ads().Close();  // the video was closed early
  Tap(kPanel + "btnClose");
  Frame();
  EXPECT_EQ(Ui("KongTouJiangLiPanel"), nullptr);
  Messenger::Broadcast(EventType::SHOW_KONGTOU_RETURN);
  // Longer than the pause before a payment, so a wrongly started one would have arrived by now.
  Seconds(0.5f);
  EXPECT_EQ(Progress().SelfMoney(), 40);
}

TEST_F(KongTouJiangLiPanelTest, AGameKilledBetweenTheRewardAndThePaymentPaysThePackageAtTheNextLaunch) {
  StoreReturningPlayer(6);
  engine::Prefs::SetInt("self_money", 40);
  Boot();
  const int package = Open().moneyNum();
  Tap(kPanel + "btnGetJL");
  Ads().Reward();
  // Inside the 0.3 s pause: the reward is earned but not yet paid, so it has to be in the stored
  // preferences already to survive the relaunch.
  Seconds(0.1f);
  Relaunch(StoredPrefs());
  EXPECT_EQ(Progress().SelfMoney(), 40 + package);
  // Starts from the preferences after the payment, where no debt may be left.
  Relaunch(StoredPrefs());
  EXPECT_EQ(Progress().SelfMoney(), 40 + package) << "once";
}

TEST_F(KongTouJiangLiPanelTest, TheGiftIconOpensTheCrateWhichSwingsBackAndForth) {
  StoreReturningPlayer(6);
  Boot();
  // The waiting time comes from the game's attribute table as text; the extra 0.1 s makes sure the
  // gift has appeared before it is tapped.
  Seconds(std::stof(Progress().GetPlayerDefaultAttribute()->Airdrop_package_time) + 0.1f);
  Tap("mainuiPanel/libaoRoot/libao");
  ASSERT_NE(Ui("KongTouJiangLiPanel"), nullptr);
  // Both start at the rest position, so lowest turns negative only if the crate really passes
  // through it.
  float lowest = 0.0f, highest = 0.0f;
  for (int frame = 0; frame < 60; ++frame) {
    Frame();
    lowest = std::min(lowest, SwingAngle());
    highest = std::max(highest, SwingAngle());
  }
  // Frames sample the swing at intervals and may miss its exact peak, hence the tolerance of one
  // degree.
  EXPECT_NEAR(highest, KongTouJiangLiPanel::kSwingDegrees, 1.0f);
  EXPECT_LT(lowest, -10.0f) << "it swings through its rest to the other side";
  Tap(kPanel + "btnClose");
  Frame();
  EXPECT_EQ(Ui("KongTouJiangLiPanel"), nullptr);
}

// Takes the language as its parameter and keeps Open and the path prefix from the airdrop fixture.
class AirdropLanguageTest : public KongTouJiangLiPanelTest,
                            public testing::WithParamInterface<game::LanguageType> {};

TEST_P(AirdropLanguageTest, EnglishSwitchesTheTitleAndBothPicturesAndChineseKeepsThem) {
  {
    const game::LanguageType language = GetParam();
    StoreReturningPlayer(6);
    Boot(true, language);
    Open();
    // Each check below picks its expected value by this flag, so the Chinese run verifies that the
    // defaults stay in place.
    const bool english = language == game::LanguageType::en;
    EXPECT_EQ(TextAt(kPanel + "title"), english ? "Airdrop Supply" : "空投补给");
    EXPECT_TRUE(ShowsSprite(kPanel + "btnGetJL/imgFreeGet",
                            english ? "mainui_fmianfeilingqu_btn_en" : "mainui_fmianfeilingqu_btn"));
    EXPECT_TRUE(ShowsSprite(kPanel + "reward/moneyImg", english ? "mainui_jinbi_en" : "mainui_jinbi"));
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, AirdropLanguageTest,
                         testing::Values(game::LanguageType::ch, game::LanguageType::en),
                         [](const testing::TestParamInfo<game::LanguageType>& info) {
                           // Names the two runs by language in the test output, where an index
                           // would otherwise stand.
                           return std::string(info.param == game::LanguageType::en ? "English" : "Chinese");
                         });

}  // namespace
}  // namespace ui_test
