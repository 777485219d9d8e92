/*
 * Picks the opponent's lines by scanning the tables in order and returning the first match. The
 * result points into the caller's vector, so it is valid only while that vector is unchanged.
 */
#include "game/ui/main/EnemySpeech.h"

#include <string>

#include "game/data/NumberText.h"

namespace game {

using config::NumberText;

const config::ReadyEnemySpeakConfig* EnemySpeech::NarratorLine(const std::vector<config::ReadyEnemySpeakConfig>& lines,
                                                               int number) {
  const std::string wanted = std::to_string(number);
  for (const config::ReadyEnemySpeakConfig& line : lines) {
    if (NumberText::Trim(line.id) == wanted) return &line;
  }
  return nullptr;
}

const config::InBattleEnemySpeakConfig* EnemySpeech::FightLine(
    const std::vector<config::InBattleEnemySpeakConfig>& lines, int idx, int level) {
  if (idx != static_cast<int>(InBattle::taunt) && idx != static_cast<int>(InBattle::plea)) return nullptr;
  for (const config::InBattleEnemySpeakConfig& line : lines) {
    // The idx chooses which divisor is read. At level 6 a divisor of 3 matches and 4 leaves 2;
    // text that does not parse counts as 0.
    const std::string& field = idx == static_cast<int>(InBattle::taunt) ? line.provoke_lv : line.pardon_lv;
    const int divisor = NumberText::ParseInt(field).value_or(0);
    // A divisor of 0 leaves the level itself as the remainder: no level matches.
    const int remainder = divisor == 0 ? level : level % divisor;
    if (remainder == 0) return &line;
  }
  return nullptr;
}

}  // namespace game
