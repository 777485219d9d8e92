/*
 * Runs whole stretches of the game with the autoplay bot and then checks the traces it leaves.
 * Each test stores or skips a starting progress, boots, and lets Play run the bot until it asks
 * the application to quit. The fight records, the events, the stored values and the dump must then
 * tell the same story. Events are compared by order rather than as an exact list, since others may
 * fall between them.
 */
#include <algorithm>
#include <memory>
#include <vector>

#include "BetweenFightsTest.h"
#include "app/AutoPlayer.h"
#include "app/GameCommands.h"
#include "app/ScriptRunner.h"
#include "engine/ui/Text.h"
#include "tests/support/TempDir.h"

// Whole journeys through the game, played by the autoplay bot through a
// player's taps and checked as a support engineer would: the stored
// progress, the analytics file and the dump.
namespace ui_test {
namespace {

using game::GameStatus;
using Strings = std::vector<std::string>;

class JourneyTest : public BetweenFightsTest {
 protected:
  // The bot plays `fights` fights from wherever the game stands.
  std::vector<app::FightRecord> Play(int fights, bool videos, app::BotSkill skill = app::BotSkill::perfect) {
    std::vector<app::FightRecord> records;
    app::AutoPlayOptions options;
    options.fights = fights;
    options.skill = skill;
    options.takeVideos = videos;
    // Each finished fight is added to the local list, which Play hands back to the test.
    options.onFight = [&records](const app::FightRecord& record) { records.push_back(record); };
    auto& bot = engine::Application::Current().AddSystem(std::make_unique<app::AutoPlayer>(std::move(options)));
    // The bot's request to quit ends the run; 600 seconds are the upper limit.
    EXPECT_TRUE(RunUntil([] { return engine::Application::Current().quitRequested(); }, 60.0f * 10));
    // An empty text means the bot did not get stuck, so a stalled journey fails here with its
    // reason.
    EXPECT_EQ(bot.stuck(), "");
    return records;
  }
  // The dump `dump FILE` writes.
  nlohmann::json Dump() {
    app::ScriptRunner script;
    app::RegisterGameCommands(script);
    const auto path = (dir_.Path() / "dump.json").string();
    // WriteDump returns an error text, and an empty one means the file was written.
    EXPECT_EQ(script.WriteDump(path), "");
    std::ifstream in(path);
    return nlohmann::json::parse(in);
  }
  // Whether the dump's UI tree holds a node named `name` anywhere.
  static bool DumpHas(const nlohmann::json& node, const std::string& name) {
    // value() may be called on objects only, hence the type check first. The search then goes down
    // into both arrays and objects.
    if (node.is_object() && node.value("name", "") == name) return true;
    if (node.is_array() || node.is_object()) {
      for (const auto& child : node) {
        if (DumpHas(child, name)) return true;
      }
    }
    return false;
  }
  // Whether `ids` holds `wanted` in that order (others between allowed).
  static bool InOrder(const Strings& ids, const Strings& wanted) {
    auto at = ids.begin();
    for (const std::string& id : wanted) {
      at = std::find(at, ids.end(), id);
      if (at == ids.end()) return false;
      // Moves past the match so that one event cannot count twice. For the ids a, b, c the list a,
      // c is in order, while c, a or a, a is not.
      ++at;
    }
    return true;
  }

