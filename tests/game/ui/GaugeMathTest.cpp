/*
 * Checks the pure rules behind the battle gauge, the lobby texts and the enemy's speech, without
 * starting a game. The gauge cases follow one chain: the pointer's angle gives a strength, and the
 * strength gives both the grade and the damage shown. The lobby cases derive bars and captions
 * from the level, and the speech cases pick a line from small tables built in the test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/data/InBattleEnemySpeakConfig.h"
#include "game/ui/main/EnemySpeech.h"
#include "game/ui/main/GaugeMath.h"
#include "game/ui/main/LobbyRules.h"

namespace game {
namespace {

// One stop of the pointer with the results expected from it; the damage is the strength times a
// power of 20, rounded up.
struct GaugeCase {
  float angle;
  double per;
  PowerGrade grade;
  int damageAtPower20;
};

// Where the pointer stops, what the blow is worth, and what the gauge shows.
TEST(GaugeMathTest, StopAngleGivesStrengthGradeAndShownDamage) {
  // Down to -53.5° the strength is |angle| / 53.5, and beyond that (109 - |angle|) / 55.5, so both
  // sides meet at 1. At -80° that is 29 / 55.5 = 0.5225, which is excellent, and 0.5225 × 20 =
  // 10.45 is shown as 11.
  const std::vector<GaugeCase> cases = {
      {0.0f, 0.0, PowerGrade::ordinary, 0},            // the very start of a sweep still strikes, with 0
      {-53.5f, 1.0, PowerGrade::perfect, 20},          // the sweet spot
      {-108.0f, 1.0 / 55.5, PowerGrade::ordinary, 1},  // the far end: 0.018 of the power, rounded up
      {-30.0f, 30.0 / 53.5, PowerGrade::excellent, 12},
      {-80.0f, 29.0 / 55.5, PowerGrade::excellent, 11},
      {-90.0f, 19.0 / 55.5, PowerGrade::ordinary, 7},
      {-21.0f, 21.0 / 53.5, PowerGrade::ordinary, 8},  // just before excellent (21.4°)
      {-21.5f, 21.5 / 53.5, PowerGrade::excellent, 9},
      {-37.0f, 37.0 / 53.5, PowerGrade::excellent, 14},  // just before perfect (37.45°)
      {-37.5f, 37.5 / 53.5, PowerGrade::perfect, 15},
      {-70.0f, 39.0 / 55.5, PowerGrade::perfect, 15},  // perfect until 70.15°
      {-70.5f, 38.5 / 55.5, PowerGrade::excellent, 14},
      {-86.5f, 22.5 / 55.5, PowerGrade::excellent, 9},  // excellent until 86.8°
      {-87.0f, 22.0 / 55.5, PowerGrade::ordinary, 8},
  };
  for (const GaugeCase& c : cases) {
    SCOPED_TRACE(c.angle);
    const double per = GaugeMath::StrengthAt(c.angle);
    EXPECT_NEAR(per, c.per, 1e-6);
    EXPECT_EQ(GaugeMath::GradeOf(per), c.grade);
    EXPECT_EQ(GaugeMath::ShownDamage(per, 20), c.damageAtPower20);
  }
}

// The limits are 0.4f, about 0.400000006, and 0.7f, about 0.699999988, compared as doubles. A
// strength equal to a limit already earns the higher grade, and 0.69999998 falls just short of
// perfect.
TEST(GaugeMathTest, GradeThresholdsAreTheSinglePrecisionValues) {
  EXPECT_EQ(GaugeMath::GradeOf(0.4), PowerGrade::ordinary) << "0.4 as a double lies below the float 0.4";
  EXPECT_EQ(GaugeMath::GradeOf(static_cast<double>(0.4f)), PowerGrade::excellent);
  EXPECT_EQ(GaugeMath::GradeOf(static_cast<double>(0.7f)), PowerGrade::perfect);
  EXPECT_EQ(GaugeMath::GradeOf(0.69999998), PowerGrade::excellent);
}

TEST(GaugeMathTest, StrengthStaysWithinZeroAndOneOverTheWholeSweep) {
  // 0.25 is exact in binary, so the steps add up without error and the loop does reach -108
  // itself.
  for (float angle = 0.0f; angle >= -108.0f; angle -= 0.25f) {
    const float per = GaugeMath::StrengthAt(angle);
    EXPECT_GE(per, 0.0f) << angle;
    EXPECT_LE(per, 1.0f) << angle;
  }
}

TEST(GaugeMathTest, TheFirstGuidedBlowShowsSeventyPercentTruncatedWhileTheBattleRoundsUp) {
  // Power 15: the gauge shows 10, the battle deals ceil(0.7f × 15) = 11.
  EXPECT_EQ(GaugeMath::GuidedPreview(15), 10);
  // 0.7 × 15 is 10.5: the preview cuts it to 10, while the shown damage rounds it up to 11.
  EXPECT_EQ(GaugeMath::ShownDamage(static_cast<double>(0.7f), 15), 11);
  // A strength above 1 is not clamped, which is what lets a blow deal double.
  EXPECT_EQ(GaugeMath::ShownDamage(2.0, 15), 30) << "every later guided blow takes twice the power";
}

TEST(GaugeMathTest, BoostedPowerIsShownAndDealt) {
  // A boost makes power 20 into 30; a perfect tap then shows 30.
  EXPECT_EQ(GaugeMath::ShownDamage(1.0, 30), 30);
}

struct ChapterCase {
  int level;
  float fill;
  int chapter;
};

// Ten levels make a chapter, and the tenth fills the bar instead of emptying it. Level 105 is the
// fifth level of chapter 11, so the bar stands at 0.5; level 10 still belongs to chapter 1 and
// level 11 opens chapter 2.
TEST(LobbyRulesTest, ChapterBarAndCaptionFollowTheLevel) {
  const std::vector<ChapterCase> cases = {{1, 0.1f, 1},  {9, 0.9f, 1},  {10, 1.0f, 1},  {11, 0.1f, 2},
                                          {20, 1.0f, 2}, {21, 0.1f, 3}, {105, 0.5f, 11}};
  for (const ChapterCase& c : cases) {
    SCOPED_TRACE(c.level);
    EXPECT_FLOAT_EQ(LobbyRules::ChapterFill(c.level), c.fill);
    EXPECT_EQ(LobbyRules::ChapterNumber(c.level), c.chapter);
  }
  // The first argument is the level, not the chapter: 11 becomes chapter 2 in the caption.
  EXPECT_EQ(LobbyRules::ChapterCaption(11, "铁拳王", LanguageType::ch), "章节 2 铁拳王");
  EXPECT_EQ(LobbyRules::ChapterCaption(11, "Iron Fist", LanguageType::en), "Part 2 Iron Fist");
  EXPECT_FLOAT_EQ(LobbyRules::ChapterFill(0), 0.03f) << "never an empty bar";
}

TEST(LobbyRulesTest, HitPointNumbersAreMirroredAndTheCurrentValueIsCyan) {
  EXPECT_EQ(LobbyRules::SelfHpText(120, 95), "120/<color=#01e2ff>95</color>");
  // The player's text puts the current value last and the enemy's puts it first, so the coloured
  // number is the second argument for one and the first for the other.
  EXPECT_EQ(LobbyRules::EnemyHpText(60, 140), "<color=#01e2ff>60</color>/140");
  // The number is the first value minus the second, so equal values give -0 rather than an empty
  // text.
  EXPECT_EQ(LobbyRules::LostHpText(10, 0), "-10");
  EXPECT_EQ(LobbyRules::LostHpText(40, 40), "-0") << "a weakened blow still shows its number";
}

config::InBattleEnemySpeakConfig Line(std::string id, std::string provokeLv, std::string pardonLv) {
  config::InBattleEnemySpeakConfig line;
  line.id = std::move(id);
  line.provoke_lv = std::move(provokeLv);
  line.pardon_lv = std::move(pardonLv);
  return line;
}

// Index 1 reads provoke_lv and index 2 reads pardon_lv; index 3 has no column and gives null. At
// level 6 both 3 and 1 divide, and "a" wins by coming first. At level 7 only " 1 " does, which
// also shows that spaces around a number are ignored.
TEST(EnemySpeechTest, TheFirstLineWhoseDivisorDividesTheLevelSpeaks) {
  const std::vector<config::InBattleEnemySpeakConfig> lines = {Line("a", "3", "0"), Line("b", " 1 ", "2")};
  struct Case {
    int idx;
    int level;
    const char* id;
  };
  const std::vector<Case> cases = {
      {1, 6, "a"}, {1, 7, "b"}, {2, 4, "b"}, {2, 3, nullptr} /* 0 matches no level */, {3, 6, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.idx) + " at level " + std::to_string(c.level));
    const config::InBattleEnemySpeakConfig* line = EnemySpeech::FightLine(lines, c.idx, c.level);
    if (!c.id) {
      EXPECT_EQ(line, nullptr);
    } else {
      // Stops the test before a null line is read on the next line.
      ASSERT_NE(line, nullptr);
      EXPECT_EQ(line->id, c.id);
    }
  }
}

TEST(EnemySpeechTest, TheNarratorLineIsFoundByItsTrimmedId) {
  std::vector<config::ReadyEnemySpeakConfig> lines(2);
  lines[0].id = " 2";
  lines[1].id = "3 ";
  ASSERT_NE(EnemySpeech::NarratorLine(lines, 3), nullptr);
  // Trimming serves the comparison alone; the line found keeps its id as stored.
  EXPECT_EQ(EnemySpeech::NarratorLine(lines, 3)->id, "3 ");
  EXPECT_EQ(EnemySpeech::NarratorLine(lines, 5), nullptr);
}

}  // namespace
}  // namespace game
