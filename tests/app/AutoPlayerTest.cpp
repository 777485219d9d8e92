#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/AutoPlayer.h"
#include "app/BotSkill.h"
#include "app/GameCommands.h"
#include "app/ScriptRunner.h"
#include "app/SessionRecorder.h"
#include "tests/support/GameSession.h"
#include "tests/support/TempDir.h"

namespace {

using app::BotSkill;
using tapbrawl_test::GameSession;
using tapbrawl_test::TempDir;

TEST(BotSkillTest, EachSkillAimsAroundTheBestAngleWithItsSpread) {
  struct Case {
    BotSkill skill;
    double spread;
  };
  for (const Case c : {Case{BotSkill::perfect, 0.0}, Case{BotSkill::good, 8.0}, Case{BotSkill::casual, 25.0}}) {
    std::mt19937 random(7);
    double sum = 0.0, squares = 0.0;
    constexpr int kDraws = 4000;
    for (int i = 0; i < kDraws; ++i) {
      const float angle = app::DrawAimAngle(c.skill, random);
      ASSERT_GE(angle, -108.0f) << "the aim stays on the dial";
      ASSERT_LE(angle, 0.0f);
      sum += angle;
      squares += angle * angle;
    }
    const double mean = sum / kDraws, deviation = std::sqrt(squares / kDraws - mean * mean);
    EXPECT_NEAR(mean, -53.5, 1.0) << app::BotSkillName(c.skill);
    // The casual spread is clipped a little at the dial's ends.
    EXPECT_NEAR(deviation, c.spread, c.spread * 0.08 + 1e-3) << app::BotSkillName(c.skill);
  }
}

TEST(BotSkillTest, RandomTapsAtAnyMomentOfOneSweepAndNamesRoundTrip) {
  std::mt19937 random(3);
  int lowest = 1000, highest = -1;
  for (int i = 0; i < 2000; ++i) {
    const int delay = app::RandomTapDelay(1.0f, random);
    lowest = std::min(lowest, delay);
    highest = std::max(highest, delay);
  }
  EXPECT_EQ(lowest, 0);
  EXPECT_EQ(highest, 59) << "one sweep of a second is 60 frames";
  for (BotSkill skill : {BotSkill::perfect, BotSkill::good, BotSkill::casual, BotSkill::random}) {
    EXPECT_EQ(app::ParseBotSkill(app::BotSkillName(skill)), skill);
  }
  EXPECT_FALSE(app::ParseBotSkill("great"));
  EXPECT_FALSE(app::ParseBotSkill(""));
}

TEST(SessionRecorderTest, WaitsCountFromTheFrameAfterEachStep) {
  TempDir dir;
  const auto path = (dir.Path() / "taps.txt").string();
  {
    app::SessionRecorder recorder(path);
    ASSERT_TRUE(recorder.ok());
    recorder.Begin(2);
    recorder.Tap(7, "a/b");
    recorder.Host(8, true);  // the very next frame: no wait
    recorder.Comment("note");
    recorder.Tap(20, "c");
    recorder.Host(25, false);
    recorder.End(30);
  }
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "frames 5\ntap a/b\nhost reward\n# note\nframes 11\ntap c\nframes 4\nhost close\nframes 4\n");
  EXPECT_NE(app::CheckWritable((dir.Path() / "no" / "such" / "dir").string()), "");
  EXPECT_EQ(app::CheckWritable((dir.Path() / "fine.txt").string()), "");
}

// The whole game in this process, played by the bot.
class AutoPlayerTest : public ::testing::Test {
 protected:
  // The test main has made sure the assets are there, or the run has failed.
  void SetUp() override { assets_ = std::getenv("TAPBRAWL_ASSETS"); }

  std::unique_ptr<GameSession> NewSession() {
    return std::make_unique<GameSession>(assets_, data_.Path() / std::to_string(++sessions_));
  }
  // Boots a fresh install and lets the bot play `options.fights` fights.
  app::AutoPlayer& Play(GameSession& session, app::AutoPlayOptions options, bool ads = true) {
    engine::Random::Seed(kSeed);
    GameSession::Options boot;
    boot.adsAvailable = ads;
    EXPECT_TRUE(session.Boot(boot));
    auto& bot = engine::Application::Current().AddSystem(std::make_unique<app::AutoPlayer>(std::move(options)));
    EXPECT_TRUE(session.RunUntil([] { return engine::Application::Current().quitRequested(); }, 60.0f * 20))
        << "the bot finishes";
    return bot;
  }
  // The whole dump, as `dump FILE` writes it.
  static nlohmann::json Dump(const TempDir& dir) {
    app::ScriptRunner script;
    app::RegisterGameCommands(script);
    const auto path = (dir.Path() / "dump.json").string();
    EXPECT_EQ(script.WriteDump(path), "");
    std::ifstream in(path);
    return nlohmann::json::parse(in);
  }

