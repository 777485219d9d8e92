/*
 * Plays the tutorial in the booted game, where stored preferences decide which guide step opens.
 * Tests therefore write their preferences before booting, then wait for the guide panel, tap it
 * and read the fight, the progress and the stored keys. A step has to be gone before the next
 * wait, or that wait would return the old one at once. Two more fixtures build on this: one
 * compares the captions with the lobby's words in both languages, the other runs on an asset tree
 * without the guide panel.
 */
#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "GameSessionTest.h"
#include "engine/anim/Animator.h"
#include "engine/io/Prefs.h"
#include "game/ui/main/GaugeMath.h"
#include "tests/support/CaseName.h"

// A new player's first launch: the intro, the guided first fight, then the
// upgrade step at level 2 and the boss guide at level 3, through taps.
namespace ui_test {
namespace {

using game::GameStatus;

class FirstFightTest : public GameSessionTest {
 protected:
  // Runs until a guide step is open and returns its node, or null.
  engine::GameObject* WaitForGuide() {
    // The result is not checked here: after 20 seconds without a guide the function returns null,
    // and the caller's assertion reports it.
    RunUntil([this] { return Ui("PlayerGuidePanel") != nullptr; }, 20.0f);
    return Ui("PlayerGuidePanel");
  }
  // Taps the open guide step and runs until it is gone.
  void TapGuide(const std::string& area) {
    Tap("PlayerGuidePanel/" + area);
    // Waiting for the panel to go lets a following wait find the next step and not this one. A
    // failed assertion here leaves only this helper, not the calling test.
    ASSERT_TRUE(RunUntil([this] { return Ui("PlayerGuidePanel") == nullptr; }, 1.0f)) << "a tap closes the step";
  }
};

TEST_F(FirstFightTest, TheIntroLeadsToTheLobbyWithTheFirstGuideStep) {
  Boot();
  ASSERT_TRUE(Ui("ZanfoDailyPanel"));
  EXPECT_FALSE(Shown("mainuiPanel")) << "the main screen waits for the intro";
  // Already stored while the intro is still open, before anything is tapped.
  EXPECT_TRUE(engine::Prefs::HasKey("show_daily"));
  Tap("ZanfoDailyPanel/letMe");
  Frame();
  EXPECT_TRUE(Shown("mainuiPanel"));
  ASSERT_TRUE(WaitForGuide()) << "step 1 points at the start button";
  EXPECT_TRUE(engine::Prefs::HasKey("first_start")) << "stored as soon as the step opens";
  EXPECT_EQ(Referee().gameStatus(), GameStatus::ready);
}

TEST_F(FirstFightTest, TheGuidedFightShowsSeventyPercentThenStrikesTwiceThePower) {
  // Marks the intro as seen, so the first guide step opens without it.
  engine::Prefs::SetInt("show_daily", 1);
  // With 15 the product 15 × 0.7 is 10.5, so the two roundings differ: the gauge shows 10 while
  // the blow takes 11.
  engine::Prefs::SetInt("self_power_value", 15);
  Boot();
  ASSERT_TRUE(WaitForGuide());
  TapGuide("target");
  EXPECT_NE(Referee().gameStatus(), GameStatus::ready) << "completing step 1 starts the fight";

  // The pointer turns by itself to -40°; the gauge shows 15 × 0.7 truncated.
  ASSERT_TRUE(WaitForGuide()) << "step 2";
  EXPECT_FALSE(Shown("mainuiPanel/power/powerTouch")) << "no tap area of its own";
  EXPECT_FALSE(Shown("mainuiPanel/freeUpRoot")) << "no boost in the first fight";
  EXPECT_EQ(TextAt("mainuiPanel/power/powerGo/currPower"), "10");
  // Read before the tap, because the tap itself lands the blow.
  const int enemyFull = Referee().EnemyLastHp();
  TapGuide("djpmTarget");
  EXPECT_EQ(enemyFull - Referee().EnemyLastHp(), 11) << "the battle rounds 0.7 × 15 up";

  // The opponent strikes at once (no weaken offer), then step 3 at -53.5°.
  ASSERT_TRUE(WaitForGuide()) << "step 3";
  EXPECT_FALSE(Shown("mainuiPanel/weakenRoot"));
  EXPECT_LT(Referee().SelfLastHp(), Referee().SelfHp()) << "the opponent struck";
  EXPECT_EQ(TextAt("mainuiPanel/power/powerGo/currPower"), "15");
  // Taken anew, since the first blow has already lowered the opponent's health.
  const int enemyBefore = Referee().EnemyLastHp();
  TapGuide("target");
  // Twice 15 is 30, but a blow cannot take more than what is left, hence the smaller of the two.
  EXPECT_EQ(enemyBefore - Referee().EnemyLastHp(), std::min(30, enemyBefore)) << "twice the power";
  EXPECT_EQ(Referee().currHuiIdx(), 0) << "guided turns are not counted, so no speech";
  EXPECT_FALSE(log.Contains("currSpeakCfg.id="));
}

TEST_F(FirstFightTest, TheUpgradeStepAtLevelTwoEndsFirstPlayOnlyWhenDone) {
  // These three place the player at level 2 with the intro and the first step done, so the upgrade
  // step is the next to open.
  engine::Prefs::SetInt("show_daily", 1);
  engine::Prefs::SetInt("first_start", 1);
  engine::Prefs::SetInt("game_level", 2);
  Boot();
  ASSERT_TRUE(WaitForGuide()) << "step 4 points at the upgrades";
  EXPECT_FALSE(engine::Prefs::HasKey("first_upgrade_attr")) << "written only once the step is done";
  EXPECT_TRUE(Progress().IsFirstPlay());
  // Exactly the price of one level, set before the level is read so that the comparison below
  // covers only the tap.
  Progress().SelfMoney(Progress().UpgradeTiLiNeedMoney());
  const int level = Progress().SelfTiLiLevel();
  // The step's tap over the stamina button also buys the level, exactly once.
  Tap("mainuiPanel/attrRoot/bottonGroup/bottomLeftGroup");
  Frame();
  EXPECT_EQ(Ui("PlayerGuidePanel"), nullptr);
  EXPECT_EQ(Progress().SelfTiLiLevel(), level + 1);
  EXPECT_TRUE(engine::Prefs::HasKey("first_upgrade_attr"));
  EXPECT_FALSE(Progress().IsFirstPlay());
}

TEST_F(FirstFightTest, TheBossGuideShowsAtLevelThreeEvenAfterFirstPlay) {
  StoreReturningPlayer(3);
  // Has to follow the call above, so that the key is certain to be absent and the boss step counts
  // as not yet shown.
  engine::Prefs::DeleteKey("show_boss_guide");
  Boot();
  ASSERT_TRUE(WaitForGuide()) << "step 5 over the boss bar";
  EXPECT_TRUE(Shown("mainuiPanel/bossRoot"));
  TapGuide("bossClick");
  EXPECT_TRUE(engine::Prefs::HasKey("show_boss_guide"));
}

// The comparisons are strict, so rectangles that merely share an edge do not overlap: one spanning
// 0 to 10 and one starting at 10 give 10 < 10, which is false.
bool Overlap(const engine::RectTransform::CanvasRect& a, const engine::RectTransform::CanvasRect& b) {
  return a.min.x < b.min.x + b.size.x && b.min.x < a.min.x + a.size.x && a.min.y < b.min.y + b.size.y &&
         b.min.y < a.min.y + a.size.y;
}

struct GuideWordsCase {
  const char* step;
  // Written before the game boots; together they select the guide step under test.
  std::vector<std::pair<std::string, int>> prefs;
  // Node paths of the step's texts, each of which must be visible when it is checked.
  std::vector<std::string> captions;
};

const std::vector<GuideWordsCase> kGuideWords = {
    {"step 1", {{"show_daily", 1}}, {"PlayerGuidePanel/msgRoot"}},
    {"step 4", {{"show_daily", 1}, {"first_start", 1}, {"game_level", 2}}, {"PlayerGuidePanel/msgRoot"}},
    {"step 5",
     {{"is_first_play", 1}, {"show_daily", 1}, {"first_start", 1}, {"first_upgrade_attr", 1}, {"game_level", 3}},
     {"PlayerGuidePanel/msgRoot", "PlayerGuidePanel/bossClick/tip"}},
};

// Each step is combined with each language, so the three steps make six runs.
class GuideWordsTest : public FirstFightTest,
                       public testing::WithParamInterface<std::tuple<GuideWordsCase, game::LanguageType>> {};

// The boss step's hint lay over the start button's words, and step 1's box
// over the upgrade buttons' labels: no caption of a guide step covers words
// of the lobby, in either language.
TEST_P(GuideWordsTest, NoGuideCaptionCoversWordsOfTheLobby) {
  const auto& [c, language] = GetParam();
  for (const auto& [key, value] : c.prefs) engine::Prefs::SetInt(key, value);
  Boot(true, language);
  ASSERT_TRUE(WaitForGuide());
  Seconds(2.0f);  // past the moment the narrator would speak
  std::vector<std::pair<std::string, engine::RectTransform::CanvasRect>> words;
  for (const engine::Text* text : Ui("mainuiPanel")->GetComponentsInChildren<engine::Text>()) {
    // Empty texts are left out because they draw nothing that could be covered.
    if (!text->text().empty()) words.emplace_back(text->text(), text->InkRect());
  }
  // The start button's words are a picture and not a text component, so the loop above cannot find
  // them and they are added by hand.
  words.emplace_back("the start button",
                     Widget<engine::Image>("mainuiPanel/toBattleTouch/kaidou/imgToBattle").rectTransform()->WorldRect());
  const auto window = dynamic_cast<engine::RectTransform&>(Ui("PlayerGuidePanel/maskImg")->transform()).WorldRect();
  for (const std::string& caption : c.captions) {
    // A hidden caption would cover nothing visible and prove nothing, so it has to be shown before
    // its rectangle is compared.
    ASSERT_TRUE(Shown(caption)) << caption;
    const auto rect = dynamic_cast<engine::RectTransform&>(Ui(caption)->transform()).WorldRect();
    for (const auto& [what, ink] : words) {
      // The centre decides: words that reach only partly into the window still count as covered
      // ground unless their middle lies inside it.
      if (window.Contains(ink.Center())) continue;  // the highlighted widget's own words
      EXPECT_FALSE(Overlap(rect, ink)) << caption << " covers " << what;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    StepsAndLanguages, GuideWordsTest,
    testing::Combine(testing::ValuesIn(kGuideWords), testing::Values(game::LanguageType::ch, game::LanguageType::en)),
    [](const testing::TestParamInfo<GuideWordsTest::ParamType>& info) {
      // Step names such as "step 1" contain a space, which a test name may not, so they are
      // converted before the language is appended.
      return tapbrawl_test::CaseName(std::get<0>(info.param).step) +
             (std::get<1>(info.param) == game::LanguageType::en ? "_en" : "_ch");
    });

// The build's assets without the tutorial panel, as a damaged install would be.
class MissingGuideTest : public FirstFightTest {
 protected:
  void SetUp() override {
    const char* assets = std::getenv("TAPBRAWL_ASSETS");
    if (!assets || !*assets) FAIL() << "TAPBRAWL_ASSETS is not set";
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folders.
    root_ = fs::temp_directory_path() / ("tapbrawl-noguide-" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process id may have left, since creating a link
    // over an existing entry fails.
    fs::remove_all(root_);
    LinkAllBut(assets, root_, fs::path("ui") / "panel" / "PlayerGuidePanel.json");
    setenv("TAPBRAWL_ASSETS", root_.c_str(), 1);
    FirstFightTest::SetUp();
    setenv("TAPBRAWL_ASSETS", assets, 1);
  }
  void TearDown() override {
    // The game is taken down before the files it was started with are removed.
    FirstFightTest::TearDown();
    // Removes the links themselves and does not follow them, so the real assets stay untouched.
    std::filesystem::remove_all(root_);
  }

 private:
  // Mirrors `from` into `to` with symbolic links, leaving out `skip` (relative).
  static void LinkAllBut(const std::filesystem::path& from, const std::filesystem::path& to,
                         const std::filesystem::path& skip) {
    namespace fs = std::filesystem;
    fs::create_directories(to);
    for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
      const fs::path name = entry.path().filename();
      // The part of the skipped path that belongs to this folder: "ui" at the top, then "panel",
      // then the file itself.
      const fs::path first = *skip.begin();
      if (name != first) {
        // One link stands for a whole folder when the skipped file is not below it, so only the
        // root, "ui" and "panel" become real folders.
        fs::create_symlink(entry.path(), to / name);
      } else if (entry.is_directory()) {
        // Goes one level down with the first part removed, so "ui/panel/PlayerGuidePanel.json"
        // becomes "panel/PlayerGuidePanel.json". In the last folder the name matches a plain file,
        // neither branch applies, and the file is left out.
        LinkAllBut(entry.path(), to / name, skip.lexically_relative(first));
      }
    }
  }
  // Root of the linked asset tree, made in the set-up and deleted in the tear-down.
  std::filesystem::path root_;
};

TEST_F(MissingGuideTest, AFirstFightWithoutTheGuideStillMovesOn) {
  engine::Prefs::SetInt("show_daily", 1);
  Boot();
  // The failed load of the guide is logged, which proves that the panel really is absent from this
  // run.
  EXPECT_TRUE(log.Contains("panel is null"));
  // Tapped directly, because there is no guide step whose completion would start the fight.
  Tap("mainuiPanel/toBattleTouch");
  const int enemyFull = Referee().EnemyHp();
  ASSERT_TRUE(RunUntil([&] { return Referee().EnemyLastHp() < enemyFull; }, 20.0f))
      << "the guided blow is struck without its guide";
  ASSERT_TRUE(RunUntil([] { return Referee().gameStatus() == GameStatus::end; }, 60.0f)) << "the fight reaches its end";
}

}  // namespace
}  // namespace ui_test
