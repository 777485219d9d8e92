/*
 * Pins the game's arithmetic to worked numbers: hit points, rewards, prices, damage and the growth
 * of power. Most tests set levels and powers on the manager and then ask one of its getters, while
 * the basic conversions are called on Formulas directly. Where a result is drawn at random, the
 * generator is seeded and the values drawn are compared with the full set that may occur. Further
 * tests take progress at its upper limits and check that one more step leaves it there.
 */
#include <ostream>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <set>

#include "engine/core/Random.h"
#include "game/data/Formulas.h"
#include "game/data/ProgressStore.h"
#include "tests/game/data/DataTestSupport.h"

namespace {

using game::Formulas;
using game::GameConfigMgr;
using tapbrawl_test::DataTest;

// Loads the configuration before each test. The test of a manager without tuning does not use this
// fixture, because it needs one on which Init has not run.
class FormulasTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    Mgr().Init();
  }
};

// One worked example: the state it starts from and the formula it asks.
struct WorkedExample {
  const char* name;
  int level, tiLiLevel, powerLevel, storedPower, enemyPower;
  float powerPer;
  // The getters share one signature, so a single loop can call whichever the row names.
  int (GameConfigMgr::*formula)() const;
  int expected;
};

// The worked examples of the example tuning (DataTestSupport.h).
TEST_F(FormulasTest, WorkedExamplesOfTheExampleTuning) {
  using M = GameConfigMgr;
  // clang-format off
  const std::vector<WorkedExample> examples = {
      // name                          level tili power stored enemy per   formula                    expected
      {"player hit points, stamina 3",     1,   3,    1,    10,   10, 0.0f, &M::GetSelfTiLiValue,      130},
      {"opponent hit points, level 1",     1,   1,    1,    10,   10, 0.0f, &M::GetEnemyTiLiValue,     100},
      {"opponent hit points, level 5",     5,   1,    1,    10,   10, 0.0f, &M::GetEnemyTiLiValue,     148},
      {"boss hit points, level 10",       10,   1,    1,    10,   10, 0.0f, &M::GetBossTili,           416},
      {"win reward, level 4",              4,   1,    1,    10,   10, 0.0f, &M::GetWinRewardMoney,     165},
      {"loss reward, level 4",             4,   1,    1,    10,   10, 0.0f, &M::GetLostRewardMoney,     83},
      {"airdrop, level 4",                 4,   1,    1,    10,   10, 0.0f, &M::GetKongTouMoney,       330},
      {"stamina price at stamina 1",       1,   1,    1,    10,   10, 0.0f, &M::UpgradeTiLiNeedMoney,   65},
      {"stamina price at stamina 2",       1,   2,    1,    10,   10, 0.0f, &M::UpgradeTiLiNeedMoney,   80},
      {"power price follows power level",  1,   1,    2,    10,   10, 0.0f, &M::UpgradePowerNeedMoney,  80},
      {"boss power is a sum",             10,   1,    1,    10,   40, 0.0f, &M::GetBossPower,           42},
      {"boosted power rounds up",          1,   1,    1,     7,   10, 1.5f, &M::GetSelfPowerValue,      11},
      {"no factor, plain power",           1,   1,    1,     7,   10, 0.0f, &M::GetSelfPowerValue,       7},
  };
  // clang-format on
  for (const WorkedExample& example : examples) {
    Mgr().GameLevel(example.level);
    Mgr().SelfTiLiLevel(example.tiLiLevel);
    Mgr().SelfPowerLevel(example.powerLevel);  // draws a new stored power, set next
    Mgr().SelfPowerValue(example.storedPower);
    Mgr().EnemyPowerValue(example.enemyPower);
    // The factor stays in the manager from row to row, so a row without a boost has to set it to 0
    // again. With 1.5 the stored 7 gives 10.5, rounded up to 11; the row after it expects the
    // plain 7.
    Mgr().SelfCurrPowerPer(example.powerPer);
    EXPECT_EQ((Mgr().*example.formula)(), example.expected) << example.name;
  }
}

