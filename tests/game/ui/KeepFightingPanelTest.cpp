/*
 * Loses fights on purpose and follows both ways out of the revive offer. LoseFight leaves the
 * offer open; from there a rewarded video puts the player back into the same fight, while the
 * close button leads to the result panel and its loss reward. The revive arrives as a
 * FUHUO_GUANGGAO_END_ACTION message, which may have no listener left once the offer has been
 * declined. As in the other panel tests, preferences are stored before Boot, and values that a
 * fight changes are read at the point where they still hold.
 */
#include <string>
#include <vector>

#include "BetweenFightsTest.h"
#include "game/shell/EventType.h"

// The revive offer in the running game: a lost fight comes here, a video
// revives the player in the same fight, declining opens one result panel.
namespace ui_test {
namespace {

using game::GameStatus;
using game::messenger::EventType;
using game::messenger::Messenger;
using Strings = std::vector<std::string>;

class KeepFightingPanelTest : public BetweenFightsTest {};

TEST_F(KeepFightingPanelTest, ARevivedPlayerHasFullHitPointsTheOpponentKeepsItsOwnAndItCanHappenAgain) {
  StoreLoser(4);
  engine::Prefs::SetInt("self_power_value", 5);  // the first blow hurts the opponent a little
  Boot();
  LoseFight();
  EXPECT_EQ(Referee().gameStatus(), GameStatus::end);
  // Without damage on the opponent, the later check that it keeps its hit points would also pass
  // if a revive refilled them.
  ASSERT_LT(Referee().EnemyLastHp(), Referee().EnemyHp()) << "the player's blow landed";

  // Two rounds show that the offer is not limited to one revive per fight; each round ends with
  // the offer open, as the next one needs it.
  for (int revive = 1; revive <= 2; ++revive) {
    SCOPED_TRACE(revive);
    // Read afresh each round, because the player strikes again after a revive and may lower it
    // further.
    const int opponentLeft = Referee().EnemyLastHp();
    Tap("KeepFightingPanel/card/btnShowGuangGao");
    ASSERT_TRUE(Ads().Showing()) << "the revive video plays";
    Ads().Reward();
    Frame();
    EXPECT_EQ(Ui("KeepFightingPanel"), nullptr);
    EXPECT_EQ(Ui("HuiHeEndPanel"), nullptr);
    EXPECT_EQ(Referee().SelfLastHp(), Referee().SelfHp());
    EXPECT_EQ(Referee().gameStatus(), GameStatus::my) << "the revived player strikes next";
    EXPECT_EQ(Referee().EnemyLastHp(), opponentLeft) << "the opponent keeps its hit points";
    // The fight goes on from the gauge: the player's blow, then the opponent's knock-out again.
    ASSERT_TRUE(RunUntil([this] { return Screen().IsSwinging(); })) << "the gauge swings again";
    Tap(kGauge);
    ASSERT_TRUE(RunUntil([this] { return Ui("KeepFightingPanel") != nullptr; }, 40.0f)) << "lost again: the offer again";
  }
}

TEST_F(KeepFightingPanelTest, DecliningOpensOneResultPanelOfTheLostFightAndPaysTheLossReward) {
  StoreLoser(1);
  engine::Prefs::SetInt("self_money", 7);
  engine::Prefs::SetString("game_history", "");
  Boot();
  // Reward and portrait are taken before the fight, as the expected values for the panel that
  // follows it.
  const int lossReward = Progress().GetLostRewardMoney();
  const std::string medium = Referee().CurrEnemy().head_medium;
  LoseFight();
  Tap("KeepFightingPanel/card/btnClose");
  Frame();
  EXPECT_EQ(Ui("KeepFightingPanel"), nullptr);
  ASSERT_NE(Ui("HuiHeEndPanel"), nullptr);
  const engine::Transform& root = *Ui("HuiHeEndPanel")->transform().parent();
  int panels = 0;
  // A lookup by path yields one widget and would not reveal a second panel, so the siblings of
  // that name are counted; each match adds 1.
  for (int i = 0; i < root.childCount(); ++i) panels += root.GetChild(i).gameObject().name() == "HuiHeEndPanel";
  EXPECT_EQ(panels, 1);

  const std::string panel = "HuiHeEndPanel/";
  EXPECT_TRUE(Shown(panel + "loseSlider"));
  EXPECT_FALSE(Shown(panel + "winSlider"));
  for (const char* mark : {"winImgs1", "huangGuans1", "txtImg1"}) EXPECT_TRUE(Shown(panel + mark)) << mark;
  for (const char* mark : {"winImgs0", "huangGuans0", "txtImg0"}) EXPECT_FALSE(Shown(panel + mark)) << mark;
  // Slots 0 and 1 would be levels -1 and 0; the track shows level 1 to 4.
  for (int j = 0; j < 6; ++j) {
    const std::string slot = panel + "loseSlider/heads" + std::to_string(j);
    // Slot j stands for level j - 1, so slot 2 is the lost level 1. The win track is shifted by
    // one against this: there the current level sits in slot 3.
    EXPECT_EQ(Shown(slot), j >= 2) << j;
    EXPECT_EQ(TextAt(slot + "/lvs" + std::to_string(j)), std::to_string(j - 1)) << j;
  }
  EXPECT_TRUE(ShowsSprite(panel + "loseSlider/heads2/faces2", medium));
  EXPECT_EQ(TextAt(panel + "earnings/money"), std::to_string(lossReward));
  // A loss leaves level, boss index and history as they were; only the coins change.
  EXPECT_EQ(Progress().GameLevel(), 1);
  EXPECT_EQ(Progress().CurrBossIdx(), 1);
  EXPECT_EQ(Progress().GetHistory(), "");
  // Order and repeats both count: Ad_Inter_LvFail_Show is expected twice, before and after the two
  // fail events.
  EXPECT_EQ(EventsSince(eventsAtStrike),
            (Strings{"Ad_Inter_LvFail_Show", "fail_user_lv1", "fail_times_lv1", "Ad_Inter_LvFail_Show"}));

  ASSERT_TRUE(RunUntil([&] { return Shown(panel + "noThanks"); }, 4.0f));
  Tap(panel + "noThanks");
  // Checked without running a frame, so the payment has to happen within the tap itself.
  EXPECT_EQ(Progress().SelfMoney(), 7 + lossReward);
  Frame();
  EXPECT_EQ(Referee().gameStatus(), GameStatus::ready);
  EXPECT_EQ(Progress().GameLevel(), 1);
}

TEST_F(KeepFightingPanelTest, WithNoVideoTheOfferStaysAndALateRevivePayoutRevivesNobody) {
  StoreLoser(4);
  // Boots with no video to offer, so the button below can only bring up the notice.
  Boot(false);
  LoseFight();
  Tap("KeepFightingPanel/card/btnShowGuangGao");
  EXPECT_TRUE(Ui("NoGuangGaoPanel"));
  EXPECT_NE(Ui("KeepFightingPanel"), nullptr) << "the offer stays";
  Tap("KeepFightingPanel/card/btnClose");
  Frame();
  ASSERT_NE(Ui("HuiHeEndPanel"), nullptr);
  // Declining must end the subscription, or the payout broadcast next would revive the player
  // behind the result panel.
  EXPECT_EQ(Messenger::ListenerCount(EventType::FUHUO_GUANGGAO_END_ACTION), 0);
  Messenger::Broadcast(EventType::FUHUO_GUANGGAO_END_ACTION);
  Frame();
  EXPECT_EQ(Referee().SelfLastHp(), 0) << "revives nobody";
  EXPECT_EQ(Referee().gameStatus(), GameStatus::end);
}

TEST_F(KeepFightingPanelTest, EnglishPutsTheEnglishTitleMessageAndPictureInPlace) {
  StoreLoser(4);
  Boot(true, game::LanguageType::en);
  LoseFight();
  // Both texts are compared in full, so a change of wording in the game has to be made here too.
  EXPECT_EQ(TextAt("KeepFightingPanel/card/title"), "Not Over Yet!");
  EXPECT_EQ(TextAt("KeepFightingPanel/card/msg"),
            "Watch a short video to get back up with full HP and finish this fight!");
  EXPECT_TRUE(ShowsSprite("KeepFightingPanel/card/btnShowGuangGao/jixu", "mainui_jixuzhandou_btn_en"));
}

}  // namespace
}  // namespace ui_test
