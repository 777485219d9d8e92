/*
 * Tests the progress store on its own, without the manager that normally owns the broadcasts. A
 * table pairs each setter with its getter, its key and the values it must refuse, and two tests
 * run the whole table: one for accepted values, one for rejected ones. The rest covers what does
 * not fit the table: the boss index that waits for an explicit save, first play and history read
 * back by a second store, and the dump. Stores share nothing but Prefs, which is how a later run
 * is imitated.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>
#include <nlohmann/json.hpp>

#include "engine/io/Prefs.h"
#include "game/data/ProgressStore.h"
#include "game/shell/EventType.h"
#include "tests/game/data/DataTestSupport.h"

namespace {

using engine::Prefs;
using game::ProgressStore;
using game::messenger::EventType;
using tapbrawl_test::DataTest;
using tapbrawl_test::EventLog;

class ProgressStoreTest : public DataTest {};

// One setter under test. The value is a parameter of set, so the same row serves for accepted and
// rejected numbers. A new setter needs only a new row if it accepts both 2 and 3, the values the
// tests pass.
struct Setter {
  const char* name;
  std::function<void(ProgressStore&, int)> set;
  std::function<int(const ProgressStore&)> value;
  const char* key;  // nullptr: not written by the setter
  std::vector<int> rejected;  // values the setter ignores
};

// The largest int is tried next to limit + 1 because code that adds to the value before comparing
// it could overflow and let it through.
constexpr int kTop = std::numeric_limits<int>::max();
constexpr int kAboveLevels = ProgressStore::kMaxLevel + 1;
constexpr int kAbovePower = ProgressStore::kMaxPower + 1;

const Setter kSetters[] = {
    {"level", [](auto& p, int v) { p.GameLevel(v); }, [](auto& p) { return p.GameLevel(); }, "game_level",
     {0, kAboveLevels, kTop}},
    {"stamina level", [](auto& p, int v) { p.SelfTiLiLevel(v); }, [](auto& p) { return p.SelfTiLiLevel(); },
     "self_tililevel", {0, kAboveLevels, kTop}},
    {"power level", [](auto& p, int v) { p.SelfPowerLevel(v); }, [](auto& p) { return p.SelfPowerLevel(); },
     "self_powerlevel", {-1, kAboveLevels, kTop}},
    {"stored power", [](auto& p, int v) { p.SelfPowerValue(v); }, [](auto& p) { return p.SelfPowerValue(); },
     "self_power_value", {0, kAbovePower, kTop}},
    {"opponents' power", [](auto& p, int v) { p.EnemyPowerValue(v); }, [](auto& p) { return p.EnemyPowerValue(); },
     "enemy_power_value", {-3, kAbovePower}},
    {"money", [](auto& p, int v) { p.SelfMoney(v); }, [](auto& p) { return p.SelfMoney(); }, "self_money", {-5}},
    {"experience", [](auto& p, int v) { p.SelfExp(v); }, [](auto& p) { return p.SelfExp(); }, "self_exp", {-1}},
    {"boss index", [](auto& p, int v) { p.CurrBossIdx(v); }, [](auto& p) { return p.CurrBossIdx(); }, nullptr, {0}},
};

// The store writes as it stores and leaves the telling to GameConfigMgr.
TEST_F(ProgressStoreTest, ASetterWritesItsKeyAtOnceAndBroadcastsNothing) {
  // Listens for events that the manager sends from setters of the same names, so a broadcast moved
  // down into the store would be caught.
  EventLog bus({EventType::CHECK_MAINUI_ATTRI_CAN_UPGRADE, EventType::MAINUI_SHOW_MONEY,
                EventType::REFRESH_MAINUI_ATTRI_AND_MONEY, EventType::REFRESH_MAINUI_BOSS});
  ProgressStore progress;
  for (const Setter& s : kSetters) {
    s.set(progress, 2);
    EXPECT_EQ(s.value(progress), 2) << s.name;
    // The boss index has no key in the table, since its setter does not write. Its stored side is
    // tested separately.
    if (s.key) {
      EXPECT_EQ(Prefs::GetInt(s.key, -99), 2) << s.name;
    }
  }
  // The loop gave both levels the same 2, which would hide one setter writing the other's key.
  // Different numbers rule that out.
  progress.SelfTiLiLevel(4);
  progress.SelfPowerLevel(5);
  EXPECT_EQ(Prefs::GetInt("self_tililevel", -99), 4);
  EXPECT_EQ(Prefs::GetInt("self_powerlevel", -99), 5);
  EXPECT_TRUE(bus.events.empty());
}

TEST_F(ProgressStoreTest, AValueOutOfRangeLeavesTheValueAndItsKey) {
  ProgressStore progress;
  for (const Setter& s : kSetters) {
    // An accepted value goes in first, so the field and its key hold something known. A setter
    // that capped a value at its limit instead of ignoring it would no longer read 3.
    s.set(progress, 3);
    for (const int rejected : s.rejected) {
      s.set(progress, rejected);
      EXPECT_EQ(s.value(progress), 3) << s.name << " " << rejected;
      if (s.key) {
        EXPECT_EQ(Prefs::GetInt(s.key, -99), 3) << s.name << " " << rejected;
      }
    }
  }
  // The tops themselves are values like any other.
  progress.GameLevel(ProgressStore::kMaxLevel);
  progress.SelfPowerValue(ProgressStore::kMaxPower);
  // The money setter reports whether it took the amount. Both ends of its range count as taken,
  // the maximum here and zero below, while -1 does not.
  EXPECT_TRUE(progress.SelfMoney(ProgressStore::kMaxMoney));
  EXPECT_EQ(progress.GameLevel(), ProgressStore::kMaxLevel);
  EXPECT_EQ(progress.SelfPowerValue(), ProgressStore::kMaxPower);
  EXPECT_FALSE(progress.SelfMoney(-1)) << "the caller learns that nothing changed";
  EXPECT_TRUE(progress.SelfMoney(0));
}

TEST_F(ProgressStoreTest, TheBossIndexIsWrittenOnlyWhenSaved) {
  ProgressStore progress;
  progress.CurrBossIdx(2);
  // Setting the index changes memory alone. A store dropped before SaveBossIdx would lose the
  // change.
  EXPECT_FALSE(Prefs::HasKey("curr_boss_idx"));
  progress.SaveBossIdx();
  EXPECT_EQ(Prefs::GetInt("curr_boss_idx", -99), 2);
}

TEST_F(ProgressStoreTest, FirstPlayAndTheHistoryReadBackWithoutWriting) {
  {
    // The block ends this store's life before the next one is created, so the second can learn of
    // the changes only through Prefs.
    ProgressStore newPlayer;
    newPlayer.LoadIsFirstPlay();
    newPlayer.LoadHistory();
    // Loading must not write defaults. A key created here would make the next run take a new
    // player for a returning one.
    EXPECT_TRUE(newPlayer.IsFirstPlay());
    EXPECT_EQ(newPlayer.GetHistory(), "");
    EXPECT_FALSE(Prefs::HasKey("is_first_play"));
    EXPECT_FALSE(Prefs::HasKey("game_history"));

    // Setting first play back to true still ends it for the next run: the
    // key's presence is what counts.
    newPlayer.IsFirstPlay(true);
    newPlayer.SetGameHistory(R"([{"head_gray":"head_op1_gray","lv":"1"}])");
    // Replaces the text in memory after the real one was stored. The next store must read the
    // stored entry, not this one.
    newPlayer.GetHistory("only kept in memory");
  }
  ProgressStore nextRun;
  nextRun.LoadIsFirstPlay();
  nextRun.LoadHistory();
  EXPECT_FALSE(nextRun.IsFirstPlay());
  EXPECT_EQ(nextRun.GetHistory(), R"([{"head_gray":"head_op1_gray","lv":"1"}])");
}

TEST_F(ProgressStoreTest, DumpShowsEveryDumpedValue) {
  ProgressStore progress;
  progress.GameLevel(7);
  progress.SelfMoney(30);
  progress.SelfTiLiLevel(2);
  progress.SelfPowerLevel(3);
  progress.SelfPowerValue(14);
  progress.EnemyPowerValue(12);
  progress.CurrBossIdx(3);
  progress.IsFirstPlay(false);
  // The dump is compared as a whole, so a key that is missing, extra or renamed fails along with a
  // wrong value.
  const nlohmann::json expected = {{"level", 7},      {"money", 30},          {"tiliLevel", 2},
                                   {"powerLevel", 3}, {"selfPowerValue", 14}, {"enemyPowerValue", 12},
                                   {"bossIdx", 3},    {"firstPlay", false}};
  EXPECT_EQ(progress.Dump(), expected);
}

}  // namespace
