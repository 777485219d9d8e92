/*
 * Checks the coins a player has earned but not yet received, a debt stored in Prefs beside the
 * money. Owe adds to the debt, Pay raises the money by one amount and lowers the debt by another,
 * and PayLeftover pays in full whatever is still owed.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/Prefs.h"
#include "game/data/OwedCoins.h"
#include "tests/game/data/DataTestSupport.h"
#include "tests/support/JournalPrefs.h"

namespace {

using engine::Prefs;
using engine::PrefValue;
using game::OwedCoins;
using tapbrawl_test::DataTest;
using tapbrawl_test::JournalPrefs;

class OwedCoinsTest : public DataTest {};

TEST_F(OwedCoinsTest, DebtsAddUpAndPayingTakesOffWhatItSettles) {
  // paid goes to the money and settled comes off the debt, and the two may differ. In the doubled
  // row 100 + 80 gives 180 while 40 - 40 leaves no debt; settling 25 of 10 stops at 0 rather than
  // going negative.
  struct Case {
    const char* name;
    int money, owed, paid, settled;
    int moneyAfter, owedAfter;
  };
  const int top = std::numeric_limits<int>::max();
  const std::vector<Case> cases = {
      {"the plain amount", 100, 40, 40, 40, 140, 0},
      {"doubled by the video", 100, 40, 80, 40, 180, 0},
      {"one of two open debts", 0, 70, 30, 30, 30, 40},
      {"more settled than owed", 5, 10, 10, 25, 15, 0},
      {"the money saturates", top - 5, 10, 10, 10, top, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row needs a clean store, or the debt left by the third row would add to the next one.
    Prefs::DeleteAll();
    Mgr().SelfMoney(c.money);
    OwedCoins::Owe(c.owed);
    OwedCoins::Pay(Mgr(), c.paid, c.settled);
    EXPECT_EQ(Mgr().SelfMoney(), c.moneyAfter);
    EXPECT_EQ(Prefs::GetInt("self_money"), c.moneyAfter);
    EXPECT_EQ(Mgr().TempMoney, c.money) << "the coin counter counts up from the old amount";
    EXPECT_EQ(OwedCoins::Owed(), c.owedAfter);
  }
  Prefs::DeleteAll();
  // Zero and negative amounts change nothing, so only 30 + 12 = 42 is owed.
  OwedCoins::Owe(30);
  OwedCoins::Owe(0);
  OwedCoins::Owe(-8);
  OwedCoins::Owe(12);
  EXPECT_EQ(OwedCoins::Owed(), 42);
}

TEST_F(OwedCoinsTest, PayingAndClearingAreOneTransaction) {
  std::vector<std::string> journal;
  Prefs::SetBackend(std::make_unique<JournalPrefs>(journal));
  OwedCoins::Owe(40);
  // Drops the entries written by Owe, so the journal holds Pay alone.
  journal.clear();
  OwedCoins::Pay(Mgr(), 40, 40);
  // Both writes sit between begin and commit, so a stored state never shows the coins paid with
  // the debt still open, or the reverse.
  EXPECT_EQ(journal, (std::vector<std::string>{"begin", "set self_money", "set owed_coins", "commit"}));
}

TEST_F(OwedCoinsTest, ALaunchPaysWhatAnEarlierRunOwedOnce) {
  engine::Log::Capture log;
  Mgr().SelfMoney(10);
  OwedCoins::PayLeftover(Mgr());
  EXPECT_EQ(Mgr().SelfMoney(), 10) << "nothing owed, nothing paid";
  EXPECT_FALSE(log.Contains("unpaid"));

  OwedCoins::Owe(55);
  OwedCoins::PayLeftover(Mgr());
  // The first call cleared the debt, so this one must neither pay nor log; the count of 1 below
  // covers both calls.
  OwedCoins::PayLeftover(Mgr());
  EXPECT_EQ(Mgr().SelfMoney(), 65);
  EXPECT_EQ(OwedCoins::Owed(), 0);
  EXPECT_EQ(log.Count("55 coins earned and unpaid; paid now"), 1);
}

TEST_F(OwedCoinsTest, ADamagedDebtReadsAsNothingOwed) {
  engine::Log::Capture log;
  // A negative number, a text and a float stand where a positive int is expected. They are written
  // through the backend because Owe would not store such values.
  for (const PrefValue& stored : {PrefValue(-20), PrefValue(std::string("lots")), PrefValue(1.5f)}) {
    Prefs::Backend().Set(OwedCoins::kKey, stored);
    Mgr().SelfMoney(10);
    OwedCoins::PayLeftover(Mgr());
    EXPECT_EQ(Mgr().SelfMoney(), 10);
  }
  EXPECT_TRUE(log.Contains("owed_coins=-20 is negative"));
}

}  // namespace
