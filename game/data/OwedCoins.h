#pragma once

namespace game {

class GameConfigMgr;

// Coins the player has earned but not yet been paid: a result panel owes its
// fight's coins from the moment it opens until the player collects them, and
// the airdrop gift its package between the reward and the payment. The debt
// lives in the preferences, so a game closed or killed in between (during
// the doubling video, say) pays it at the next launch instead of losing it;
// paying and clearing are one transaction, so nothing is ever paid twice.
// The debt is a sum: two debts open at once never overwrite each other.
class OwedCoins {
 public:
  // The preference that holds the coins owed (absent or 0: none).
  static constexpr const char* kKey = "owed_coins";

  // The coins owed now; a damaged negative value reads as none.
  static int Owed();
  // Adds `coins` (when above 0) to the debt.
  static void Owe(int coins);
  // Pays `paid` coins into the progress store (its TempMoney keeps the old
  // amount for the coin counter) and takes `settled` off the debt, in one
  // transaction. The money saturates rather than overflow.
  static void Pay(GameConfigMgr& progress, int paid, int settled);
  // At launch: pays whatever an earlier run still owed, once, with a log line.
  static void PayLeftover(GameConfigMgr& progress);
};

}  // namespace game
