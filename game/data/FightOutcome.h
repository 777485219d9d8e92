#pragma once

#include <string>
#include <vector>

#include "game/data/GameHistory.h"

namespace game {

class GameConfigMgr;

// What a finished fight changes in the stored progress, and what the result
// panel then shows of it. Record stores it all in one transaction before the
// panel shows anything: a win's history, the next boss and level (with the
// opponents' stronger power), and the coins the panel owes until they are
// collected (OwedCoins); a loss only the coins owed. A game killed at any
// moment keeps all of it or none.
struct FightOutcome {
  int level = 1;     // the level just fought
  bool won = false;
  int coins = 0;     // the fight's reward, owed until collected
  // The opponents beaten before this fight, which the result's tracks show.
  std::vector<config::GameHistory> history;

  // Records the fight at the current level, won or lost, over an opponent
  // whose grey head is `opponentGrayHead`, with the result panel's log lines.
  static FightOutcome Record(GameConfigMgr& progress, bool won, const std::string& opponentGrayHead);

  // The history after a win at `level` over an opponent whose grey head is
  // `grayHead`: the entries at most two levels below kept in order (an
  // entry whose lv is not a number is dropped with a warning), the new one
  // appended. Every entry looked at is logged.
  static std::vector<config::GameHistory> HistoryAfterWin(const std::vector<config::GameHistory>& history, int level,
                                                          const std::string& grayHead);
};

}  // namespace game