// Single precision decides these: 60/100 is a little above 0.6 as a float,
// so a blow of 60 % lands just above 60 and rounds up to 61.
TEST(EnemyBlowDamage, IsComputedInSinglePrecision) {
  struct Case {
    int percent, power, damage;
  };
  // 60 % of 50 also lands just above 30 and gives 31. As a float 0.7 is slightly too small, so 70
  // % of 40 does not pass 28. 80 % of 1 is 0.8 and rounds up to 1.
  for (const Case& c : std::vector<Case>{{100, 40, 40}, {70, 40, 28}, {60, 100, 61}, {60, 50, 31}, {80, 1, 1}}) {
    EXPECT_EQ(Formulas::EnemyBlowDamage(c.percent, c.power), c.damage) << c.percent << "% of " << c.power;
  }
}

TEST_F(FormulasTest, GaugeSweepIsTheBossValueOnlyOnBossLevels) {
  // Boss levels are the multiples of 10 here: 15 keeps the ordinary sweep. Both times, 2.0 and
  // 1.25, are exact in binary, so comparing them with == is sound.
  for (const auto& [level, seconds] :
       std::vector<std::pair<int, float>>{{1, 2.0f}, {9, 2.0f}, {10, 1.25f}, {15, 2.0f}, {20, 1.25f}}) {
    Mgr().GameLevel(level);
    EXPECT_EQ(Mgr().GetCurrPandDingTime(), seconds) << "level " << level;
  }
}

TEST_F(FormulasTest, AWeakenedOpponentMissesExactlyOneBlow) {
  Mgr().EnemyPowerValue(40);
  Mgr().SetEnemyWeaken(0);
  // The cancelled blow itself uses up the weakening, so the factor is back at 1 when it is read
  // next and the second blow does damage again.
  EXPECT_EQ(Mgr().GetEnemyCurrDamage(0.0f), 0);
  EXPECT_EQ(Mgr().EnemyWeakenVal(), 1.0f);
  EXPECT_GE(Mgr().GetEnemyCurrDamage(0.0f), 32);  // strong: at least 80 % of 40
}

// Strong blows take 80–100 % of the power, ordinary ones 60–78 % (79 is
// never drawn). Every possible damage must come out and nothing else.
TEST_F(FormulasTest, OpponentBlowsDrawTheirPercentFromTheirBand) {
  struct Band {
    const char* name;
    float per;
    int low, high;
  };
  Mgr().GameLevel(2);  // strong below 0.3 + 0.05 × 2 = 0.4
  Mgr().EnemyPowerValue(100);
  engine::Random::Seed(7);
  // The threshold is exclusive: 0.39 gives a strong blow and 0.4 itself an ordinary one.
  for (const Band& band : {Band{"strong", 0.39f, 80, 100}, Band{"ordinary", 0.4f, 60, 78}}) {
    std::set<int> possible, seen;
    // The expected damages go through the same formula as the real ones, so the rounding up of
    // single-precision products is already in the set.
    for (int c = band.low; c <= band.high; ++c) possible.insert(Formulas::EnemyBlowDamage(c, 100));
    // With at most 21 percentages to draw from, 3000 draws leave practically no chance of missing
    // one, and the seed makes the outcome the same on each run.
    for (int i = 0; i < 3000; ++i) seen.insert(Mgr().GetEnemyCurrDamage(band.per));
    EXPECT_EQ(seen, possible) << band.name;
  }
}

// Level 100 would put the threshold at 5.3, and a draw of 1.0 would then count as strong. Capped
// at 1 and compared strictly, it accepts 0.999 and refuses 1.0.
TEST_F(FormulasTest, StrongBlowThresholdIsCappedAtOne) {
  Mgr().GameLevel(100);  // 0.3 + 0.05 × 100 = 5.3
  EXPECT_TRUE(Mgr().EnemyAudioYouXiu(0.999f));
  EXPECT_FALSE(Mgr().EnemyAudioYouXiu(1.0f));
  Mgr().GameLevel(2);
  EXPECT_TRUE(Mgr().EnemyAudioYouXiu(0.39f));
  EXPECT_FALSE(Mgr().EnemyAudioYouXiu(0.4f));
}

