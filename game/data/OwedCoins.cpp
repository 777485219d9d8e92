/*
 * Keeps a running coin debt in one preference and moves it into the player's money: Owe adds to
 * the debt, Pay credits coins and lowers the debt in one batch, and PayLeftover clears it through
 * Pay.
 */
#include "game/data/OwedCoins.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/io/Prefs.h"
#include "game/data/GameConfigMgr.h"
#include "game/data/ProgressStore.h"

namespace game {
namespace {

using engine::Prefs;

constexpr std::int64_t kMaxMoney = ProgressStore::kMaxMoney;

int SaturatedSum(int a, int b) {
  // Widening to 64 bits before adding keeps the sum from overflowing: 2147483647 + 10 clamps to
  // 2147483647.
  return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{a} + b, 0, kMaxMoney));
}

}  // namespace

int OwedCoins::Owed() {
  const int owed = Prefs::GetInt(kKey, 0);
  if (owed >= 0) return owed;
  engine::Log::Warn(std::string(kKey) + "=" + std::to_string(owed) + " is negative; nothing is owed");
  return 0;
}

void OwedCoins::Owe(int coins) {
  if (coins <= 0) return;
  Prefs::SetInt(kKey, SaturatedSum(Owed(), coins));
}

void OwedCoins::Pay(GameConfigMgr& progress, int paid, int settled) {
  Prefs::Batch batch;
  progress.TempMoney = progress.SelfMoney();
  progress.SelfMoney(SaturatedSum(progress.SelfMoney(), std::max(paid, 0)));
  // The two amounts may differ: with 100 owed, paying 200 and settling 100 credits 200 and leaves
  // no debt.
  Prefs::SetInt(kKey, std::max(Owed() - std::max(settled, 0), 0));
}

void OwedCoins::PayLeftover(GameConfigMgr& progress) {
  const int owed = Owed();
  if (owed == 0) return;
  engine::Log::Info("OwedCoins: an earlier run closed with " + std::to_string(owed) +
                    " coins earned and unpaid; paid now");
  Pay(progress, owed, owed);
}

}  // namespace game
