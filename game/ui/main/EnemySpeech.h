#pragma once

#include <vector>

#include "game/data/InBattleEnemySpeakConfig.h"
#include "game/data/ReadyEnemySpeakConfig.h"

namespace game {

// Which line the opponent says. The records are the speech tables of the
// configuration, in table order.
class EnemySpeech {
 public:
  enum class InBattle { taunt = 1, plea = 2 };

  // The first narrator line whose trimmed id is `number` (the draw 1–5); null if none.
  static const config::ReadyEnemySpeakConfig* NarratorLine(const std::vector<config::ReadyEnemySpeakConfig>& lines,
                                                           int number);
  // The first taunt (idx 1) or plea (idx 2) whose level divisor divides
  // `level`; a divisor of 0 matches no level, another idx nothing.
  static const config::InBattleEnemySpeakConfig* FightLine(const std::vector<config::InBattleEnemySpeakConfig>& lines,
                                                           int idx, int level);
};

}  // namespace game
