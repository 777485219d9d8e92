/*
 * Checks the automatic player from its parts up to whole campaigns. The first tests take the aim
 * and delay draws and the recorder's text on their own. The fixture then boots the game in this
 * process under a fixed engine seed, adds the bot as an application system and steps frames until
 * a quit is requested. Fight records, stored progress and a parsed dump show how a run ended. Two
 * tests compare complete runs, recorded against replayed and poses written at once against poses
 * deferred, so both runs must start from the same seed and a data folder of their own.
 */
#include <cmath>
#include <limits>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include <limits>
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
    // The deviation is the root of the mean square less the squared mean. The dial's ends lie 54.5
    // and 53.5 degrees from the expected centre, a little over two casual spreads, so few casual
    // draws reach them. The allowance grows with the spread: 0.641 for good, 2.001 for casual, and
    // only 0.001 for perfect, whose draws must all but coincide.
    const double mean = sum / kDraws, deviation = std::sqrt(squares / kDraws - mean * mean);
    EXPECT_NEAR(mean, -53.5, 1.0) << app::BotSkillName(c.skill);
    // The casual spread is clipped a little at the dial's ends.
    EXPECT_NEAR(deviation, c.spread, c.spread * 0.08 + 1e-3) << app::BotSkillName(c.skill);
  }
}

TEST(BotSkillTest, RandomTapsAtAnyMomentOfOneSweepAndNamesRoundTrip) {
  std::mt19937 random(3);
  // Both start outside the expected delays of 0 to 59, so the first draw replaces them.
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
    // The inner block destroys the recorder before the file is opened for reading, so the text
    // compared is what it leaves behind when it is gone.
    app::SessionRecorder recorder(path);
    ASSERT_TRUE(recorder.ok());
    // The first wait counts from the start frame itself, 7 - 2 = 5. Later waits leave out the
    // frame of the step before: 20 - 8 - 1 = 11, 25 - 20 - 1 = 4, and 30 - 25 - 1 = 4 for the end.
    // The comment takes no frame and does not shift the count.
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

  // Each call numbers a new folder below the test's own, so a second session in one test does not
  // find the first one's save.
  std::unique_ptr<GameSession> NewSession() {
    return std::make_unique<GameSession>(assets_, data_.Path() / std::to_string(++sessions_));
  }
  // Boots a fresh install and lets the bot play `options.fights` fights.
  app::AutoPlayer& Play(GameSession& session, app::AutoPlayOptions options, bool ads = true) {
    // Seeding comes before the boot, so whatever the boot draws is repeatable too. A replay has to
    // seed at the same point.
    engine::Random::Seed(kSeed);
    GameSession::Options boot;
    boot.adsAvailable = ads;
    // The checks here are EXPECT because a fatal ASSERT cannot be used in a function that returns
    // a value. A failed boot is therefore reported and the function still goes on.
    EXPECT_TRUE(session.Boot(boot));
    // The application takes ownership of the bot, so the returned reference must not be used after
    // the application has gone.
    auto& bot = engine::Application::Current().AddSystem(std::make_unique<app::AutoPlayer>(std::move(options)));
    EXPECT_TRUE(session.RunUntil([] { return engine::Application::Current().quitRequested(); }, 60.0f * 20))
        << "the bot finishes";
    return bot;
  }
  // The whole dump, as `dump FILE` writes it.
  static nlohmann::json Dump(const TempDir& dir) {
    // The runner executes no script here; it only lends the dump its registered game commands. The
    // dump describes the running game, so the session must still be alive.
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
  // Fatal, since fights[0] and fights.back() are read below.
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
      // Only a win moves the level on. A win at level 1 puts the next fight at level 2, and a loss
      // there means level 2 again.
      EXPECT_EQ(f.level, fights[i - 1].level + (fights[i - 1].won ? 1 : 0));
    }
  }
  EXPECT_TRUE(fights[0].won) << "the guided first fight is won";
  EXPECT_EQ(fights[0].level, 1);
  EXPECT_GT(fights[0].coinsAfter, fights[0].coinsBefore) << "the plain collect pays";
  EXPECT_EQ(bot.wins(), static_cast<int>(std::count_if(fights.begin(), fights.end(), [](auto& f) { return f.won; })));
  // The level starts at 1 and gains one for each win, so three wins end at level 4.
  EXPECT_EQ(progress.GameLevel(), 1 + bot.wins());
  EXPECT_EQ(fights.back().coinsAfter, progress.SelfMoney());
  EXPECT_EQ(bot.Summary(), "fights 3, wins " + std::to_string(bot.wins()) + ", level " +
                               std::to_string(progress.GameLevel()) + ", coins " + std::to_string(progress.SelfMoney()));
}