  static constexpr std::uint32_t kSeed = 41;
  std::string assets_;
  TempDir data_;
  int sessions_ = 0;
};

TEST_F(AutoPlayerTest, AFreshInstallIsPlayedThroughTheTutorialAndTheNextFights) {
  auto session = NewSession();
  std::vector<app::FightRecord> fights;
  app::AutoPlayOptions options;
  options.fights = 3;
  options.skill = BotSkill::perfect;
  options.onFight = [&](const app::FightRecord& record) { fights.push_back(record); };
  app::AutoPlayer& bot = Play(*session, options, false);

  EXPECT_EQ(bot.stuck(), "");
  EXPECT_EQ(bot.fightsDone(), 3);
  ASSERT_EQ(fights.size(), 3u);
  EXPECT_TRUE(engine::Prefs::HasKey("show_daily")) << "the intro was passed";
  EXPECT_TRUE(engine::Prefs::HasKey("first_start")) << "the tutorial was passed";
  auto& progress = game::GameConfigMgr::getInstance();
  for (std::size_t i = 0; i < fights.size(); ++i) {
    const app::FightRecord& f = fights[i];
    EXPECT_EQ(f.fight, static_cast<int>(i) + 1);
    EXPECT_GT(f.playerTurns, 0);
    EXPECT_GT(f.damageDealt, 0);
    EXPECT_FALSE(f.revived || f.boosted || f.weakened) << "no videos without adverts";
    if (i > 0) {
      EXPECT_EQ(f.level, fights[i - 1].level + (fights[i - 1].won ? 1 : 0));
    }
  }
  EXPECT_TRUE(fights[0].won) << "the guided first fight is won";
  EXPECT_EQ(fights[0].level, 1);
  EXPECT_GT(fights[0].coinsAfter, fights[0].coinsBefore) << "the plain collect pays";
  EXPECT_EQ(bot.wins(), static_cast<int>(std::count_if(fights.begin(), fights.end(), [](auto& f) { return f.won; })));
  EXPECT_EQ(progress.GameLevel(), 1 + bot.wins());
  EXPECT_EQ(fights.back().coinsAfter, progress.SelfMoney());
  EXPECT_EQ(bot.Summary(), "fights 3, wins " + std::to_string(bot.wins()) + ", level " +
                               std::to_string(progress.GameLevel()) + ", coins " + std::to_string(progress.SelfMoney()));
}

TEST_F(AutoPlayerTest, ARecordedSessionReplaysToTheSameEnd) {
  TempDir dir;
  const auto script = (dir.Path() / "session.txt").string();
  nlohmann::json recorded;
  {
    auto session = NewSession();
    app::SessionRecorder recorder(script);
    app::AutoPlayOptions options;
    options.fights = 3;
    options.skill = BotSkill::casual;
    options.seed = 5;
    options.takeVideos = true;
    options.recorder = &recorder;
    Play(*session, options);
    recorded = Dump(dir);
  }
  std::ifstream in(script);
  std::stringstream text;
  text << in.rdbuf();
  ASSERT_NE(text.str().find("tap mainuiPanel/power/powerTouch"), std::string::npos) << text.str();
  ASSERT_NE(text.str().find("host "), std::string::npos) << "adverts were answered";

  auto session = NewSession();
  engine::Random::Seed(kSeed);
  ASSERT_TRUE(session->Boot(GameSession::Options()));
  app::ScriptRunner runner;
  app::RegisterGameCommands(runner);
  ASSERT_EQ(runner.LoadText(text.str(), "session.txt"), "");
  while (runner.BeforeFrame()) session->Frame();
  ASSERT_EQ(runner.exitCode(), 0);
  const nlohmann::json replayed = Dump(dir);
  EXPECT_EQ(replayed["progress"], recorded["progress"]);
  EXPECT_EQ(replayed["frame"], recorded["frame"]);
  EXPECT_EQ(replayed, recorded);
}

}  // namespace
