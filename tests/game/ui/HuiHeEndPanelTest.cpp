/*
 * Plays whole fights in a booted game and checks what the result panel shows, stores, pays and
 * reports. A test first stores preferences, then boots, finishes a fight and only then reads the
 * panel, by widget path or through its own methods. The win is recorded and its coins are entered
 * as owed when the panel opens; collecting moves them into the balance and clears the debt.
 * Several tests cut into that interval with a video payout, a repeated call or a relaunch, and
 * expect a single payment. FirstWinTest does the common steps in its SetUp, while the other tests
 * spell them out.
 */
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "BetweenFightsTest.h"
#include "game/data/GameHistory.h"
#include "game/shell/EventType.h"
#include "game/ui/panels/HuiHeEndPanel.h"
#include "tests/support/JournalPrefs.h"

// The result panel in the running game: fights won and lost to their end,
// the tracks and the history, the coins collected plain or doubled, and the
// way back to the lobby of the next level.
namespace ui_test {
namespace {

using game::GameStatus;
using game::OwedCoins;
using game::messenger::EventType;
using game::messenger::Messenger;
using Strings = std::vector<std::string>;

// Prefix for children of the panel; because it ends in a slash, the panel itself is looked up by
// its bare name.
const std::string kPanel = "HuiHeEndPanel/";

class HuiHeEndPanelTest : public BetweenFightsTest {
 protected:
  game::HuiHeEndPanel& Panel() const { return Widget<game::HuiHeEndPanel>("HuiHeEndPanel"); }
  // The index stands in both path parts: WinSlot(3, "winFaces") gives
  // HuiHeEndPanel/winSlider/winHeads3/winFaces3, and an empty part gives the slot itself,
  // HuiHeEndPanel/winSlider/winHeads3.
  std::string WinSlot(int j, const std::string& part) const {
    return kPanel + "winSlider/winHeads" + std::to_string(j) + (part.empty() ? "" : "/" + part + std::to_string(j));
  }
  std::string LossSlot(int j, const std::string& part) const {
    return kPanel + "loseSlider/heads" + std::to_string(j) + (part.empty() ? "" : "/" + part + std::to_string(j));
  }
  // Collects through the "no thanks" link once it shows, and runs until the
  // lobby of the next level is back with its new opponent.
  void CollectPlain() {
    // The link appears after three seconds, so four leave a margin. A fatal failure here ends only
    // this helper, not the calling test.
    ASSERT_TRUE(RunUntil([this] { return Shown(kPanel + "noThanks"); }, 4.0f));
    Tap(kPanel + "noThanks");
    // The wait ends when the panel is gone. A test that needs the next opponent or the finished
    // coin count has to run on for a while itself.
    ASSERT_TRUE(RunUntil([this] { return Ui("HuiHeEndPanel") == nullptr; }, 1.0f));
  }
  // Parses the stored text with the game's own reader and keeps only the levels, in stored order,
  // oldest first.
  std::vector<std::string> History() const {
    std::vector<std::string> levels;
    for (const auto& entry : game::config::GameHistory::ListFromText(Progress().GetHistory())) levels.push_back(entry.lv);
    return levels;
  }
};

// A player with 30 coins has just won the fight of level 1.
class FirstWinTest : public HuiHeEndPanelTest {
 protected:
  // The preferences go in before Boot so that the game starts from them. The opponent's pictures
  // and the reward are read before WinFight, because the win already moves the level on to 2;
  // currGetMoney has to wait until the fight has opened the panel.
  void SetUp() override {
    HuiHeEndPanelTest::SetUp();
    StoreWinner(1);
    engine::Prefs::SetInt("self_money", 30);
    Boot();
    medium = Referee().CurrEnemy().head_medium;
    gray = Referee().CurrEnemy().head_gray;
    levelOneReward = Progress().GetWinRewardMoney();
    WinFight();
    reward = Panel().currGetMoney();
  }
  // Picture names of the beaten opponent: medium is expected on the track, gray in the stored
  // history.
  std::string medium;
  std::string gray;
  // What Progress promised before the fight, kept apart from the amount the panel reports
  // afterwards.
  int levelOneReward = 0;
  int reward = 0;
};

TEST_F(FirstWinTest, ShowsTheLevelsRewardAndTheWinTrack) {
  EXPECT_TRUE(Panel().won());
  // The level has already advanced when this runs, so equality shows that the panel pays for the
  // level won and not for the next one.
  EXPECT_EQ(reward, levelOneReward);
  EXPECT_EQ(TextAt(kPanel + "earnings/money"), std::to_string(reward));
  EXPECT_TRUE(Shown(kPanel + "winSlider"));
  EXPECT_FALSE(Shown(kPanel + "loseSlider"));
  // Marks ending in 0 belong to a win and those ending in 1 to a loss; both sets exist in the
  // panel and only one may be visible.
  for (const char* mark : {"winImgs0", "huangGuans0", "txtImg0"}) EXPECT_TRUE(Shown(kPanel + mark)) << mark;
  for (const char* mark : {"winImgs1", "huangGuans1", "txtImg1"}) EXPECT_FALSE(Shown(kPanel + mark)) << mark;
  // The win track numbers its slots -2 to 3 and shows only 1 and the two ahead.
  for (int j = 0; j < 6; ++j) {
    SCOPED_TRACE(j);
    // Hidden slots carry their number too: slot 2 reads 0 and stays hidden, slot 3 reads 1 and is
    // the first one shown.
    EXPECT_EQ(TextAt(WinSlot(j, "winLvs")), std::to_string(j - 2));
    EXPECT_EQ(Shown(WinSlot(j, "")), j >= 3);
  }
  // Slot 3 is the fight just won; slots 4 and 5 are levels still ahead, so their opponents stay
  // unknown.
  EXPECT_TRUE(ShowsSprite(WinSlot(3, "winFaces"), medium));
  EXPECT_TRUE(ShowsSprite(WinSlot(4, "winFaces"), "head_unknown_gray"));
  EXPECT_TRUE(ShowsSprite(WinSlot(5, "winFaces"), "head_unknown_gray"));
  // Level 1 has no boss, so the placeholder is shown in place of the big portrait; the boss test
  // expects the reverse.
  EXPECT_TRUE(Shown(kPanel + "bigFaceNotShow"));
  EXPECT_FALSE(Shown(kPanel + "bigFaceShow"));
  EXPECT_EQ(TextAt(kPanel + "bossName"), "第1关 " + Referee().CurrEnemy().ch_name);
}

TEST_F(FirstWinTest, IsRecordedWhenThePanelOpensBeforeAnythingIsCollected) {
  // The whole text is compared, so the key order, the missing spaces and the level stored as a
  // string all count.
  EXPECT_EQ(Progress().GetHistory(), R"([{"head_gray":")" + gray + R"(","lv":"1"}])");
  // The value in memory and the stored one must agree already, since the game may be killed while
  // the panel is open.
  EXPECT_EQ(engine::Prefs::GetString("game_history"), Progress().GetHistory());
  EXPECT_EQ(Progress().GameLevel(), 2);
  EXPECT_EQ(engine::Prefs::GetInt("game_level"), 2);
  // The reward is only owed at this point: the balance stays at 30 until the player collects.
  EXPECT_EQ(OwedCoins::Owed(), reward);
  EXPECT_EQ(Progress().SelfMoney(), 30);
  EXPECT_EQ(EventsSince(eventsAtStrike), (Strings{"Guide_7", "pass_user_lv1", "Ad_Inter_LvWin_Show"}));
  EXPECT_EQ(Referee().gameStatus(), GameStatus::end);
}

TEST_F(FirstWinTest, TheTrackSlidesOnAndTheWayOutShowsOnlyAfterThreeSeconds) {
  // 2.9 s and then 0.2 s more bracket the three-second mark. By the first check the track must
  // already rest at its end position.
  Seconds(2.9f);
  EXPECT_FALSE(Shown(kPanel + "noThanks"));
  EXPECT_FLOAT_EQ(Ui(kPanel + "winSlider")->transform().localPosition().x, -150.0f);
  Seconds(0.2f);
  EXPECT_TRUE(Shown(kPanel + "noThanks"));
}

TEST_F(FirstWinTest, CollectingPaysTheCoinsOnceAndLeadsToTheLobbyOfLevelTwo) {
  // Counted beforehand, so that the later comparison sees only an opponent loaded after
  // collecting.
  const int opponentsLoaded = log.Count("enemyModel=");
  CollectPlain();

  EXPECT_EQ(Progress().SelfMoney(), 30 + reward);
  EXPECT_EQ(OwedCoins::Owed(), 0);
  EXPECT_EQ(Referee().gameStatus(), GameStatus::ready);
  // The plain way out brings up an interstitial, which the test closes before it watches the
  // lobby.
  EXPECT_EQ(Ads().ShowingKind(), "interstitial");
  EXPECT_EQ(EventsSince(eventsAtStrike).back(), "Ad_Inter_LvWin_Show") << "sent once only: the plain way out";
  EXPECT_EQ(EventsSince(eventsAtStrike).size(), 3u);
  Ads().Close();
  // The lobby of level 2 counts the coins up from the old amount.
  EXPECT_EQ(Progress().TempMoney, 30);
  EXPECT_NE(TextAt("mainuiPanel/moneyGroup/moneyNum"), game::util::Util::GetMoneyShow(30 + reward)) << "still counting";
  // By now the counter must have reached the new balance and the next opponent must have been
  // loaded.
  Seconds(0.35f);
  EXPECT_GT(log.Count("enemyModel="), opponentsLoaded) << "the next opponent is drawn";
  EXPECT_EQ(TextAt("mainuiPanel/moneyGroup/moneyNum"), game::util::Util::GetMoneyShow(30 + reward));
  EXPECT_EQ(TextAt("mainuiPanel/levelGroup/gameLevel"), "2");
  EXPECT_TRUE(Shown(kStart));
}

TEST_F(HuiHeEndPanelTest, AWinAtTwelveShowsTheLastThreeWinsAndDropsTheOldest) {
  StoreWinner(12);
  // Three earlier wins, so the win at 12 makes a fourth and forces the oldest out.
  engine::Prefs::SetString("game_history",
                           R"([{"head_gray":"head_nan02_gray","lv":"9"},{"head_gray":"head_rock_gray","lv":"10"},)"
                           R"({"head_gray":"head_nv01_gray","lv":"11"}])");
  Boot();
  const std::string gray = Referee().CurrEnemy().head_gray;
  WinFight();

  const Strings pictures = {"head_nan02_gray", "head_rock_gray", "head_nv01_gray"};
  for (int j = 0; j < 6; ++j) {
    SCOPED_TRACE(j);
    EXPECT_TRUE(Shown(WinSlot(j, "")));
    // The level just won sits in slot 3, so slot j reads 12 - 3 + j: 9 in slot 0, 12 in slot 3 and
    // 14 in slot 5.
    EXPECT_EQ(TextAt(WinSlot(j, "winLvs")), std::to_string(9 + j));
    if (j < 3) {
      EXPECT_TRUE(ShowsSprite(WinSlot(j, "winFaces"), pictures[static_cast<std::size_t>(j)]));
    }
  }
  // The track above still pictures level 9, while the stored list has already dropped it and taken
  // in 12.
  EXPECT_EQ(History(), (Strings{"10", "11", "12"}));
  EXPECT_NE(Progress().GetHistory().find(gray), std::string::npos);
  EXPECT_EQ(EventsSince(eventsAtStrike), (Strings{"pass_user_lv12", "Ad_Inter_LvWin_Show"})) << "no guide event past 10";
  EXPECT_EQ(Progress().GameLevel(), 13);
}

// What one language is expected to show after the first boss: the boss line, the text of the plain
// way out and the headline picture.
struct BossCase {
  game::LanguageType language;
  std::string name;
  std::string noThanks;
  std::string headline;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the boss line for a
// failing case in place of the raw bytes.
void PrintTo(const BossCase& c, std::ostream* os) { *os << c.name; }

class BossWinTest : public HuiHeEndPanelTest, public testing::WithParamInterface<BossCase> {};

TEST_P(BossWinTest, AWinAtABossLevelShowsTheBossAndMovesPastIt) {
  {
    const BossCase& c = GetParam();
    StoreWinner(10);
    Boot(true, c.language);
    // Stops here if another opponent was loaded, since the checks below would then fail for a
    // misleading reason.
    ASSERT_EQ(Referee().EnemyModelName(), "player_man") << "the first boss guards level 10";
    WinFight();

    EXPECT_TRUE(Shown(kPanel + "bigFaceShow"));
    EXPECT_FALSE(Shown(kPanel + "bigFaceNotShow"));
    EXPECT_TRUE(ShowsSprite(kPanel + "bigFaceShow", "head_man_big"));
    EXPECT_TRUE(ShowsSprite(WinSlot(3, "winFaces"), "head_man_medium"));
    EXPECT_EQ(TextAt(kPanel + "bossName"), c.name);
    EXPECT_TRUE(ShowsSprite(kPanel + "txtImg0", c.headline));
    EXPECT_EQ(TextAt(kPanel + "noThanks"), c.noThanks);
    // Beating the boss moves the index on along with the level, both in memory and in the
    // preferences.
    EXPECT_EQ(Progress().CurrBossIdx(), 2);
    EXPECT_EQ(engine::Prefs::GetInt("curr_boss_idx"), 2);
    EXPECT_EQ(Progress().GameLevel(), 11);
    // Only the new entry is searched for, so the test doesn't depend on what else the history
    // holds.
    EXPECT_NE(Progress().GetHistory().find(R"("head_gray":"head_man_gray","lv":"10")"), std::string::npos);
    EXPECT_EQ(EventsSince(eventsAtStrike), (Strings{"Guide_27", "pass_user_lv10", "Ad_Inter_LvWin_Show"}));
    if (c.language == game::LanguageType::en) {
      EXPECT_TRUE(ShowsSprite(kPanel + "btnDoubleGet/imgDoubleGet", "mainui_shuangbeishouyi_btn_en"));
      EXPECT_TRUE(ShowsSprite(kPanel + "earnings/myMoneyIcon", "mainui_jinbi_en"));
      EXPECT_EQ(TextAt(kPanel + "earnings/shouyiTxt"), "Earnings");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Languages, BossWinTest,
    testing::Values(BossCase{game::LanguageType::ch, "第10关 胖墩大王", "不用了，直接领取", "mainui_niyingle"},
                    BossCase{game::LanguageType::en, "Level 10 FatMan", "No thanks, just collect", "mainui_niyingle_en"}),
    [](const testing::TestParamInfo<BossCase>& info) {
      // The returned word becomes part of the test's name, which may hold only letters, digits and
      // underscores; the texts of the case would not qualify.
      return std::string(info.param.language == game::LanguageType::en ? "English" : "Chinese");
    });

TEST_F(HuiHeEndPanelTest, TheDoublingVideoBeforeThreeSecondsLeavesOnlyTheDoubleCollect) {
  StoreWinner(4);
  engine::Prefs::SetInt("self_money", 0);
  Boot();
  WinFight();
  const int reward = Panel().currGetMoney();
  // Early enough that the plain link has not appeared yet.
  Seconds(1.0f);
  Tap(kPanel + "btnDoubleGet");
  ASSERT_TRUE(Ads().Showing()) << "the doubling video plays";
  Ads().Reward();
  Frame();
  EXPECT_FALSE(Shown(kPanel + "btnDoubleGet"));
  EXPECT_TRUE(Shown(kPanel + "btnGetReward"));
  EXPECT_EQ(TextAt(kPanel + "earnings/money"), std::to_string(2 * reward));
  // Five seconds in all, well past the moment at which the link would otherwise show.
  Seconds(4.0f);
  EXPECT_FALSE(Shown(kPanel + "noThanks")) << "never shown once the video paid out";
  EXPECT_EQ(Progress().SelfMoney(), 0) << "nothing paid before collecting";

  Tap(kPanel + "btnGetReward");
  Frame();
  EXPECT_EQ(Ui("HuiHeEndPanel"), nullptr);
  // The doubled amount replaces the plain one: starting from 0, the balance is twice the reward,
  // not three times.
  EXPECT_EQ(Progress().SelfMoney(), 2 * reward);
  EXPECT_EQ(OwedCoins::Owed(), 0);
  EXPECT_EQ(EventsSince(eventsAtStrike), (Strings{"Guide_15", "pass_user_lv4", "Ad_Inter_LvWin_Show", "Ad_Inter_LvWin_Show"}))
      << "the doubled win is reported once more when collected";
}

TEST_F(HuiHeEndPanelTest, WithNoVideoTheDoublingOfferShowsTheNoticeAndThePlainWayOutStillComes) {
  StoreWinner(4);
  Boot(false);
  WinFight();
  Tap(kPanel + "btnDoubleGet");
  EXPECT_TRUE(Ui("NoGuangGaoPanel")) << "the no-video notice";
  EXPECT_TRUE(Shown(kPanel + "btnDoubleGet"));
  EXPECT_FALSE(Shown(kPanel + "btnGetReward"));
  const int reward = Panel().currGetMoney();
  // This test sets no balance of its own, so the amount before collecting is read and compared
  // against.
  const int money = Progress().SelfMoney();
  CollectPlain();
  EXPECT_EQ(Progress().SelfMoney(), money + reward);
}

TEST_F(HuiHeEndPanelTest, ARewardThatArrivesTwiceOrLateAndASecondCollectPayOnce) {
  StoreWinner(4);
  engine::Prefs::SetInt("self_money", 0);
  Boot();
  WinFight();
  const int reward = Panel().currGetMoney();
  // Sent directly, without a video, to deliver the payout twice; the amount must stay at twice the
  // reward and not grow to four times.
  Messenger::Broadcast(EventType::GAME_OVER_DOUBLE_MONEY);
  Messenger::Broadcast(EventType::GAME_OVER_DOUBLE_MONEY);
  EXPECT_EQ(TextAt(kPanel + "earnings/money"), std::to_string(2 * reward));
  Panel().OnGetReward();
  Panel().OnGetReward();  // a second tap in the same frame
  // The plain way out, taken after the doubled collect and before the panel is gone, must add
  // nothing.
  Panel().OnBackToGame();
  EXPECT_EQ(Progress().SelfMoney(), 2 * reward);
  Frame();
  ASSERT_EQ(Ui("HuiHeEndPanel"), nullptr);
  // The panel has to unsubscribe when it goes; a listener left behind would be called for a panel
  // that no longer exists.
  EXPECT_EQ(Messenger::ListenerCount(EventType::GAME_OVER_DOUBLE_MONEY), 0);
  Messenger::Broadcast(EventType::GAME_OVER_DOUBLE_MONEY);  // the payout of a panel that is gone
  Frame();
  EXPECT_EQ(Progress().SelfMoney(), 2 * reward);
}

TEST_F(HuiHeEndPanelTest, AGameKilledWithThePanelOpenPaysThePlainAmountOnceAtTheNextLaunch) {
  StoreWinner(6);
  engine::Prefs::SetInt("self_money", 25);
  Boot();
  WinFight();
  const int reward = Panel().currGetMoney();
  // Killed during the doubling video: the video's payout never arrives.
  Tap(kPanel + "btnDoubleGet");
  // Taken while the video is still open, so the snapshot holds the recorded win and the owed coins
  // but no payment.
  const auto killed = StoredPrefs();

  Relaunch(killed);
  EXPECT_EQ(Progress().SelfMoney(), 25 + reward);
  EXPECT_EQ(Progress().GameLevel(), 7) << "the win was recorded when the panel opened";
  EXPECT_EQ(log.Count(std::to_string(reward) + " coins earned and unpaid; paid now"), 1);
  EXPECT_EQ(OwedCoins::Owed(), 0);

  // This launch starts from the preferences as they stand after the payment; a debt still stored
  // there would be paid again.
  Relaunch(StoredPrefs());
  EXPECT_EQ(Progress().SelfMoney(), 25 + reward) << "paid once only";
}

TEST_F(HuiHeEndPanelTest, TheWinsRecordAndTheCoinsItOwesAreStoredAsOneTransaction) {
  std::vector<std::string> journal;
  engine::Prefs::SetBackend(std::make_unique<tapbrawl_test::JournalPrefs>(journal));
  // A boss level, so that the win also writes curr_boss_idx and all five keys are due in the
  // transaction.
  StoreWinner(10);
  Boot();
  WinFight();
  const auto transactions = tapbrawl_test::Transactions(journal);
  ASSERT_EQ(transactions.size(), 1u) << "one transaction so far: the panel's opening";
  const auto& opening = transactions.front();
  for (const char* key : {"set game_history", "set curr_boss_idx", "set game_level", "set enemy_power_value",
                          "set owed_coins"}) {
    // Kept in one transaction, a kill can't leave the level advanced without the coins owed for
    // it. Order and further keys are left open here.
    EXPECT_NE(std::find(opening.begin(), opening.end(), key), opening.end()) << key;
  }

  CollectPlain();
  const auto later = tapbrawl_test::Transactions(journal);
  ASSERT_EQ(later.size(), 2u);
  // Clearing the debt separately could pay twice or not at all after a kill in between, so exactly
  // these two writes are expected, in this order.
  EXPECT_EQ(later.back(), (Strings{"set self_money", "set owed_coins"})) << "paid and cleared together";
}

TEST_F(HuiHeEndPanelTest, AHistoryThatIsNotJsonReadsAsNoneWithOneWarningAndIsReplacedAtTheWin) {
  StoreWinner(5);
  engine::Prefs::SetString("game_history", "{broken");
  Boot();
  WinFight();
  EXPECT_EQ(log.Count("read as no history"), 1);
  // Slots 0 to 2 stand for levels 2 to 4; without a readable history their opponents are shown as
  // unknown.
  for (int j = 0; j < 3; ++j) EXPECT_TRUE(ShowsSprite(WinSlot(j, "winFaces"), "head_unknown_gray")) << j;
  EXPECT_EQ(History(), (Strings{"5"}));
}

TEST_F(HuiHeEndPanelTest, AFirstLaunchPlaysThroughTheGuidedFightAndTheResultToTheUpgradeStep) {
  // Nothing is stored beforehand, which is what makes this a first launch.
  Boot();
  Tap("ZanfoDailyPanel/letMe");
  // Every guided turn is one tap on the guide; the fight ends in the result panel.
  for (int step = 0; step < 20 && !Ui("HuiHeEndPanel"); ++step) {
    // The cap of 20 steps and the time limits keep a stuck guide from hanging the test; it then
    // fails at the assertion after the loop.
    RunUntil([this] { return Ui("PlayerGuidePanel") || Ui("HuiHeEndPanel"); }, 30.0f);
    if (Ui("HuiHeEndPanel")) break;
    // A guide step offers one of two tap targets, so the one on view decides.
    Tap(Shown("PlayerGuidePanel/djpmTarget") ? "PlayerGuidePanel/djpmTarget" : "PlayerGuidePanel/target");
    // Waits for the tapped step to go, or the next round would find the same guide still open and
    // tap it again.
    RunUntil([this] { return !Ui("PlayerGuidePanel"); }, 1.0f);
  }
  ASSERT_NE(Ui("HuiHeEndPanel"), nullptr) << "the guided fight is won";
  EXPECT_EQ(Progress().GameLevel(), 2);
  CollectPlain();
  Ads().Close();
  ASSERT_TRUE(RunUntil([this] { return Ui("PlayerGuidePanel") != nullptr; }, 2.0f)) << "the upgrade step at level 2";
  EXPECT_TRUE(Progress().IsFirstPlay()) << "first play ends with the upgrade step";
  EXPECT_EQ(TextAt("mainuiPanel/levelGroup/gameLevel"), "2");
}

TEST_F(HuiHeEndPanelTest, WinningLevelNineBringsTheBossOfLevelTenToTheLobby) {
  StoreWinner(9);
  Boot();
  WinFight();
  CollectPlain();
  Ads().Close();
  // The opponent is loaded some time after the panel has closed, so the test polls for it.
  ASSERT_TRUE(RunUntil([] { return Referee().EnemyModelName() == "player_man"; }, 2.0f)) << "the boss is loaded";
  Frame();
  EXPECT_EQ(TextAt("mainuiPanel/levelGroup/gameLevel"), "10");
  EXPECT_TRUE(ShowsSprite("mainuiPanel/hud/rightHead", "head_man_small"));
  // A boss takes its hit points from GetBossTili, so this shows that the fight was set up for the
  // boss as well as its picture.
  EXPECT_EQ(Referee().EnemyHp(), Progress().GetBossTili());
  // And the next fight starts from the start button as usual.
  Tap(kStart);
  EXPECT_NE(Referee().gameStatus(), GameStatus::ready);
}

}  // namespace
}  // namespace ui_test
