/*
 * Checks that the configuration tables start empty, fill in stages and refuse a tuning record
 * whose numbers do not parse. The first test takes one GameTables through its stages: nothing
 * present, then Keep with the loaded tables and BuildCodeTables, then BuildGuideSteps. The second
 * uses the overload of GetPlayerDefaultAttribute that takes a record, which replaces the stored
 * text and the numbers Tuned() returns together.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "game/data/ConfigError.h"
#include "game/data/ConfigTables.h"
#include "game/data/GameTables.h"
#include "tests/game/data/DataTestSupport.h"

namespace {

using game::config::ConfigError;
using game::config::ConfigTables;
using game::config::GameTables;
using tapbrawl_test::DataTest;

class GameTablesTest : public DataTest {};

TEST_F(GameTablesTest, NothingIsThereUntilItIsKeptOrBuilt) {
  GameTables tables;
  EXPECT_FALSE(tables.GetPlayerDefaultAttribute().has_value());
  EXPECT_FALSE(tables.HasTuning());
  EXPECT_THROW(tables.Tuned(), std::logic_error) << "a formula before the tuning is loaded is a bug, not a zero";
  EXPECT_TRUE(tables.CurrLanguageConfigs().empty());
  EXPECT_EQ(tables.BossCount(), 0);
  EXPECT_FALSE(tables.GetPlayerGuideMsg().has_value());

  tables.Keep(ConfigTables::Load(false));
  tables.BuildCodeTables();
  EXPECT_TRUE(tables.HasTuning());
  EXPECT_EQ(tables.Tuned().hp, 100);
  EXPECT_EQ(tables.CurrLanguageConfigs().size(), 20u);
  EXPECT_EQ(tables.GetGameScenesSourceConfigs().size(), 7u);
  EXPECT_EQ(tables.GetReadyEnemySpeakConfigs().size(), 5u);
  EXPECT_EQ(tables.GetInBattleEnemySpeakConfigs().size(), 1u);
  EXPECT_EQ(tables.GetGameScenesRandomConfigs().size(), 1u);
  EXPECT_EQ(tables.BossCount(), 3);
  EXPECT_EQ(tables.GetMenModelNames(), (std::vector<int>{1, 5, 6, 7}));
  EXPECT_EQ(tables.GetWomenModelNames(), (std::vector<int>{2, 3, 4}));
  EXPECT_FALSE(tables.GetPlayerGuideMsg().has_value()) << "the tutorial is built only when asked";
  tables.BuildGuideSteps();
  ASSERT_TRUE(tables.GetPlayerGuideMsg().has_value());
  EXPECT_EQ(tables.GetPlayerGuideMsg()->size(), 5u);
}

// The record and its numbers always agree: a record whose numbers do not
// parse is refused whole.
TEST_F(GameTablesTest, ATuningRecordThatDoesNotParseLeavesTheOldOne) {
  GameTables tables;
  // A copy of the loaded record, so one field can be spoiled while the others still parse.
  game::config::PlayerDefaultAttribute record = ConfigTables::Load(false).playerDefaultAttr;
  tables.GetPlayerDefaultAttribute(record);
  // The fields are text, so "many" can be stored but not parsed. The call throws, and both the
  // text "100" and the number 100 stay.
  record.hp = "many";
  EXPECT_THROW(tables.GetPlayerDefaultAttribute(record), ConfigError);
  EXPECT_EQ(tables.GetPlayerDefaultAttribute()->hp, "100");
  EXPECT_EQ(tables.Tuned().hp, 100);

  // A refusal does not block later records: the same object takes the corrected one.
  record.hp = "120";
  tables.GetPlayerDefaultAttribute(record);
  EXPECT_EQ(tables.Tuned().hp, 120);
}

}  // namespace
