/*
 * Plays the main screen from the outside: a test stores a returning player, boots the game, acts
 * through taps, broadcasts or setters, lets frames run, and compares widgets with the referee and
 * the stored progress. Values that the boot has to load go into Prefs before Boot; later changes
 * go through Progress(). Fight tests build on one another's steps in a fixed order: start, wait
 * for the swing, tap the gauge, then wait for the blow or the weaken offer. Time limits are
 * checked from both sides, just before and just after the moment.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "GameSessionTest.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/data/Formulas.h"
#include "game/shell/EventType.h"
#include "game/ui/main/GaugeMath.h"
#include "game/ui/main/LobbyRules.h"
#include "game/ui/main/SpeechBubbleLayout.h"
#include "tests/support/CaseName.h"
#include "tests/support/RefereeTestAccess.h"

// The main screen in the running game: the lobby, a fight through the
// gauge, the bars, the speech and both offers, driven by taps and frames.
namespace ui_test {
namespace {

using game::GameStatus;
using game::messenger::EventType;
using game::messenger::Messenger;

// The tap target is a node of its own, apart from the drawn gauge under power/powerGo. It is
// hidden in the lobby and again once the turn's tap is spent, while the drawn gauge stays to show
// the damage.
const char* kGauge = "mainuiPanel/power/powerTouch";
const char* kStart = "mainuiPanel/toBattleTouch";

// Adds the steps shared by the fight tests. A failed ASSERT inside these void helpers ends the
// helper alone, so the calling test runs on; the first reported failure is the one to read.
class MainUiPanelTest : public GameSessionTest {
 protected:
  // From the lobby to the first frame of the player's first swing.
  void StartFightAndWaitForTheGauge() {
    Tap(kStart);
    ASSERT_TRUE(RunUntil([this] { return Screen().IsSwinging(); })) << "the camera reaches the player";
  }
  // Runs until the swinging pointer stands within a frame's step of `angle`,
  // then taps the gauge there.
  void TapGaugeNear(float angle) {
    // The pointer moves in steps and rarely lands on the angle itself, so two neighbouring samples
    // are compared. The tap comes after the crossing, which is why tests read currAngle() again
    // afterwards instead of reusing the angle they asked for.
    float previous = Screen().currAngle();
    ASSERT_TRUE(RunUntil([&] {
      const float now = Screen().currAngle();
      // Opposite signs, or a zero, mean the angle was passed. For -53.5 with samples -55 and -52
      // the product is -1.5 * 1.5 = -2.25, a crossing. The second condition rejects a pointer
      // resting exactly on the angle, where the product is 0 without any movement.
      const bool crossed = (previous - angle) * (now - angle) <= 0.0f && previous != now;
      previous = now;
      return crossed;
    }));
    Tap(kGauge);
  }
  // Runs until the opponent's turn has begun (the weaken offer's moment).
  bool RunToOpponentTurn() {
    return RunUntil([] { return Referee().gameStatus() == GameStatus::enemy; });
  }
  // Sums the listeners of four events, whoever registered them, so the figure describes the screen
  // only while nobody else listens to these names. A new listener for one of them changes the 4
  // expected by the test that destroys the screen.
  int ListenersOfTheScreen() const {
    int count = 0;
    for (const std::string* name : {&EventType::REFRESH_MAINUI_UI_STATUS.name(), &EventType::MAINUI_SHOW_TOBATTLE.name(),
                                    &EventType::SHOW_MAINUI_WEAKEN_RETURN.name(), &EventType::REFRESH_MAINUI_BOSS.name()}) {
      count += Messenger::ListenerCount(*name);
    }
    return count;
  }
};

TEST_F(MainUiPanelTest, EveryWidgetIsBoundAndTheGuidedPathsAreRectangles) {
  StoreReturningPlayer(4);
  Boot();
  EXPECT_FALSE(log.Contains("MainUiPanel: widget")) << "every field names a node of the layout";
  for (const char* path :
       {"mainuiPanel/toBattleTouch/kaidou", "mainuiPanel/power/powerTouch", "mainuiPanel/power", "mainuiPanel/attrRoot",
        "mainuiPanel/bossRoot/bossSlider", "mainuiPanel/attrRoot/bottonGroup/bottomLeftGroup",
        "mainuiPanel/attrRoot/bottonGroup/bottomRightGroup"}) {
    engine::GameObject* node = Ui(path);
    // Fatal, because the next line dereferences the node.
    ASSERT_NE(node, nullptr) << path;
    EXPECT_NE(dynamic_cast<engine::RectTransform*>(&node->transform()), nullptr) << path;
  }
  EXPECT_EQ(Referee().gameStatus(), GameStatus::ready);
  EXPECT_TRUE(Shown(kStart));
  EXPECT_FALSE(Shown("mainuiPanel/power/powerGo"));
  EXPECT_FALSE(Shown(kGauge));
}

// One stored level and what the lobby must show for it; captionStart is only the beginning of the
// chapter caption, as the boss's name follows it.
struct LobbyCase {
  int level;
  float slider;
  std::string captionStart;
  bool bossShown;
};

// Ten levels make a chapter, and the slider shows the place within it: level 10 gives 1.0 and
// still belongs to chapter 1, level 11 starts chapter 2 at 0.1. The boss bar is absent at levels 1
// and 2 and present at 9, so the rows leave open where between them it first appears.
const LobbyCase kLobbies[] = {{1, 0.1f, "章节 1 ", false}, {2, 0.2f, "章节 1 ", false},
                              {9, 0.9f, "章节 1 ", true},  {10, 1.0f, "章节 1 ", true},
                              {11, 0.1f, "章节 2 ", true}, {20, 1.0f, "章节 2 ", true}};

class LobbyLevelTest : public MainUiPanelTest, public testing::WithParamInterface<LobbyCase> {};

TEST_P(LobbyLevelTest, ShowsTheLevelChapterAndBossOfTheStoredLevel) {
  const LobbyCase& c = GetParam();
  StoreReturningPlayer(c.level);
  Boot();
  Frame();
  EXPECT_EQ(TextAt("mainuiPanel/levelGroup/gameLevel"), std::to_string(c.level));
  EXPECT_FLOAT_EQ(Widget<engine::Slider>("mainuiPanel/bossRoot/bossSlider/bossSliderGo/chapterSlider").value(),
                  c.slider);
  // rfind with position 0 can match only at the start, which makes this a prefix test. The blank
  // that ends captionStart keeps "章节 1 " from matching a chapter 10.
  EXPECT_EQ(TextAt("mainuiPanel/bossRoot/chapterTxt").rfind(c.captionStart, 0), 0u)
      << TextAt("mainuiPanel/bossRoot/chapterTxt");
  EXPECT_EQ(Shown("mainuiPanel/bossRoot"), c.bossShown);
  // The boss index counts from 1 and the list from 0; at() throws on an index out of range instead
  // of reading past the list.
  const auto& boss = Progress().BossConigs().at(Progress().CurrBossIdx() - 1);
  const auto& rightHead = Widget<engine::Image>("mainuiPanel/hud/rightHead");
  ASSERT_TRUE(rightHead.sprite());
  // On a boss level the opponent's head comes from the boss table, on other levels from the
  // referee's current enemy. Sprite names carry a path, hence the search for a part of the name
  // below.
  const std::string expected =
      game::Formulas::IsBossLevel(c.level) ? boss.bossFaceSmall : Referee().CurrEnemy().head_small;
  EXPECT_NE(rightHead.sprite()->name().find(expected), std::string::npos) << rightHead.sprite()->name();
}

INSTANTIATE_TEST_SUITE_P(Levels, LobbyLevelTest, testing::ValuesIn(kLobbies),
                         [](const testing::TestParamInfo<LobbyCase>& info) {
                           // Test names may hold only letters, digits and underscores and must be
                           // unique within the suite, so the level serves as the name and kLobbies
                           // must not list a level twice.
                           return "level" + std::to_string(info.param.level);
                         });

TEST_F(MainUiPanelTest, TheCoinCounterCountsUpFromZeroInAThirdOfASecond) {
  StoreReturningPlayer(4);
  // Written before Boot so that the counter started during the boot already aims at 1500.
  engine::Prefs::SetInt("self_money", 1500);
  Boot();
  // Boot ran a few frames already; the counter started with Init.
  Seconds(0.35f);
  EXPECT_EQ(TextAt("mainuiPanel/moneyGroup/moneyNum"), "1.5K");
}

class DeveloperButtonTest : public MainUiPanelTest, public testing::WithParamInterface<game::ProductType> {};

TEST_P(DeveloperButtonTest, ShowsInDebugBuildsOnly) {
  StoreReturningPlayer(4);
  Boot(true, std::nullopt, GetParam());
  EXPECT_EQ(Shown("mainuiPanel/cdk"), GetParam() == game::ProductType::Debug);
}

INSTANTIATE_TEST_SUITE_P(Builds, DeveloperButtonTest,
                         testing::Values(game::ProductType::Debug, game::ProductType::Release),
                         [](const testing::TestParamInfo<game::ProductType>& info) {
                           return std::string(info.param == game::ProductType::Debug ? "Debug" : "Release");
                         });

// Follows one blow from tap to landing. The strength is computed from the angle where the pointer
// really stopped, and the same ShownDamage figure must then turn up on the gauge, in the
// opponent's lost health and in the floating number.
TEST_F(MainUiPanelTest, AFightStartsFromTheStartButtonAndATapStrikesWithTheAngleItStoppedAt) {
  StoreReturningPlayer(4);
  Boot();
  StartFightAndWaitForTheGauge();
  EXPECT_FALSE(Shown(kStart));
  EXPECT_FALSE(Shown("mainuiPanel/attrRoot/bottonGroup"));
  EXPECT_FALSE(Shown("mainuiPanel/libaoRoot"));
  EXPECT_TRUE(Shown("mainuiPanel/power/powerGo"));
  EXPECT_TRUE(Shown("mainuiPanel/freeUpRoot")) << "the boost is offered on the player's turn";
  EXPECT_EQ(Referee().currHuiIdx(), 1);

  // Read before the tap, because the loss is later measured as the difference from this value.
  const int enemyBefore = Referee().EnemyLastHp();
  TapGaugeNear(-53.5f);
  const float stopped = Screen().currAngle();
  const double per = game::GaugeMath::StrengthAt(stopped);
  const int power = Progress().GetSelfPowerValue();
  EXPECT_FALSE(Shown(kGauge)) << "one tap per turn";
  EXPECT_FALSE(Shown("mainuiPanel/freeUpRoot"));
  // After the tap the label changes its meaning: it showed the player's power while the pointer
  // swung and now shows the damage of this blow.
  EXPECT_EQ(TextAt("mainuiPanel/power/powerGo/currPower"), std::to_string(game::GaugeMath::ShownDamage(per, power)));
  EXPECT_EQ(game::GaugeMath::GradeOf(per), game::PowerGrade::perfect);
  EXPECT_TRUE(Shown("mainuiPanel/power/powerGo/powerTypeImg")) << "the grade picture shows";

  // The blow lands: the opponent's bar drops, its number counts down, the loss floats up.
  ASSERT_TRUE(RunUntil([this] { return Shown("mainuiPanel/hud/rightHpGroup/hpMoveR"); })) << "the blow lands";
  const int dealt = enemyBefore - Referee().EnemyLastHp();
  EXPECT_EQ(dealt, game::GaugeMath::ShownDamage(per, power));
  EXPECT_EQ(TextAt("mainuiPanel/hud/rightHpGroup/hpMoveR"), "-" + std::to_string(dealt));
  Seconds(1.1f);
  EXPECT_FALSE(Shown("mainuiPanel/hud/rightHpGroup/hpMoveR")) << "the floating number is gone after a second";
  EXPECT_EQ(TextAt("mainuiPanel/hud/rightHpGroup/rightHp"),
            game::LobbyRules::EnemyHpText(Referee().EnemyLastHp(), Referee().EnemyHp()));
  // The cast matters: both values are integers, and dividing them as such would give 0 for every
  // bar that is not full.
  EXPECT_NEAR(Widget<engine::Slider>("mainuiPanel/hud/rightHpGroup/rightHpValue").value(),
              static_cast<float>(Referee().EnemyLastHp()) / Referee().EnemyHp(), 1e-5);
}

// Brackets the offer's life of 1.5 s: still up after 1.4 s, gone after 1.55 s. No tap is made, so
// the blow that follows comes from the expiry alone.
TEST_F(MainUiPanelTest, AnIgnoredWeakenOfferLetsTheOpponentStrikeOneAndAHalfSecondsLater) {
  StoreReturningPlayer(4);
  Boot();
  StartFightAndWaitForTheGauge();
  TapGaugeNear(-10.0f);
  ASSERT_TRUE(RunUntil([this] { return Shown("mainuiPanel/weakenRoot"); })) << "the camera reaches the opponent";
  const int selfBefore = Referee().SelfLastHp();
  Seconds(1.4f);
  EXPECT_TRUE(Shown("mainuiPanel/weakenRoot"));
  Seconds(0.15f);
  EXPECT_FALSE(Shown("mainuiPanel/weakenRoot"));
  ASSERT_TRUE(RunUntil([&] { return Referee().SelfLastHp() < selfBefore; })) << "the opponent strikes";
}

TEST_F(MainUiPanelTest, AWeakenVideoWatchedToItsRewardEmptiesTheNextBlowAndShowsMinusZero) {
  StoreReturningPlayer(4);
  Boot();
  StartFightAndWaitForTheGauge();
  TapGaugeNear(-10.0f);
  ASSERT_TRUE(RunUntil([this] { return Shown("mainuiPanel/weakenRoot"); }));
  const int selfBefore = Referee().SelfLastHp();
  Tap("mainuiPanel/weakenRoot");
  EXPECT_FALSE(Shown("mainuiPanel/weakenRoot"));
  ASSERT_TRUE(Ads().Showing()) << "the weaken video plays";
  // Twice the 1.5 s after which an ignored offer lets the opponent strike. If the tap had not
  // stopped that countdown, the blow would have landed by now.
  Seconds(3.0f);
  EXPECT_EQ(Referee().gameStatus(), GameStatus::enemy) << "the opponent waits for the video";
  Ads().Reward();
  ASSERT_TRUE(RunUntil([this] { return Shown("mainuiPanel/hud/leftHpGroup/hpMoveL"); }));
  EXPECT_EQ(TextAt("mainuiPanel/hud/leftHpGroup/hpMoveL"), "-0");
  // The blow did land, as the floating "-0" proves, so unchanged health means an emptied blow and
  // not a missing one.
  EXPECT_EQ(Referee().SelfLastHp(), selfBefore);
  // Back at 1 once the blow is spent; a value left over would weaken the following turns too.
  EXPECT_FLOAT_EQ(Progress().EnemyWeakenVal(), 1.0f) << "only one blow is emptied";
}

// Covers the two ends of a lost answer: the fight must go on without it, and an answer that
// arrives after the timeout must neither strike again nor weaken a later blow.
TEST_F(MainUiPanelTest, AWeakenVideoTheHostNeverAnswersTimesOutIntoANormalBlowAndALateAnswerIsIgnored) {
  StoreReturningPlayer(4);
  Boot();
  StartFightAndWaitForTheGauge();
  TapGaugeNear(-10.0f);
  ASSERT_TRUE(RunUntil([this] { return Shown("mainuiPanel/weakenRoot"); }));
  const int selfBefore = Referee().SelfLastHp();
  Tap("mainuiPanel/weakenRoot");
  ASSERT_TRUE(Screen().awaitingWeakenAnswer());
  // Stops one second short of the limit, where the player must still be unhurt. The wait that
  // follows allows five more seconds, so with the 90 s named in the log the blow has to land
  // between 89 and 94 s.
  Seconds(game::MainUiPanel::kWeakenAnswerTimeout - 1.0f);
  EXPECT_EQ(Referee().SelfLastHp(), selfBefore);
  ASSERT_TRUE(RunUntil([&] { return Referee().SelfLastHp() < selfBefore; }, 5.0f)) << "the opponent strikes anyway";
  EXPECT_TRUE(log.Contains("the weaken video had no answer after 90 s; the opponent strikes"));
  // Health after the timeout's blow is the new reference, since selfBefore can no longer reveal a
  // second one.
  const int afterBlow = Referee().SelfLastHp();
  Messenger::Broadcast(EventType::SHOW_MAINUI_WEAKEN_RETURN, true);  // the host wakes up at last
  Seconds(1.0f);
  EXPECT_EQ(Referee().SelfLastHp(), afterBlow) << "no second blow";
  EXPECT_FLOAT_EQ(Progress().EnemyWeakenVal(), 1.0f);
}

TEST_F(MainUiPanelTest, ABoostRaisesTheShownPowerForThisTurnOnly) {
  StoreReturningPlayer(4);
  Boot();
  const int base = Progress().GetSelfPowerValue();
  StartFightAndWaitForTheGauge();
  Tap("mainuiPanel/freeUpRoot");
  ASSERT_TRUE(Ads().Showing());
  Ads().Reward();
  Frame();
  Frame();
  EXPECT_FALSE(Shown("mainuiPanel/freeUpRoot"));
  // Half as much again, rounded up: a power of 15 becomes 22.5 and shows as 23. The same rounded
  // whole number is fed to ShownDamage below, so the boost applies before the gauge's strength
  // does.
  const int boosted = static_cast<int>(std::ceil(1.5f * base));
  EXPECT_EQ(TextAt("mainuiPanel/power/powerGo/currPower"), std::to_string(boosted));
  EXPECT_TRUE(Screen().IsSwinging()) << "the pointer kept swinging";
  TapGaugeNear(-53.5f);
  const double per = game::GaugeMath::StrengthAt(Screen().currAngle());
  EXPECT_EQ(TextAt("mainuiPanel/power/powerGo/currPower"), std::to_string(game::GaugeMath::ShownDamage(per, boosted)));
  // The next turn is back to the stored power.
  ASSERT_TRUE(RunUntil([this] { return Screen().IsSwinging() && Referee().currHuiIdx() == 2; }, 20.0f));
  // Compared with the power read before the fight, which shows that the boost never reached the
  // stored value.
  EXPECT_EQ(TextAt("mainuiPanel/power/powerGo/currPower"), std::to_string(base));
}

TEST_F(MainUiPanelTest, ABoostWithNoVideoShowsTheNoticeAndStaysOnOffer) {
  StoreReturningPlayer(4);
  // Booted with false there is no video to play, so the tap brings up the notice instead. The
  // offer and the swing must survive it: a failed request costs the player neither the turn nor
  // another try.
  Boot(false);
  StartFightAndWaitForTheGauge();
  Tap("mainuiPanel/freeUpRoot");
  EXPECT_TRUE(Ui("NoGuangGaoPanel")) << "the no-video notice";
  EXPECT_TRUE(Shown("mainuiPanel/freeUpRoot"));
  EXPECT_TRUE(Screen().IsSwinging());
}

TEST_F(MainUiPanelTest, BarsShowABlowAtOnceAndLetItPlayOut) {
  StoreReturningPlayer(4);
  Boot();
  // The bars draw what the event carries, whatever the referee holds meanwhile.
  Referee().SelfHp(1);
  Referee().SelfLastHp(1);
  // The event carries health before the blow, health after it, the full health, and whether a blow
  // caused the change. Here 95 falls to 65 of 120: the slider goes to 65/120, about 0.54, and the
  // floating number reads -30. The referee was set to 1 above, so a bar that asked it would show a
  // different value.
  Messenger::Broadcast(EventType::REFRESH_MAINUI_SELFPLAYER_HP, game::HpChange{95, 65, 120, true});
  const char* bar = "mainuiPanel/hud/leftHpGroup/";
  EXPECT_FLOAT_EQ(Widget<engine::Slider>(std::string(bar) + "leftHpValue").value(), 65.0f / 120.0f);
  // SelfHpText takes the full health first and the current health second; EnemyHpText takes them
  // the other way round.
  EXPECT_EQ(TextAt(std::string(bar) + "leftHp"), game::LobbyRules::SelfHpText(120, 95)) << "the count starts high";
  EXPECT_EQ(TextAt(std::string(bar) + "hpMoveL"), "-30");
  Seconds(0.35f);
  EXPECT_EQ(TextAt(std::string(bar) + "leftHp"), game::LobbyRules::SelfHpText(120, 65));
  // Two animations of different length run here: after 0.35 s the number has reached 65, while the
  // trailing bar is still above its target and needs until about a second after the blow.
  EXPECT_GT(Ui(std::string(bar) + "leftHpMove")->transform().localScale().x, 65.0f / 120.0f) << "still draining";
  Seconds(0.7f);
  EXPECT_NEAR(Ui(std::string(bar) + "leftHpMove")->transform().localScale().x, 65.0f / 120.0f, 1e-4);
  EXPECT_FALSE(Shown(std::string(bar) + "hpMoveL"));

  // A knocked-out opponent keeps a sliver of its bar.
  Messenger::Broadcast(EventType::REFRESH_MAINUI_ENEMYPLAYER_HP, game::HpChange{10, 0, 140, true});
  // Health 0 is drawn as 0.01 of 140, roughly 0.00007 of the bar, so the slider never gets an
  // exact zero. The floating number still uses the true loss of 10.
  EXPECT_FLOAT_EQ(Widget<engine::Slider>("mainuiPanel/hud/rightHpGroup/rightHpValue").value(), 0.01f / 140.0f);
  EXPECT_EQ(TextAt("mainuiPanel/hud/rightHpGroup/hpMoveR"), "-10");

  // A refresh without a blow shows the values at once, the trailing bar full.
  Messenger::Broadcast(EventType::REFRESH_MAINUI_SELFPLAYER_HP, game::HpChange{0, 120, 120, false});
  // With the blow flag off nothing is animated: no frame runs between the broadcast and these
  // checks, so both number and trailing bar must be right immediately.
  EXPECT_EQ(TextAt(std::string(bar) + "leftHp"), game::LobbyRules::SelfHpText(120, 120));
  EXPECT_FLOAT_EQ(Ui(std::string(bar) + "leftHpMove")->transform().localScale().x, 1.0f);
}

TEST_F(MainUiPanelTest, TheMusicSwitchTurnsTheMusicOffAndFightsDoNotTurnItBackOn) {
  StoreReturningPlayer(4);
  Boot();
  Tap("mainuiPanel/audioRoot");
  EXPECT_FALSE(game::AudioMgr::getInstance().IsMusicOn());
  EXPECT_TRUE(Shown("mainuiPanel/audioRoot/audioClose"));
  EXPECT_FALSE(Shown("mainuiPanel/audioRoot/audioOpen"));
  EXPECT_FALSE(game::AudioMgr::getInstance().BgAudio()->isPlaying());
  StartFightAndWaitForTheGauge();
  // The setting and the playback are separate: switching on during a fight changes the icon at
  // once, yet the music source has to stay silent.
  Screen().lobby().SetAudio();  // switched back on during the fight
  EXPECT_TRUE(Shown("mainuiPanel/audioRoot/audioOpen"));
  EXPECT_FALSE(game::AudioMgr::getInstance().BgAudio()->isPlaying()) << "no music starts in a fight";
}

TEST_F(MainUiPanelTest, TheGiftOpensTheAirdropAndComesBackAfterItsTime) {
  StoreReturningPlayer(4);
  Boot();
  // The waiting time is kept as text in the configuration; stof throws if it does not begin with a
  // number.
  const float wait = std::stof(Progress().GetPlayerDefaultAttribute()->Airdrop_package_time);
  Seconds(wait + 0.1f);
  ASSERT_TRUE(Shown("mainuiPanel/libaoRoot/libao"));
  Tap("mainuiPanel/libaoRoot/libao");
  EXPECT_FALSE(Shown("mainuiPanel/libaoRoot/libao"));
  EXPECT_TRUE(log.Contains("path = ui/panel/kongtoujianglipanel")) << "the airdrop panel is asked for";
  // The second wait is counted from the tap: the gift is still hidden 0.2 s before the time is up
  // and back 0.1 s after it. The configured time must exceed 0.2 s for these steps to make sense.
  Seconds(wait - 0.2f);
  EXPECT_FALSE(Shown("mainuiPanel/libaoRoot/libao"));
  Seconds(0.3f);
  EXPECT_TRUE(Shown("mainuiPanel/libaoRoot/libao"));
}

TEST_F(MainUiPanelTest, PayingForALevelWithExactlyTheCostLeavesNoCoinsAndOffersAVideoNext) {
  StoreReturningPlayer(4);
  Boot();
  // Taken before the tap, while it is still the price of the coming level. Setting the purse to
  // exactly this sum tests the boundary where coins equal the cost, which must count as enough.
  const int cost = Progress().UpgradeTiLiNeedMoney();
  Progress().SelfMoney(cost);
  const int level = Progress().SelfTiLiLevel();
  Tap("mainuiPanel/attrRoot/bottonGroup/bottomLeftGroup");
  EXPECT_EQ(Progress().SelfMoney(), 0);
  EXPECT_EQ(Progress().SelfTiLiLevel(), level + 1);
  EXPECT_EQ(TextAt("mainuiPanel/attrRoot/bottonGroup/bottomLeftGroup/leftMoney"), "Free");
  EXPECT_EQ(TextAt("mainuiPanel/attrRoot/bottonGroup/bottomLeftGroup/leftLv"), "lv " + std::to_string(level + 1));
  EXPECT_TRUE(Shown("mainuiPanel/attrRoot/bottonGroup/bottomLeftGroup/lUpImg")) << "the level-up effect rises";
  EXPECT_EQ(TextAt("mainuiPanel/hud/leftHpGroup/leftHp"),
            game::LobbyRules::SelfHpText(Progress().GetSelfTiLiValue(), Progress().GetSelfTiLiValue()));
}

// One attribute at its highest level with one purse. The key is its entry in Prefs, and level
// points to the getter of the same attribute, so one test body serves both buttons.
struct TopLevelCase {
  const char* name;
  const char* key;
  const char* button;
  int (game::GameConfigMgr::*level)() const;
  int money;
};

// Both ways of buying are closed off for each attribute: the largest possible purse would cover
// any price, and the empty one would lead to the video.
const TopLevelCase kTopLevels[] = {
    {"stamina with every coin", "self_tililevel", "mainuiPanel/attrRoot/bottonGroup/bottomLeftGroup",
     &game::GameConfigMgr::SelfTiLiLevel, std::numeric_limits<int>::max()},
    {"power with every coin", "self_powerlevel", "mainuiPanel/attrRoot/bottonGroup/bottomRightGroup",
     &game::GameConfigMgr::SelfPowerLevel, std::numeric_limits<int>::max()},
    {"stamina without coins", "self_tililevel", "mainuiPanel/attrRoot/bottonGroup/bottomLeftGroup",
     &game::GameConfigMgr::SelfTiLiLevel, 0},
    {"power without coins", "self_powerlevel", "mainuiPanel/attrRoot/bottonGroup/bottomRightGroup",
     &game::GameConfigMgr::SelfPowerLevel, 0},
};

class TopLevelTest : public MainUiPanelTest, public testing::WithParamInterface<TopLevelCase> {};

// At the top level neither coins nor a video buy another: a tap changes
// nothing (it once paid and wrapped the level round to -2147483648).
TEST_P(TopLevelTest, AnAttributeAtTheTopLevelIsNotRaisedFurther) {
  const TopLevelCase& c = GetParam();
  const int money = c.money;
  StoreReturningPlayer(4);
  engine::Prefs::SetInt(c.key, game::ProgressStore::kMaxLevel);
  engine::Prefs::SetInt("self_money", money);
  Boot();
  const int power = Progress().SelfPowerValue();
  Tap(c.button);
  Frame();
  const std::string at = std::string(c.key) + " with " + std::to_string(money) + " coins";
  // The parentheses are needed because a call binds tighter than .* does. The level is checked in
  // the running game here and in Prefs on the next line, so a wrong value in either place is
  // caught.
  EXPECT_EQ((Progress().*c.level)(), game::ProgressStore::kMaxLevel) << at;
  EXPECT_EQ(engine::Prefs::GetInt(c.key), game::ProgressStore::kMaxLevel) << at;
  EXPECT_EQ(Progress().SelfMoney(), money) << at;
  EXPECT_EQ(Progress().SelfPowerValue(), power) << at;
  EXPECT_FALSE(Ads().Showing()) << at << ": no video for a level that cannot be had";
}

INSTANTIATE_TEST_SUITE_P(Attributes, TopLevelTest, testing::ValuesIn(kTopLevels), tapbrawl_test::NamedCase());

// The purse is emptied after Boot, through Progress(). With neither coins nor a video the tap may
// only raise the notice.
TEST_F(MainUiPanelTest, AnUpgradeWithoutCoinsAndWithoutAVideoChangesNothing) {
  StoreReturningPlayer(4);
  Boot(false);
  Progress().SelfMoney(0);
  const int level = Progress().SelfPowerLevel();
  Tap("mainuiPanel/attrRoot/bottonGroup/bottomRightGroup");
  EXPECT_TRUE(Ui("NoGuangGaoPanel"));
  EXPECT_EQ(Progress().SelfPowerLevel(), level);
  EXPECT_EQ(Progress().SelfMoney(), 0);
}

TEST_F(MainUiPanelTest, EnglishPutsTheEnglishTextsAndPicturesInPlace) {
  StoreReturningPlayer(4);
  Boot(true, game::LanguageType::en);
  EXPECT_EQ(TextAt("mainuiPanel/attrRoot/bottonGroup/bottomLeftGroup/tiLiTxt"), "Hp");
  EXPECT_EQ(TextAt("mainuiPanel/attrRoot/bottonGroup/bottomRightGroup/powerTxt"), "Ste");
  EXPECT_EQ(TextAt("mainuiPanel/attrRoot/bottonGroup/bottomLeftGroup/tiliUpTxt"), "HP Up");
  EXPECT_NE(Widget<engine::Image>("mainuiPanel/toBattleTouch/kaidou/imgToBattle").sprite()->name().find("_en"),
            std::string::npos);
  EXPECT_EQ(TextAt("mainuiPanel/bossRoot/chapterTxt").rfind("Part 1 ", 0), 0u);
  StartFightAndWaitForTheGauge();
  TapGaugeNear(-53.5f);
  EXPECT_FALSE(Shown("mainuiPanel/power/powerGo/powerTypeImg"));
  // English has a separate picture for each grade, numbered 0 to 2, instead of the single node
  // used for Chinese. The other two are checked as well, because a leftover picture would show
  // beside the right one.
  EXPECT_TRUE(Shown("mainuiPanel/power/powerGo/powerTypeImgEn2")) << "exactly the perfect picture";
  EXPECT_FALSE(Shown("mainuiPanel/power/powerGo/powerTypeImgEn0"));
  EXPECT_FALSE(Shown("mainuiPanel/power/powerGo/powerTypeImgEn1"));
  // The opponent's blow takes the grade away.
  ASSERT_TRUE(RunUntil([] { return Referee().SelfLastHp() < Referee().SelfHp(); }, 15.0f));
  EXPECT_FALSE(Shown("mainuiPanel/power/powerGo/powerTypeImgEn2"));
}

// The exact words and picture expected for one language. Captions are compared whole here, the
// boss's name included.
struct WordsCase {
  game::LanguageType language;
  std::string levelCaption;
  std::string chapterCaption;
  std::string weakenPicture;
};

const WordsCase kWords[] = {
    {game::LanguageType::ch, "关卡", "章节 2 岩石女王", "ui/atlas/icon/mainui_xueruo_btn"},
    {game::LanguageType::en, "LEVEL", "Part 2 RockGirl", "ui/atlas/icon/mainui_xueruo_btn_en"},
};

class BuildLanguageTest : public MainUiPanelTest, public testing::WithParamInterface<WordsCase> {};

// Every caption and every picture with words is in the language of the build.
TEST_P(BuildLanguageTest, TheLobbyAndTheWeakenOfferSpeakIt) {
  const WordsCase& c = GetParam();
  StoreReturningPlayer(14);
  // Level 14 lies in chapter 2 (levels 11 to 20), and the boss index is stored to match, so the
  // caption names the second boss.
  engine::Prefs::SetInt("curr_boss_idx", 2);
  Boot(true, c.language);
  Frame();
  EXPECT_EQ(TextAt("mainuiPanel/levelGroup/levelLabel"), c.levelCaption);
  EXPECT_EQ(TextAt("mainuiPanel/bossRoot/chapterTxt"), c.chapterCaption);
  const auto& weaken = Widget<engine::Image>("mainuiPanel/weakenRoot");
  ASSERT_TRUE(weaken.sprite());
  EXPECT_EQ(weaken.sprite()->name(), c.weakenPicture);
}

INSTANTIATE_TEST_SUITE_P(Languages, BuildLanguageTest, testing::ValuesIn(kWords),
                         [](const testing::TestParamInfo<WordsCase>& info) {
                           return std::string(info.param.language == game::LanguageType::en ? "English" : "Chinese");
                         });

// Where a fighter's head is seen on the canvas.
glm::vec2 HeadOnCanvas(const engine::Ref<engine::Transform>& root) {
  // Searches the fighter's tree depth first with a stack of its own and stops at the first node
  // called "head". Children are pushed in order and taken from the back, so the last child's
  // branch is searched first.
  std::vector<engine::Transform*> nodes = {root.Get()};
  engine::Transform* head = nullptr;
  while (!nodes.empty() && !head) {
    engine::Transform* node = nodes.back();
    nodes.pop_back();
    if (node->gameObject().name() == "head") head = node;
    for (int i = 0; i < node->childCount(); ++i) nodes.push_back(&node->GetChild(i));
  }
  // ASSERT cannot be used in a function that returns a value. A missing head or camera is
  // therefore recorded here, and the early return below keeps it from being dereferenced.
  EXPECT_NE(head, nullptr);
  const engine::Camera* camera = engine::Camera::Main();
  EXPECT_NE(camera, nullptr);
  if (!head || !camera) return glm::vec2(-1.0f);
  const glm::vec2 canvas = engine::RectTransform::CanvasSize();
  // The aspect ratio comes from the canvas, so the projected point fits the same canvas
  // coordinates as the bubble's rectangle. ToCanvas may yield no point, and (-1, -1) then stands
  // for none.
  const glm::mat4 viewProjection = camera->ProjectionMatrix(canvas.x / canvas.y) * camera->ViewMatrix();
  return game::SpeechBubbleLayout::ToCanvas(viewProjection, head->position(), canvas).value_or(glm::vec2(-1.0f));
}

// The bubble stood over the player's own fighter with its tail at the floor,
// and in a fight the chapter bar hid the fighters' heads.
TEST_F(MainUiPanelTest, TheBubbleSitsBesideTheOpponentAndPointsAtItsHead) {
  // The chapter bar is visible in the lobby at level 10, so finding it hidden in the fight below
  // tells something.
  StoreReturningPlayer(10);
  Boot();
  const char* kBubble = "mainuiPanel/enemySpeakParent";
  // The order counts: the first moment needs the untouched lobby, and the second starts the fight
  // from there.
  for (const char* moment : {"before the fight", "the first turn's taunt"}) {
    SCOPED_TRACE(moment);
    if (std::string(moment) == "before the fight") {
      ASSERT_TRUE(RunUntil([&] { return Shown(kBubble); }, 5.0f)) << "the narrator speaks";
    } else {
      StartFightAndWaitForTheGauge();
      ASSERT_TRUE(Shown(kBubble)) << "the opponent taunts";
      EXPECT_FALSE(Shown("mainuiPanel/bossRoot")) << "the chapter bar is the lobby's";
    }
    Frame();
    const auto bubble = dynamic_cast<engine::RectTransform&>(Ui(kBubble)->transform()).WorldRect();
    const glm::vec2 opponent = HeadOnCanvas(Referee().EnemyRoot());
    const glm::vec2 player = HeadOnCanvas(Referee().SelfRoot());
    EXPECT_FALSE(bubble.Contains(opponent)) << "the bubble hides the speaker";
    EXPECT_FALSE(bubble.Contains(player)) << "the bubble stands over the player's fighter";
    ASSERT_TRUE(Shown("mainuiPanel/enemySpeakParent/tail"));
    const auto& tail = dynamic_cast<engine::RectTransform&>(Ui("mainuiPanel/enemySpeakParent/tail")->transform());
    // The tail's far end is its pivot turned up along its length.
    const auto corners = tail.WorldCorners();
    // Corners 1 and 2 bound the far edge, so their mean is the tip: (0, 100) and (20, 100) give
    // (10, 100). Taken from the turned corners, it follows the tail's rotation.
    const glm::vec2 tip = (corners[1] + corners[2]) * 0.5f;
    EXPECT_LT(glm::length(tip - opponent), game::SpeechBubbleLayout::kHeadRadius + 8.0f) << "the tail points at the head";
  }
}

TEST_F(MainUiPanelTest, DestroyingTheScreenRemovesItsListeners) {
  StoreReturningPlayer(4);
  Boot();
  // Without this count the zero below would prove nothing, since a screen that never listened
  // would pass too.
  ASSERT_EQ(ListenersOfTheScreen(), 4);
  engine::Destroy(*Ui("mainuiPanel"));
  Frame();
  EXPECT_EQ(ListenersOfTheScreen(), 0);
  Messenger::Broadcast(EventType::REFRESH_MAINUI_UI_STATUS);  // nobody left to answer, nothing breaks
  Frame();
}

}  // namespace
}  // namespace ui_test