  tapbrawl_test::TempDir dir_;
};

TEST_F(JourneyTest, AFreshInstallThroughTheTutorialTheUpgradeStepAndTheBossGuide) {
  Boot(false);
  const std::vector<app::FightRecord> fights = Play(3, false);
  ASSERT_EQ(fights.size(), 3u);
  for (const auto& fight : fights) EXPECT_TRUE(fight.won) << "fight " << fight.fight;
  // fights[1] is the second fight, played at level 2 after the upgrade step.
  EXPECT_EQ(fights[1].tiliLevel, 2) << "the upgrade step at level 2 bought a stamina level";

  // Every tutorial step in its place among the levels' own events.
  const Strings ids = Events();
  EXPECT_TRUE(InOrder(ids, {"Guide_1", "Guide_2", "Guide_3", "Guide_4", "start_user_lv1", "Guide_5", "Guide_7",
                            "pass_user_lv1", "Guide_8", "start_user_lv2", "pass_user_lv2", "start_user_lv3",
                            "Guide_11", "Guide_12", "pass_user_lv3"}))
      << ::testing::PrintToString(ids);
  for (const char* key : {"show_daily", "first_start", "first_upgrade_attr", "show_boss_guide"}) {
    EXPECT_EQ(engine::Prefs::GetInt(key), 1) << key;
  }
  // Three wins from level 1 lead to level 4.
  EXPECT_EQ(engine::Prefs::GetInt("game_level"), 4);
  EXPECT_EQ(engine::Prefs::GetInt("self_money"), fights.back().coinsAfter);

  const nlohmann::json dump = Dump();
  EXPECT_EQ(dump["progress"]["level"], 4);
  EXPECT_EQ(dump["progress"]["money"], fights.back().coinsAfter);
  EXPECT_FALSE(dump["progress"]["firstPlay"]) << "first play ends with the upgrade step";
  EXPECT_EQ(dump["battle"]["state"], static_cast<int>(GameStatus::ready));
  EXPECT_FALSE(DumpHas(dump["ui"], "PlayerGuidePanel")) << "no step is left open";
}

// The bot takes the video after the first knockout, fights on and loses again. The whole run has
// to count as one fight: one start event, one loss and one record.
TEST_F(JourneyTest, ALossIsRevivedOnceThenDeclined) {
  StoreLoser(5);
  Boot(true);
  const int coins = Progress().SelfMoney();
  const std::vector<app::FightRecord> fights = Play(1, true);
  ASSERT_EQ(fights.size(), 1u);
  const app::FightRecord& fight = fights[0];
  EXPECT_FALSE(fight.won);
  EXPECT_TRUE(fight.revived);
  // More damage than one full bar of hit points can only be taken if the revive gave some back.
  EXPECT_GT(fight.damageTaken, Referee().SelfHp()) << "knocked out twice: before and after the revive";

  const Strings ids = Events();
  EXPECT_TRUE(InOrder(ids, {"start_user_lv5", "finish_reward_video_ad_retry", "fail_user_lv5", "fail_times_lv5"}))
      << ::testing::PrintToString(ids);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), "start_user_lv5"), 1) << "the revive goes on with the same fight";
  EXPECT_EQ(std::count(ids.begin(), ids.end(), "fail_user_lv5"), 1) << "one loss, after the decline";
  EXPECT_EQ(Progress().GameLevel(), 5) << "a loss stays on its level";
  EXPECT_GT(Progress().SelfMoney(), coins) << "the loss reward is paid";
  const nlohmann::json dump = Dump();
  EXPECT_EQ(dump["progress"]["level"], 5);
  EXPECT_EQ(dump["progress"]["money"], Progress().SelfMoney());
  EXPECT_FALSE(DumpHas(dump["ui"], "KeepFightingPanel"));
}

TEST_F(JourneyTest, TheBossAtLevelTenSweepsFasterAndItsWinMovesTheChapterOn) {
  StoreWinner(10);
  Boot(false);
  // The sweep time, boss index and chapter text are read before the win, as it changes all three.
  const float bossSweep = Progress().GetCurrPandDingTime();
  const int bossIdx = Progress().CurrBossIdx();
  const std::string chapter = TextAt("mainuiPanel/bossRoot/chapterTxt");

  // A sweep of the pointer from one end of the dial to the other, frame by
  // frame, takes the boss's time.
  Tap(kStart);
  ASSERT_TRUE(RunUntil([this] { return Screen().IsSwinging(); }));
  // Waits for the far end of the dial, near -108°, so that the count below covers one full sweep
  // and not part of one.
  ASSERT_TRUE(RunUntil([this] { return Screen().currAngle() <= -107.9f; }, 3.0f));
  int frames = 0;
  // Counts frames until the pointer is back near 0°; the limit of 600 ends the loop if it does not
  // get there.
  while (Screen().currAngle() < -0.1f && frames < 600) {
    Frame();
    ++frames;
  }
  // A frame is a sixtieth of a second, and two frames of tolerance cover the rounding at both
  // ends. A sweep of one second would be 60 frames, with 58 to 62 accepted.
  EXPECT_NEAR(frames / 60.0f, bossSweep, 2.0f / 60.0f);

  // The bot takes over the fight that was started by hand above, and it still counts as one.
  const std::vector<app::FightRecord> fights = Play(1, false);
  ASSERT_EQ(fights.size(), 1u);
  EXPECT_TRUE(fights[0].won);
  EXPECT_TRUE(fights[0].boss);
  EXPECT_EQ(Progress().GameLevel(), 11);
  EXPECT_EQ(Progress().CurrBossIdx(), bossIdx + 1) << "the next chapter's boss";
  EXPECT_NE(TextAt("mainuiPanel/bossRoot/chapterTxt"), chapter);
  EXPECT_GT(Progress().GetCurrPandDingTime(), bossSweep) << "a regular level sweeps slower again";

  const Strings ids = Events();
  EXPECT_TRUE(InOrder(ids, {"start_user_lv10", "pass_user_lv10"})) << ::testing::PrintToString(ids);
  const nlohmann::json dump = Dump();
  EXPECT_EQ(dump["progress"]["level"], 11);
  // The dump must show the boss index that the game holds in memory after the win.
  EXPECT_EQ(dump["progress"]["bossIdx"], bossIdx + 1);
}

}  // namespace
}  // namespace ui_test
