#include <gtest/gtest.h>

#include <vector>

#include "game/data/FightModifiers.h"

namespace {

using game::FightModifiers;

TEST(FightModifiers, AFightStartsWithNoBoostAndNoWeakening) {
  FightModifiers fight;
  EXPECT_EQ(fight.SelfCurrPowerPer(), 0.0f);
  EXPECT_EQ(fight.EnemyWeakenVal(), 1.0f);
  EXPECT_FALSE(fight.UseUpWeaken());
}

// Which of the opponent's next three blows a weakening cancels, and what is
// left of it afterwards.
TEST(FightModifiers, OnlyAFullWeakeningCancelsAndOnlyOneBlow) {
  struct Case {
    const char* name;
    float weaken;
    std::vector<bool> cancelled;  // the next three blows
    float left;
  };
  const Case cases[] = {
      {"full weakening", 0.0f, {true, false, false}, 1.0f},
      {"partial value", 0.5f, {false, false, false}, 0.5f},
      {"negative ignored", -1.0f, {false, false, false}, 1.0f},
  };
  for (const Case& c : cases) {
    FightModifiers fight;
    fight.EnemyWeakenVal(c.weaken);
    std::vector<bool> cancelled;
    for (int blow = 0; blow < 3; ++blow) cancelled.push_back(fight.UseUpWeaken());
    EXPECT_EQ(cancelled, c.cancelled) << c.name;
    EXPECT_EQ(fight.EnemyWeakenVal(), c.left) << c.name;
  }
}

}  // namespace
