/*
 * Settles a finished fight and returns a summary of it. The level and the reward are read before a
 * win advances the progress store, so both belong to the level just fought. A loss still owes
 * coins but leaves history, boss index and level alone.
 */
#include "game/data/FightOutcome.h"

#include "engine/core/Log.h"
#include "engine/io/Prefs.h"
#include "game/data/GameConfigMgr.h"
#include "game/data/NumberText.h"
#include "game/data/OwedCoins.h"

namespace game {

using config::GameHistory;
using engine::Log;

FightOutcome FightOutcome::Record(GameConfigMgr& progress, bool won, const std::string& opponentGrayHead) {
  FightOutcome outcome;
  outcome.level = progress.GameLevel();
  outcome.won = won;
  engine::Prefs::Batch batch;

  const std::string& text = progress.GetHistory();
  if (!text.empty()) Log::Info("his.GetHistory=" + text);
  // Stays the list as it was before this fight; the extended one goes only to the progress store.
  outcome.history = GameHistory::ListFromText(text);
  if (won) {
    const std::string newHistory = GameHistory::ListToText(HistoryAfterWin(outcome.history, outcome.level, opponentGrayHead));
    progress.SetGameHistory(newHistory);
    Log::Info("his.newHisStr=" + newHistory);
  }

  // The reward of the level fought, before the level moves on.
  outcome.coins = won ? progress.GetWinRewardMoney() : progress.GetLostRewardMoney();
  Log::Info("currGetMoney=" + std::to_string(outcome.coins));
  OwedCoins::Owe(outcome.coins);

  if (won) {
    progress.UpdateBossIdx();
    progress.UpdateGameLv();
  }
  return outcome;
}

std::vector<GameHistory> FightOutcome::HistoryAfterWin(const std::vector<GameHistory>& history, int level,
                                                       const std::string& grayHead) {
  std::vector<GameHistory> kept;
  for (const GameHistory& item : history) {
    Log::Info("item.lv=" + item.lv + ",gamelv=" + std::to_string(level));
    const std::optional<int> lv = config::NumberText::ParseInt(config::NumberText::Trim(item.lv));
    if (!lv) {
      Log::Warn("game_history entry with lv \"" + item.lv + "\" is not a level; dropped");
      continue;
    }
    // At level 10 this keeps 8 and 9 and drops 7. The subtraction is widened because a very
    // negative stored lv would overflow int.
    if (static_cast<long long>(level) - *lv > 2) continue;
    Log::Info("Add.item.lv=" + item.lv);
    kept.push_back(item);
  }
  // Appended last, without replacing an entry already stored for the same level.
  kept.push_back({grayHead, std::to_string(level)});
  return kept;
}

}  // namespace game