// A fortune of coins buys a bounded number of levels between two fights,
// instead of levels until the bot gives up on the next fight.
TEST_F(AutoPlayerTest, AFortuneOfCoinsBuysSomeLevelsAndThePlayGoesOn) {
  auto session = NewSession();
  // The stored player and the coins are written before Play boots the session, so that the boot
  // reads them.
  GameSession::StoreReturningPlayer(4);
  // At the largest int, adding even one coin without a limit would overflow.
  engine::Prefs::SetInt("self_money", std::numeric_limits<int>::max());
  app::AutoPlayOptions options;
  options.fights = 2;
  app::AutoPlayer& bot = Play(*session, options, false);

  EXPECT_EQ(bot.stuck(), "");
  EXPECT_EQ(bot.fightsDone(), 2);
  auto& progress = game::GameConfigMgr::getInstance();
  EXPECT_GT(progress.SelfTiLiLevel() + progress.SelfPowerLevel(), 10) << "it bought levels";
  // This bounds the spending, and it also fails for a balance that has wrapped round to a negative
  // number.
  EXPECT_GT(progress.SelfMoney(), std::numeric_limits<int>::max() / 2) << "and the coins stayed near the top";
}

TEST_F(AutoPlayerTest, ARecordedSessionReplaysToTheSameEnd) {
  TempDir dir;
  const auto script = (dir.Path() / "session.txt").string();
  nlohmann::json recorded;
  {
    // Session and recorder both end with this block, before the script is read and the second
    // session begins. Only the script text and the parsed dump outlive it.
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
  // The replay would prove less if the bot had bought no power upgrade or met no advert, so the
  // recording must hold both kinds of step.
  ASSERT_NE(text.str().find("tap mainuiPanel/power/powerTouch"), std::string::npos) << text.str();
  ASSERT_NE(text.str().find("host "), std::string::npos) << "adverts were answered";

  auto session = NewSession();
  // The engine gets the same seed as in Play, again before the boot. The bot's own seed is not
  // needed, because the taps it chose are already in the script.
  engine::Random::Seed(kSeed);
  ASSERT_TRUE(session->Boot(GameSession::Options()));
  app::ScriptRunner runner;
  app::RegisterGameCommands(runner);
  ASSERT_EQ(runner.LoadText(text.str(), "session.txt"), "");
  while (runner.BeforeFrame()) session->Frame();
  ASSERT_EQ(runner.exitCode(), 0);
  const nlohmann::json replayed = Dump(dir);
  // The narrow comparisons come first, so a failure shows whether progress or timing drifted
  // before the whole dumps are printed.
  EXPECT_EQ(replayed["progress"], recorded["progress"]);
  EXPECT_EQ(replayed["frame"], recorded["frame"]);
  EXPECT_EQ(replayed, recorded);
}

// Whether a node at or below `node` owes a pose.
bool Owes(const engine::Transform& node) {
  // A node without a pose owner owes nothing itself, but its children are still searched.
  if (node.poseOwner() && node.poseOwner()->owed()) return true;
  for (int i = 0; i < node.childCount(); ++i) {
    if (Owes(node.GetChild(i))) return true;
  }
  return false;
}

// Where every node of every scene stands, as the renderer reads it.
std::vector<glm::mat4> Placements() {
  std::vector<glm::mat4> placements;
  // A std::function, because the lambda has to call itself by name. Parents are added before their
  // children, in child order, so equal indexes in two runs mean the same node as long as the
  // hierarchies match.
  std::function<void(const engine::Transform&)> walk = [&](const engine::Transform& node) {
    placements.push_back(node.localToWorldMatrix());
    for (int i = 0; i < node.childCount(); ++i) walk(node.GetChild(i));
  };
  engine::SceneManager& scenes = engine::Application::Current().Scenes();
  for (int s = 0; s < scenes.sceneCount(); ++s) {
    for (int r = 0; r < scenes.GetSceneAt(s).rootCount(); ++r) walk(scenes.GetSceneAt(s).GetRoot(r).transform());
  }
  return placements;
}

// Poses are written only when a node is looked at. A campaign played that
// way ends exactly as one that writes every pose at once: same fights, same
// stored progress, same dump; and a frame drawn now and then shows the same
// poses, while the fighters' nodes owe theirs in between.
TEST_F(AutoPlayerTest, PosesLeftUnwrittenUntilSeenChangeNothing) {
  struct Run {
    std::vector<std::string> fights;
    nlohmann::json dump;
    std::vector<std::vector<glm::mat4>> drawn;
    int owedFrames = 0;  // drawn frames where the opponent's nodes still owed their pose
  };
  auto play = [&](bool defer) {
    // The switch is static and outlasts the session. It is set before the boot, and each run turns
    // deferring back on when it ends, whichever way it played.
    engine::Animator::DeferPoses(defer);
    Run run;
    auto session = NewSession();
    engine::Random::Seed(kSeed);
    GameSession::Options boot;
    EXPECT_TRUE(session->Boot(boot));
    app::AutoPlayOptions options;
    options.fights = 3;
    options.skill = BotSkill::casual;
    options.seed = 9;
    options.takeVideos = true;
    // Each record is kept as its CSV row, so one string comparison covers all the columns.
    options.onFight = [&](const app::FightRecord& record) { run.fights.push_back(app::FightCsvRow(record)); };
    engine::Application::Current().AddSystem(std::make_unique<app::AutoPlayer>(std::move(options)));
    int frame = 0;
    EXPECT_TRUE(session->RunUntil(
        [&] {
          // Frames 157, 314, 471 and so on are sampled. The count starts at 0 in both runs, so
          // sample i is the same frame in each.
          if (++frame % 157 == 0) {
            const engine::Animator* enemy = game::DamageCalculation::getInstance().EnemyAnim().Get();
            // Debts are counted before Placements runs, because reading the world matrices counts
            // as looking at the nodes and makes them write their poses.
            if (enemy && Owes(enemy->transform())) ++run.owedFrames;
            run.drawn.push_back(Placements());
          }
          return engine::Application::Current().quitRequested();
        },
        60.0f * 20));
    TempDir dir;
    run.dump = Dump(dir);
    engine::Animator::DeferPoses(true);
    return run;
  };
  const Run atOnce = play(false);
  const Run deferred = play(true);
  ASSERT_EQ(atOnce.fights.size(), 3u);
  EXPECT_EQ(deferred.fights, atOnce.fights);
  EXPECT_EQ(deferred.dump, atOnce.dump);
  // More than 10 samples means that the run lasted at least 11 * 157 = 1727 frames.
  ASSERT_GT(atOnce.drawn.size(), 10u);
  ASSERT_EQ(deferred.drawn.size(), atOnce.drawn.size());
  for (std::size_t i = 0; i < atOnce.drawn.size(); ++i) {
    EXPECT_EQ(deferred.drawn[i], atOnce.drawn[i]) << "drawn frame " << i;  // bit for bit
  }
  EXPECT_EQ(atOnce.owedFrames, 0);
  // More than half of the samples must find a debt: with 21 samples, 21 / 2 is 10, so at least 11.
  EXPECT_GT(deferred.owedFrames, static_cast<int>(deferred.drawn.size()) / 2) << "poses wait until seen";
}

}  // namespace