TEST_F(FormulasTest, BuyingAPowerLevelRaisesTheStoredPowerByTheRange) {
  engine::Random::Seed(3);
  std::set<int> gains;
  for (int i = 0; i < 200; ++i) {
    const int before = Mgr().SelfPowerValue();
    // Setting a higher level is what draws the gain and stores the new power, so the difference to
    // `before` is one draw.
    Mgr().SelfPowerLevel(Mgr().SelfPowerLevel() + 1);
    gains.insert(Mgr().SelfPowerValue() - before);
  }
  EXPECT_EQ(gains, (std::set<int>{1, 2, 3}));  // power_up "1,3", both ends included
  EXPECT_EQ(engine::Prefs::GetInt("self_power_value"), Mgr().SelfPowerValue());
}

TEST_F(FormulasTest, ABoostActiveWhileBuyingPowerAddsItsShare) {
  engine::Random::Seed(5);
  Mgr().SelfPowerValue(10);
  Mgr().SelfCurrPowerPer(0.5f);
  Mgr().SelfPowerLevel(2);
  // The three gains give 11 + 6 = 17, 12 + 6 = 18 and 13 + 7 = 20, since 0.5 × 13 = 6.5 is rounded
  // up. The share is taken from the raised power and not from the old 10, so 19 cannot occur.
  const int raised = Mgr().SelfPowerValue();
  // c = 10 + g with g in 1..3, then c + ceil(0.5 × c).
  EXPECT_TRUE(raised == 17 || raised == 18 || raised == 20) << raised;
}

TEST_F(FormulasTest, OpponentPowerGrowsByTheScaledRange) {
  engine::Random::Seed(11);
  std::set<int> gains;
  for (int i = 0; i < 200; ++i) {
    const int before = Mgr().EnemyPowerValue();
    // The product is cut and not rounded: a draw of 3 gives 3.6 and counts as 3, so the gains stay
    // the same as the draws.
    Mgr().UpdateEnemyPowerValue();
    gains.insert(Mgr().EnemyPowerValue() - before);
  }
  EXPECT_EQ(gains, (std::set<int>{1, 2, 3}));  // trunc(1.2 × g) for g = 1, 2, 3
}

TEST(PowerBeforeTheTuningIsLoaded, BuyingALevelChangesNothing) {
  game::BaseMgr<GameConfigMgr>::ResetForTests();
  engine::Prefs::SetBackend(std::make_unique<engine::MemoryPrefs>());
  GameConfigMgr& mgr = GameConfigMgr::getInstance();
  // Init has not run, so there is no range to draw a gain from. The power stays at 1, and no key
  // is written that a later start would read as progress.
  mgr.SelfPowerLevel(5);
  EXPECT_EQ(mgr.SelfPowerValue(), 1);
  EXPECT_FALSE(engine::Prefs::HasKey("self_power_value"));
  // The manager outlives the test, so this one without tuning is dropped before another test can
  // pick it up.
  game::BaseMgr<GameConfigMgr>::ResetForTests();
}

// Progress stored at its top (ProgressStore), and the step that would carry
// it past: it stays at the top (stored so), never wrapping to the bottom.
struct AtTheTop {
  // `prepare` puts one value at or just below its limit, `step` tries to carry it past, and
  // `value` and `key` read the result from the manager and from the store.
  const char* name;
  std::function<void(GameConfigMgr&)> prepare;
  std::function<void(GameConfigMgr&)> step;
  std::function<int(GameConfigMgr&)> value;
  const char* key;
  int top;
};

