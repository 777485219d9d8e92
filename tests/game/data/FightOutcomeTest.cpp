/*
 * Puts finished fights through FightOutcome::Record and compares the returned outcome, the
 * manager's state and the stored keys. A journalling preference backend notes the writes, which
 * shows their order and whether they fall into one transaction. Progress is seeded before the
 * manager's Init and the journal is cleared after it, so that only the writes of the fight are
 * left. The trimming of the history is also tested alone, as a plain function of earlier wins and
 * the level won.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/io/Prefs.h"
#include "game/data/FightOutcome.h"
#include "game/data/GameConfigMgr.h"
#include "game/data/OwedCoins.h"
#include "tests/game/data/DataTestSupport.h"
#include "tests/support/CaseName.h"
#include "tests/support/JournalPrefs.h"

// A finished fight recorded without any screen: one transaction of what it
// changes, and what the result panel is given to show.
namespace {

using engine::Prefs;
using game::FightOutcome;
using game::OwedCoins;
using game::config::GameHistory;
using History = std::vector<GameHistory>;
using Strings = std::vector<std::string>;

class FightOutcomeTest : public tapbrawl_test::DataTest {
 protected:
  // A returning player at `level` whose stored progress the journal watches from the fight's end.
  void StartAt(int level, const std::string& history = "") {
    // The backend has to be in place before the values are seeded, and the values before Init,
    // which reads them.
    Prefs::SetBackend(std::make_unique<tapbrawl_test::JournalPrefs>(journal));
    Prefs::SetInt("game_level", level);
    Prefs::SetInt("enemy_power_value", 40);
    // An empty argument leaves the key absent, as for a player without wins, and does not store an
    // empty text.
    if (!history.empty()) Prefs::SetString("game_history", history);
    Mgr().Init();
    // Drops the entries made by the seeding above, so the journal starts at the fight.
    journal.clear();
  }
  std::vector<std::string> journal;
};

struct Fight {
  const char* name;
  int level;
  bool won;
  int levelAfter;
  Strings stored;  // the one transaction, in order
};

// The stored keys depend on the level reached. Going from 4 to 5 also raises the opponents' power,
// going from 9 to the boss level 10 does not, and leaving 10 moves the boss index on as well. At
// the top level neither level nor power is written.
const std::vector<Fight> kFights = {
    {"a win", 4, true, 5, {"set game_history", "set owed_coins", "set game_level", "set enemy_power_value"}},
    {"a win of a boss level", 10, true, 11,
     {"set game_history", "set owed_coins", "set curr_boss_idx", "set game_level", "set enemy_power_value"}},
    {"a win on the way to a boss level", 9, true, 10, {"set game_history", "set owed_coins", "set game_level"}},
    {"a loss", 4, false, 4, {"set owed_coins"}},
    {"a win at the top level", game::ProgressStore::kMaxLevel, true, game::ProgressStore::kMaxLevel,
     {"set game_history", "set owed_coins"}},
};

class FightRecordTest : public FightOutcomeTest, public testing::WithParamInterface<Fight> {};

TEST_P(FightRecordTest, IsOneTransactionAndTheRewardOfItsLevelIsOwed) {
  const Fight& f = GetParam();
  // A win can draw a random gain for the opponents' power, so the seed keeps the run repeatable.
  engine::Random::Seed(3);
  StartAt(f.level);
  // Rewards depend on the current level and a win moves that on, so the expected amount has to be
  // read before Record.
  const int reward = f.won ? Mgr().GetWinRewardMoney() : Mgr().GetLostRewardMoney();

  const FightOutcome outcome = FightOutcome::Record(Mgr(), f.won, "head_nan01_gray");

  EXPECT_EQ(tapbrawl_test::Transactions(journal), std::vector<Strings>{f.stored});
  EXPECT_EQ(journal.front(), "begin") << "nothing stored before the transaction";
  EXPECT_EQ(outcome.level, f.level);
  EXPECT_EQ(outcome.won, f.won);
  EXPECT_EQ(outcome.coins, reward) << "the reward of the level fought";
  EXPECT_EQ(OwedCoins::Owed(), reward);
  EXPECT_EQ(Mgr().GameLevel(), f.levelAfter);
  // The manager's value and the stored one are compared separately, since either could be updated
  // without the other.
  EXPECT_EQ(Prefs::GetInt("game_level"), f.levelAfter);
}

INSTANTIATE_TEST_SUITE_P(Fights, FightRecordTest, testing::ValuesIn(kFights), tapbrawl_test::NamedCase());

const std::string kTwoWins = R"([{"head_gray":"g2","lv":"2"},{"head_gray":"g3","lv":"3"}])";

TEST_F(FightOutcomeTest, TheOutcomeCarriesTheHistoryBeforeTheFightAndAWinStoresTheNewOne) {
  StartAt(4, kTwoWins);
  engine::Log::Capture log;
  const FightOutcome won = FightOutcome::Record(Mgr(), true, "g4");
  // The new win "g4" is missing from the outcome but is the last entry of the stored text, so the
  // panel can show the old row first.
  EXPECT_EQ(won.history, (History{{"g2", "2"}, {"g3", "3"}}));
  EXPECT_EQ(Prefs::GetString("game_history"),
            R"([{"head_gray":"g2","lv":"2"},{"head_gray":"g3","lv":"3"},{"head_gray":"g4","lv":"4"}])");
  for (const char* line : {"his.GetHistory=", "his.newHisStr=", "currGetMoney="}) {
    EXPECT_EQ(log.Count(line), 1) << line;
  }
}

// The portrait "g4" is passed for a loss too and must appear in neither the outcome nor the store.
TEST_F(FightOutcomeTest, ALossCarriesTheHistoryBeforeTheFightAndLeavesItStored) {
  StartAt(4, kTwoWins);
  const FightOutcome lost = FightOutcome::Record(Mgr(), false, "g4");
  EXPECT_EQ(lost.history, (History{{"g2", "2"}, {"g3", "3"}}));
  EXPECT_EQ(Prefs::GetString("game_history"), kTwoWins) << "a loss leaves the history";
}

TEST(FightOutcomeHistoryTest, AWinKeepsTheLastThreeWins) {
  engine::Log::Capture log;
  struct Case {
    const char* name;
    History before;
    int level;
    History after;
  };
  // The cut goes by level and not by the number of entries. At 12, level 9 is three below and
  // drops out, while 10 is two below and stays. At 11, level 7 goes although only two wins were
  // stored. An entry whose level cannot be read is left out and logged, and the others are kept.
  const std::vector<Case> cases = {
      {"first win", {}, 1, {{"g", "1"}}},
      {"level 9 drops out at 12", {{"g9", "9"}, {"g10", "10"}, {"g11", "11"}}, 12,
       {{"g10", "10"}, {"g11", "11"}, {"g", "12"}}},
      {"after losses in between", {{"g7", "7"}, {"g9", "9"}}, 11, {{"g9", "9"}, {"g", "11"}}},
      {"unreadable lv", {{"gx", "ten"}, {"g10", "10"}}, 11, {{"g10", "10"}, {"g", "11"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FightOutcome::HistoryAfterWin(c.before, c.level, "g"), c.after);
  }
  EXPECT_TRUE(log.Contains("item.lv=9,gamelv=12"));
  EXPECT_TRUE(log.Contains("Add.item.lv=10"));
  EXPECT_EQ(log.Count("Add.item.lv=9"), 1) << "kept at 11, dropped at 12";
  EXPECT_EQ(log.Count("lv \"ten\" is not a level"), 1);
  EXPECT_EQ(GameHistory::ListToText(FightOutcome::HistoryAfterWin({}, 1, "head_nan01_gray")),
            R"([{"head_gray":"head_nan01_gray","lv":"1"}])");
}

}  // namespace
