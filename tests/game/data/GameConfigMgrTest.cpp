/*
 * Checks how the game's progress moves between Prefs, the configuration manager and the message
 * bus. A typical test puts keys into Prefs, calls Init to load them, drives the manager through
 * its setters or the two win steps, then compares the getters, the stored keys and the logged
 * events. Keys must be in place before Init, because that is when they are read, and event logs
 * and log captures must exist before the action they observe. The new-player checks also rely on
 * Prefs holding no progress at the start of a test. Tables of cases cover the limits of level,
 * power and boss index, and the last tests cover the history text and the progress dump.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/data/GameHistory.h"
#include "game/shell/EventType.h"
#include "tests/game/data/DataTestSupport.h"

namespace {

using engine::Prefs;
using game::GameConfigMgr;
using game::ProgressStore;
using game::messenger::EventType;
using tapbrawl_test::DataTest;
using tapbrawl_test::EventLog;

class GameConfigMgrTest : public DataTest {};

TEST_F(GameConfigMgrTest, InitOnANewPlayerWritesTheStartingProgress) {
  Mgr().Init();

  const std::vector<std::pair<std::string, int>> written = {
      {"game_level", 1}, {"self_powerlevel", 1},   {"self_tililevel", 1},     {"self_exp", 0},
      {"self_money", 0}, {"self_power_value", 10}, {"enemy_power_value", 10},
  };
  for (const auto& [key, value] : written) {
    // Stops at a missing key. The default of -1 below matches none of the expected values, so an
    // absent key could not pass as a stored 0 either.
    ASSERT_TRUE(Prefs::HasKey(key)) << key;
    EXPECT_EQ(Prefs::GetInt(key, -1), value) << key;
  }
  // The boss index is stored only when it advances; first play is the
  // absence of "is_first_play".
  EXPECT_FALSE(Prefs::HasKey("curr_boss_idx"));
  EXPECT_FALSE(Prefs::HasKey("is_first_play"));
  EXPECT_TRUE(Mgr().IsFirstPlay());
  // Must be an ASSERT: the next line dereferences the optional, which is undefined when it is
  // empty.
  ASSERT_TRUE(Mgr().GetPlayerGuideMsg().has_value());
  EXPECT_EQ(Mgr().GetPlayerGuideMsg()->size(), 5u);
  EXPECT_EQ(Mgr().CurrBossIdx(), 1);
  EXPECT_EQ(Mgr().SelfPowerValue(), 10);
  EXPECT_EQ(Mgr().GetHistory(), "");
  EXPECT_EQ(Mgr().CurrLanguageConfigs().size(), 20u);
  EXPECT_EQ(Mgr().GetGameScenesSourceConfigs().size(), 7u);
  EXPECT_EQ(Mgr().BossConigs().size(), 3u);
  // Together the two lists hold the ids 1 to 7 once each, as many as the scene records counted
  // above. An opponent added to the tables changes these counts and one of the lists.
  EXPECT_EQ(Mgr().GetMenModelNames(), (std::vector<int>{1, 5, 6, 7}));
  EXPECT_EQ(Mgr().GetWomenModelNames(), (std::vector<int>{2, 3, 4}));
}

TEST_F(GameConfigMgrTest, InitReadsAReturningPlayersProgress) {
  // Each number differs from what a new player starts with (level 12 instead of 1, power 31
  // instead of 10), so a key that Init failed to load would show up as its starting value.
  const std::vector<std::pair<std::string, int>> stored = {
      {"game_level", 12},        {"self_powerlevel", 4}, {"self_tililevel", 6},
      {"self_exp", 3},           {"self_money", 345},    {"self_power_value", 31},
      {"enemy_power_value", 27}, {"curr_boss_idx", 2},   {"is_first_play", 1},
  };
  // Written before Init, which would otherwise find no keys and store the starting progress.
  for (const auto& [key, value] : stored) Prefs::SetInt(key, value);
  Prefs::SetString("game_history", R"([{"head_gray":"head_op1_gray","lv":"11"}])");

  Mgr().Init();

  EXPECT_EQ(Mgr().GameLevel(), 12);
  EXPECT_EQ(Mgr().SelfPowerLevel(), 4);
  EXPECT_EQ(Mgr().SelfTiLiLevel(), 6);
  EXPECT_EQ(Mgr().SelfExp(), 3);
  EXPECT_EQ(Mgr().SelfMoney(), 345);
  // Loading the power level does not draw a new power: the tuning comes later.
  EXPECT_EQ(Mgr().SelfPowerValue(), 31);
  EXPECT_EQ(Mgr().EnemyPowerValue(), 27);
  EXPECT_EQ(Mgr().CurrBossIdx(), 2);
  EXPECT_FALSE(Mgr().IsFirstPlay());
  EXPECT_EQ(Mgr().GetHistory(), R"([{"head_gray":"head_op1_gray","lv":"11"}])");
  EXPECT_FALSE(Mgr().GetPlayerGuideMsg().has_value());
}

// One combination of level and first play, with whether a guide list is expected. The list exists
// when either condition holds: first play at any level tried here, or a level of at most 3.
struct TutorialCase {
  int level;
  bool firstPlay;
  bool hasList;
};
class TutorialListTest : public DataTest, public testing::WithParamInterface<TutorialCase> {};

TEST_P(TutorialListTest, ExistsOnFirstPlayOrUpToLevelThree) {
  {
    const TutorialCase& c = GetParam();
    Prefs::SetInt("game_level", c.level);
    // The key is written only for a returning player. Storing 0 for a first play would not do,
    // since it is the absence of the key that marks one.
    if (!c.firstPlay) Prefs::SetInt("is_first_play", 1);
    Mgr().Init();
    EXPECT_EQ(Mgr().GetPlayerGuideMsg().has_value(), c.hasList) << "level " << c.level << " first " << c.firstPlay;
  }
}

// Levels 3 and 4 without first play sit on both sides of the limit. Levels 4 and 25 with first
// play show that the limit does not apply then.
INSTANTIATE_TEST_SUITE_P(Progress, TutorialListTest,
                         testing::Values(TutorialCase{3, false, true}, TutorialCase{4, false, false},
                                         TutorialCase{4, true, true}, TutorialCase{25, true, true}));

TEST_F(GameConfigMgrTest, EndingFirstPlayIsRememberedAcrossRuns) {
  Mgr().Init();
  Mgr().IsFirstPlay(false);
  // The stored number is the reverse of the flag: ending first play, that is passing false, leaves
  // a 1 under the key.
  EXPECT_EQ(Prefs::GetInt("is_first_play", 0), 1);

  // Stands in for a restart of the game. The second Init has to take the flag from Prefs, so the
  // false below shows that it was stored and not just kept in memory.
  game::BaseMgr<GameConfigMgr>::ResetForTests();
  Mgr().Init();
  EXPECT_FALSE(Mgr().IsFirstPlay());
}

// One rejected call: set passes the bad value to a setter and value reads the same field back.
// Both take the manager as a parameter, so the table holds no reference to an instance.
struct GuardedSetter {
  const char* name;
  std::function<void(GameConfigMgr&)> set;
  std::function<int(GameConfigMgr&)> value;
  const char* key;  // nullptr: not persisted
};

// Values out of range are ignored: the field, its stored key and the bus stay
// as they were.
TEST_F(GameConfigMgrTest, GuardedSettersIgnoreValuesOutOfRange) {
  Mgr().Init();
  // Money and level are moved off their starting values first, so a setter that reset the field
  // instead of ignoring the bad value would be noticed.
  Mgr().SelfMoney(120);
  Mgr().GameLevel(4);
  const std::vector<GuardedSetter> setters = {
      {"money -5", [](auto& m) { m.SelfMoney(-5); }, [](auto& m) { return m.SelfMoney(); }, "self_money"},
      {"level 0", [](auto& m) { m.GameLevel(0); }, [](auto& m) { return m.GameLevel(); }, "game_level"},
      {"level -2", [](auto& m) { m.GameLevel(-2); }, [](auto& m) { return m.GameLevel(); }, "game_level"},
      {"exp -1", [](auto& m) { m.SelfExp(-1); }, [](auto& m) { return m.SelfExp(); }, "self_exp"},
      {"power value 0", [](auto& m) { m.SelfPowerValue(0); }, [](auto& m) { return m.SelfPowerValue(); },
       "self_power_value"},
      {"enemy power -3", [](auto& m) { m.EnemyPowerValue(-3); }, [](auto& m) { return m.EnemyPowerValue(); },
       "enemy_power_value"},
      {"boss index 0", [](auto& m) { m.CurrBossIdx(0); }, [](auto& m) { return m.CurrBossIdx(); }, nullptr},
      {"level above the top", [](auto& m) { m.GameLevel(ProgressStore::kMaxLevel + 1); },
       [](auto& m) { return m.GameLevel(); }, "game_level"},
      {"stamina level above the top", [](auto& m) { m.SelfTiLiLevel(std::numeric_limits<int>::max()); },
       [](auto& m) { return m.SelfTiLiLevel(); }, "self_tililevel"},
      {"power level above the top", [](auto& m) { m.SelfPowerLevel(ProgressStore::kMaxLevel + 1); },
       [](auto& m) { return m.SelfPowerLevel(); }, "self_powerlevel"},
      {"power value above the top", [](auto& m) { m.SelfPowerValue(ProgressStore::kMaxPower + 1); },
       [](auto& m) { return m.SelfPowerValue(); }, "self_power_value"},
  };
  // Created after the two valid calls above, whose broadcasts would otherwise be logged and break
  // the check for an empty list.
  EventLog bus({EventType::CHECK_MAINUI_ATTRI_CAN_UPGRADE, EventType::MAINUI_SHOW_MONEY});
  for (const GuardedSetter& setter : setters) {
    const int before = setter.value(Mgr());
    // Presence is compared as well as the value, so a rejected call may neither create a key nor
    // remove one. The fallback of -99 is outside what these setters accept and cannot be mistaken
    // for a stored number.
    const bool stored = setter.key && Prefs::HasKey(setter.key);
    const int storedBefore = setter.key ? Prefs::GetInt(setter.key, -99) : 0;
    setter.set(Mgr());
    EXPECT_EQ(setter.value(Mgr()), before) << setter.name;
    if (setter.key) {
      EXPECT_EQ(Prefs::HasKey(setter.key), stored) << setter.name;
      EXPECT_EQ(Prefs::GetInt(setter.key, -99), storedBefore) << setter.name;
    }
  }
  EXPECT_TRUE(bus.events.empty());

  // The weakening has no key among those checked here, so only the field is compared. A negative
  // amount must leave it exactly as it was.
  const float weaken = Mgr().EnemyWeakenVal();
  Mgr().SetEnemyWeaken(-0.5f);
  EXPECT_EQ(Mgr().EnemyWeakenVal(), weaken);
}

TEST_F(GameConfigMgrTest, SettersStoreBeforeTheyBroadcast) {
  Mgr().Init();
  EventLog bus({EventType::CHECK_MAINUI_ATTRI_CAN_UPGRADE, EventType::MAINUI_SHOW_MONEY,
                EventType::REFRESH_MAINUI_ATTRI_AND_MONEY, EventType::REFRESH_MAINUI_POWER_VALUE});
  // Tells three outcomes apart: -1 if the listener never ran, 0 if the broadcast came before the
  // write, since Init stored 0, and 70 if the new amount was already in Prefs.
  int moneySeen = -1;
  game::messenger::Messenger::AddListener(
      EventType::MAINUI_SHOW_MONEY,
      game::messenger::Callback<>::Bind(&moneySeen, 0, [&] { moneySeen = Prefs::GetInt("self_money", -1); }));

  Mgr().SelfMoney(70);
  EXPECT_EQ(moneySeen, 70);
  EXPECT_EQ(bus.events,
            (std::vector<std::string>{EventType::CHECK_MAINUI_ATTRI_CAN_UPGRADE, EventType::MAINUI_SHOW_MONEY}));

  // Drops the two money events so that the next list holds only what the following three calls
  // send: two events for each level setter and one for the power factor, five in all, in that
  // order.
  bus.events.clear();
  Mgr().SelfTiLiLevel(2);
  Mgr().SelfPowerLevel(2);
  Mgr().SetCurrPowerPer(1.5f);
  EXPECT_EQ(bus.events, (std::vector<std::string>{
                            EventType::CHECK_MAINUI_ATTRI_CAN_UPGRADE, EventType::REFRESH_MAINUI_ATTRI_AND_MONEY,
                            EventType::CHECK_MAINUI_ATTRI_CAN_UPGRADE, EventType::REFRESH_MAINUI_ATTRI_AND_MONEY,
                            EventType::REFRESH_MAINUI_POWER_VALUE}));
  EXPECT_EQ(Prefs::GetInt("self_tililevel"), 2);
  EXPECT_EQ(Prefs::GetInt("self_powerlevel"), 2);
  // Comparing floats exactly is fine here because 1.5 has an exact binary form.
  EXPECT_EQ(Mgr().SelfCurrPowerPer(), 1.5f);
}

// One win: the level and boss index before it, and what must hold after it. The opponents grow
// stronger except when the level entered is a boss level (9 to 10, 19 to 20) or when the top is
// already reached. The boss index moves after a boss level is won and wraps after the third boss,
// so winning level 30 with index 3 gives level 31 with index 1.
struct Advance {
  int wonLevel;
  int bossBefore;
  int levelAfter;
  int bossAfter;
  bool enemyPowerRaised;
  bool bossBroadcast;
};

// clang-format off
const Advance kAdvances[] = {
    // won  boss  level after  boss after  opponents stronger  boss event
    {1,    1,    2,           1,          true,               false},
    {9,    1,    10,          1,          false,              false},
    {10,   1,    11,          2,          true,               true},
    {19,   2,    20,          2,          false,              false},
    {20,   2,    21,          3,          true,               true},
    {30,   3,    31,          1,          true,               true},
    {40,   1,    41,          2,          true,               true},
    // The top level (a boss level) is the last: winning there advances nothing.
    {ProgressStore::kMaxLevel - 1, 3, ProgressStore::kMaxLevel, 3, false, false},
    {ProgressStore::kMaxLevel,     2, ProgressStore::kMaxLevel, 2, false, false},
};
// clang-format on

class WinTest : public GameConfigMgrTest, public testing::WithParamInterface<Advance> {};

// The result panel calls UpdateBossIdx and then UpdateGameLv after a win.
TEST_P(WinTest, AdvancesTheLevelAndTheBosses) {
  const Advance& a = GetParam();
  // Fixes the random sequence, so a row that fails does so on every run.
  engine::Random::Seed(1);
  Prefs::SetInt("game_level", a.wonLevel);
  Prefs::SetInt("curr_boss_idx", a.bossBefore);
  // A known base for the check below, which asks only whether the power rose above 40 and not by
  // how much.
  Prefs::SetInt("enemy_power_value", 40);
  Mgr().Init();
  EventLog bus({EventType::REFRESH_MAINUI_BOSS});

  // The order matters. The boss index moves when level 10 is won, so this step must run while the
  // level is still 10. With the level raised first, winning level 9 would look like a win at level
  // 10.
  Mgr().UpdateBossIdx();
  Mgr().UpdateGameLv();

  const std::string at = "winning level " + std::to_string(a.wonLevel);
  EXPECT_EQ(Mgr().GameLevel(), a.levelAfter) << at;
  EXPECT_EQ(Prefs::GetInt("game_level"), a.levelAfter) << at;
  EXPECT_EQ(Mgr().CurrBossIdx(), a.bossAfter) << at;
  // Holds for rows without an advance too, because the key was set to bossBefore above.
  EXPECT_EQ(Prefs::GetInt("curr_boss_idx"), a.bossAfter) << at;
  EXPECT_EQ(Mgr().EnemyPowerValue() > 40, a.enemyPowerRaised) << at;
  EXPECT_EQ(bus.events.size(), a.bossBroadcast ? 1u : 0u) << at;
}

INSTANTIATE_TEST_SUITE_P(Levels, WinTest, testing::ValuesIn(kAdvances),
                         [](const testing::TestParamInfo<Advance>& info) {
                           // Names the case after its level, for example won10. GoogleTest needs
                           // unique names made of letters, digits and underscores, so two rows may
                           // not share a won level.
                           return "won" + std::to_string(info.param.wonLevel);
                         });

// A stored number beyond its top (an edited or damaged save) reads as absent,
// with a warning, instead of a player with -2147483648 hit points next.
struct BeyondTheTop {
  const char* key;
  int stored;
  // Points to a getter. Its type is what selects the overload without arguments, since the setter
  // has the same name.
  int (GameConfigMgr::*loaded)() const;
  int expected;
};
class StoredValueTest : public DataTest, public testing::WithParamInterface<BeyondTheTop> {};

constexpr int kIntTop = std::numeric_limits<int>::max();
// Mixes values just one past the limit with the extremes of int, including the lowest. The
// expected results are a new player's values: 1 for levels and 10 for powers.
const BeyondTheTop kBeyondTheTop[] = {
    {"game_level", kIntTop, &GameConfigMgr::GameLevel, 1},
    {"game_level", ProgressStore::kMaxLevel + 1, &GameConfigMgr::GameLevel, 1},
    {"self_tililevel", kIntTop, &GameConfigMgr::SelfTiLiLevel, 1},
    {"self_tililevel", std::numeric_limits<int>::min(), &GameConfigMgr::SelfTiLiLevel, 1},
    {"self_powerlevel", ProgressStore::kMaxLevel + 1, &GameConfigMgr::SelfPowerLevel, 1},
    {"self_power_value", kIntTop, &GameConfigMgr::SelfPowerValue, 10},
    {"enemy_power_value", ProgressStore::kMaxPower + 1, &GameConfigMgr::EnemyPowerValue, 10},
};

TEST_P(StoredValueTest, BeyondItsTopReadsAsAbsent) {
  {
    const BeyondTheTop& c = GetParam();
    Prefs::SetInt(c.key, c.stored);
    // Has to be alive before Init runs, because the warning is logged while loading.
    engine::Log::Capture capture;
    Mgr().Init();
    // Serves as failure text and as the start of the expected warning, so a row with the highest
    // int for game_level looks for "game_level=2147483647 is out of range".
    const std::string at = std::string(c.key) + "=" + std::to_string(c.stored);
    EXPECT_EQ((Mgr().*c.loaded)(), c.expected) << at;
    EXPECT_TRUE(capture.Contains(at + " is out of range")) << at;
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, StoredValueTest, testing::ValuesIn(kBeyondTheTop));

// The counterpart of the cases above: one more than the top is refused, the top itself is
// accepted. Together they pin the comparison to the exact limit.
TEST_F(GameConfigMgrTest, StoredValuesAtTheirTopsLoad) {
  Prefs::SetInt("game_level", ProgressStore::kMaxLevel);
  Prefs::SetInt("self_power_value", ProgressStore::kMaxPower);
  Mgr().Init();
  EXPECT_EQ(Mgr().GameLevel(), ProgressStore::kMaxLevel) << "the tops themselves load";
  EXPECT_EQ(Mgr().SelfPowerValue(), ProgressStore::kMaxPower);
}

// The power a level brings stops at the top instead of being dropped.
TEST_F(GameConfigMgrTest, RaisedPowerStopsAtItsTop) {
  // One below the top, so a raise of two or more would overshoot. The plain setter ignores such a
  // value and would leave the power here, which is why the raise has to be capped first.
  Prefs::SetInt("self_power_value", ProgressStore::kMaxPower - 1);
  Prefs::SetInt("enemy_power_value", ProgressStore::kMaxPower - 1);
  // Winning level 4 leads to level 5, an ordinary level. A win that led to a boss level would not
  // raise the opponents' power.
  Prefs::SetInt("game_level", 4);
  Mgr().Init();
  Mgr().SelfPowerLevel(2);
  Mgr().UpdateGameLv();
  EXPECT_EQ(Mgr().SelfPowerValue(), ProgressStore::kMaxPower);
  EXPECT_EQ(Mgr().EnemyPowerValue(), ProgressStore::kMaxPower);
  EXPECT_EQ(Prefs::GetInt("self_power_value"), ProgressStore::kMaxPower);
  EXPECT_EQ(Prefs::GetInt("enemy_power_value"), ProgressStore::kMaxPower);
}

// The table has three bosses, so a stored 7 has no record. Falling back to 1 keeps later lookups
// within the table, and the warning names the key and its value.
TEST_F(GameConfigMgrTest, AStoredBossIndexBeyondTheTableStartsAtTheFirstBoss) {
  Prefs::SetInt("curr_boss_idx", 7);
  engine::Log::Capture capture;
  Mgr().Init();
  EXPECT_EQ(Mgr().CurrBossIdx(), 1);
  EXPECT_TRUE(capture.Contains("curr_boss_idx=7"));
}

TEST_F(GameConfigMgrTest, TheHistoryIsStoredAsCompactJson) {
  Mgr().Init();
  const std::vector<game::config::GameHistory> entries = {{"head_op1_gray", "1"}, {"head_man_gray", "10"}};
  const std::string text = game::config::GameHistory::ListToText(entries);
  EXPECT_EQ(text, R"([{"head_gray":"head_op1_gray","lv":"1"},{"head_gray":"head_man_gray","lv":"10"}])");

  Mgr().SetGameHistory(text);
  EXPECT_EQ(Prefs::GetString("game_history"), text);
  // A full round trip: what the setter stored in the manager parses back into equal entries, in
  // the same order.
  EXPECT_EQ(game::config::GameHistory::ListFromText(Mgr().GetHistory()), entries);

  // With an argument this is a setter, despite its name, and it changes memory only.
  // SetGameHistory is the call that also writes the key.
  Mgr().GetHistory("only stored");
  EXPECT_EQ(Prefs::GetString("game_history"), text);
}

TEST(GameHistoryText, DamagedTextReadsAsNoHistory) {
  using game::config::GameHistory;
  engine::Log::Capture capture;
  EXPECT_TRUE(GameHistory::ListFromText("").empty());
  EXPECT_TRUE(GameHistory::ListFromText("[{\"head_gray\":").empty());
  EXPECT_TRUE(GameHistory::ListFromText("{}").empty());
  // Bad entries are dropped one by one and do not spoil the list: the second has no head_gray and
  // a number for lv, the third is not an object, and the first survives.
  EXPECT_EQ(GameHistory::ListFromText(R"([{"head_gray":"a","lv":"2"},{"lv":3},"x"])"),
            (std::vector<GameHistory>{{"a", "2"}}));
  EXPECT_GE(capture.Count("game_history"), 3);
  // Hostile text in a damaged save: an entry nested deep enough to exhaust
  // the stack of whatever prints it, a number no double holds.
  capture.Clear();
  // The brackets balance, with 100001 opened and 100001 closed, so the text is valid JSON and can
  // only be turned down for its depth.
  EXPECT_TRUE(GameHistory::ListFromText("[" + std::string(100000, '[') + std::string(100001, ']')).empty());
  // A double ends near 1.8e308, so 1e999 is well-formed but cannot be represented.
  EXPECT_TRUE(GameHistory::ListFromText(R"([{"head_gray":"a","lv":1e999}])").empty());
  EXPECT_TRUE(capture.Contains("nest deeper"));
  EXPECT_TRUE(capture.Contains("a number too large for a double"));
}

TEST_F(GameConfigMgrTest, DumpProgressShowsTheProgress) {
  Mgr().Init();
  Mgr().SelfMoney(55);
  Mgr().GameLevel(3);
  // JSON objects compare by their whole set of keys, whatever the order, so a key added to or
  // dropped from the dump fails here until this list is changed too.
  const nlohmann::json expected = {{"level", 3},      {"money", 55},          {"tiliLevel", 1},
                                   {"powerLevel", 1}, {"selfPowerValue", 10}, {"enemyPowerValue", 10},
                                   {"bossIdx", 1},    {"firstPlay", true}};
  EXPECT_EQ(Mgr().DumpProgress(), expected);
}

}  // namespace