std::vector<AtTheTop> AtTheTopCases() {
  constexpr int kPower = game::ProgressStore::kMaxPower;
  constexpr int kLevel = game::ProgressStore::kMaxLevel;
  // Copies the loaded record, widens its range and hands it back. The least gain is now 2, so a
  // value one below the top would pass it whatever is drawn.
  const auto widePowerRange = [](GameConfigMgr& m) {
    game::config::PlayerDefaultAttribute record = *m.GetPlayerDefaultAttribute();
    record.power_up = "2,2147483647";
    m.GetPlayerDefaultAttribute(record);
  };
  const auto buyPower = [](GameConfigMgr& m) { m.SelfPowerLevel(m.SelfPowerLevel() + 1); };
  const auto storedPower = [](GameConfigMgr& m) { return m.SelfPowerValue(); };
  return {
      {"stored power at the top buys a level", [](auto& m) { m.SelfPowerValue(kPower); }, buyPower, storedPower,
       "self_power_value", kPower},
      {"stored power at the top buys a level with the boost on",
       [](auto& m) {
         // With the boost on, a purchase adds a share on top of the raised power, which makes a
         // second sum that has to stop at the top.
         m.SelfPowerValue(kPower);
         m.SelfCurrPowerPer(1.5f);
       },
       buyPower, storedPower, "self_power_value", kPower},
      {"a power range reaching the top",
       [&](auto& m) {
         widePowerRange(m);
         m.SelfPowerValue(kPower - 1);
       },
       buyPower, storedPower, "self_power_value", kPower},
      {"the opponents' power with that range",
       [&](auto& m) {
         widePowerRange(m);
         m.EnemyPowerValue(kPower - 1);
       },
       [](auto& m) { m.UpdateEnemyPowerValue(); }, [](auto& m) { return m.EnemyPowerValue(); }, "enemy_power_value",
       kPower},
      {"the level at the top is won", [](auto& m) { m.GameLevel(kLevel); }, [](auto& m) { m.UpdateGameLv(); },
       [](auto& m) { return m.GameLevel(); }, "game_level", kLevel},
      {"the power level at the top is raised", [](auto& m) { m.SelfPowerLevel(kLevel); }, buyPower,
       [](auto& m) { return m.SelfPowerLevel(); }, "self_powerlevel", kLevel},
      {"the stamina level at the top is raised", [](auto& m) { m.SelfTiLiLevel(kLevel); },
       [](auto& m) { m.SelfTiLiLevel(Formulas::Add(m.SelfTiLiLevel(), 1)); },
       [](auto& m) { return m.SelfTiLiLevel(); }, "self_tililevel", kLevel},
  };
}

void PrintTo(const AtTheTop& c, std::ostream* os) { *os << c.name; }

class AtTheTopTest : public FormulasTest, public testing::WithParamInterface<AtTheTop> {};

TEST_P(AtTheTopTest, ProgressAtItsTopStaysThere) {
  const AtTheTop& c = GetParam();
  engine::Random::Seed(7);
  c.prepare(Mgr());
  c.step(Mgr());
  EXPECT_EQ(c.value(Mgr()), c.top);
  // The store is read as well, since a value limited only in memory would come back wrong after a
  // restart.
  EXPECT_EQ(engine::Prefs::GetInt(c.key), c.top);
}

INSTANTIATE_TEST_SUITE_P(Steps, AtTheTopTest, testing::ValuesIn(AtTheTopCases()));

TEST(FormulaConversions, SaturateInsteadOfOverflowing) {
  constexpr int kTop = std::numeric_limits<int>::max();
  constexpr int kBottom = std::numeric_limits<int>::min();
  EXPECT_EQ(Formulas::Add(kTop, 1), kTop);
  EXPECT_EQ(Formulas::Add(kTop, kTop), kTop);
  EXPECT_EQ(Formulas::Add(kBottom, -1), kBottom);
  // Operands of opposite sign cannot overflow, so the sum is exact: 2147483647 - 2147483648 = -1.
  EXPECT_EQ(Formulas::Add(kTop, kBottom), -1);
  EXPECT_EQ(Formulas::Add(40, 2), 42);
  // In C++, converting a float beyond the range of int is undefined, so the limit has to be
  // applied before the cast. 3e9 lies above the largest int, 2147483647.
  EXPECT_EQ(Formulas::Trunc(3e9f), std::numeric_limits<int>::max());
  EXPECT_EQ(Formulas::Trunc(-3e9f), std::numeric_limits<int>::min());
  EXPECT_EQ(Formulas::Trunc(-1.5f), -1);
  // Cutting toward zero and rounding up agree for negative numbers, both giving -1 for -1.5. They
  // part above zero, where 2.0001 rounds up to 3.
  EXPECT_EQ(Formulas::Ceil(-1.5f), -1);
  EXPECT_EQ(Formulas::Ceil(2.0001f), 3);
}

}  // namespace
