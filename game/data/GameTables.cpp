/*
 * Holds the loaded and built tables, and keeps the tuning record in step with the numbers parsed
 * from it. Formulas reach those numbers through Tuned(), which needs Keep or the record's setter
 * to have run.
 */
#include "game/data/GameTables.h"

#include <stdexcept>

#include "game/data/CodeTables.h"
#include "game/data/ConfigTables.h"
#include "game/data/ConfigUtil.h"

namespace game::config {

void GameTables::Keep(ConfigTables loaded) {
  _languageConfigs = std::move(loaded.languageConfigs);
  // The record and its parsed numbers are replaced together, since _tuning must describe
  // _playerDefaultAttr.
  _playerDefaultAttr = std::move(loaded.playerDefaultAttr);
  _tuning = loaded.tuning;
  _gameScenesRandomConfigs = std::move(loaded.gameScenesRandomConfigs);
  _gameScenesSourceConfigs = std::move(loaded.gameScenesSourceConfigs);
  _inBattleEnemySpeakConfigs = std::move(loaded.inBattleEnemySpeakConfigs);
  _readyEnemySpeakConfigs = std::move(loaded.readyEnemySpeakConfigs);
}

void GameTables::BuildCodeTables() {
  _bossConfigs = CodeTables::Bosses();
  _enemyMen = CodeTables::MenIds();
  _enemyWomen = CodeTables::WomenIds();
}

void GameTables::BuildGuideSteps() { _playerGuideMsgs = CodeTables::GuideSteps(); }

void GameTables::GetPlayerDefaultAttribute(const PlayerDefaultAttribute& value) {
  // Parsing comes first because it can throw; at that point neither member has changed, so the old
  // pair still matches.
  _tuning = Tuning::Parse(value, util::ConfigUtil::ResourceName("PlayerDefaultAttribute"));
  _playerDefaultAttr = value;
}

const Tuning& GameTables::Tuned() const {
  if (!_tuning) throw std::logic_error("GameConfigMgr: a formula was used before Init loaded PlayerDefaultAttribute");
  return *_tuning;
}

}  // namespace game::config
