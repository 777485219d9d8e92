#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "game/data/BossConfig.h"
#include "game/data/GameScenesRandomConfig.h"
#include "game/data/GameScenesSourceConfig.h"
#include "game/data/InBattleEnemySpeakConfig.h"
#include "game/data/LanguageConfig.h"
#include "game/data/PlayerDefaultAttribute.h"
#include "game/data/PlayerGuideMsg.h"
#include "game/data/ReadyEnemySpeakConfig.h"
#include "game/data/Tuning.h"

namespace game::config {

struct ConfigTables;

// Every configuration table of the running game: the six resources as
// loaded (ConfigTables) with the numbers of the tuning record, and the
// tables fixed in code (CodeTables). Empty until filled; never changed
// during play.
class GameTables {
 public:
  // Takes over every table of `loaded`.
  void Keep(ConfigTables loaded);
  // Builds the boss table and the two opponent id lists.
  void BuildCodeTables();
  // Builds the five tutorial steps.
  void BuildGuideSteps();

  // The global tuning record; absent until loaded. Setting it reads its
  // numbers at once and throws ConfigError (keeping the old record) if one
  // does not parse.
  const std::optional<PlayerDefaultAttribute>& GetPlayerDefaultAttribute() const { return _playerDefaultAttr; }
  void GetPlayerDefaultAttribute(const PlayerDefaultAttribute& value);
  // Whether the tuning record is loaded.
  bool HasTuning() const { return _tuning.has_value(); }
  // Its numbers; throws std::logic_error before it is loaded.
  const Tuning& Tuned() const;

  const std::vector<GameScenesRandomConfig>& GetGameScenesRandomConfigs() const { return _gameScenesRandomConfigs; }
  void GetGameScenesRandomConfigs(std::vector<GameScenesRandomConfig> value) {
    _gameScenesRandomConfigs = std::move(value);
  }
  const std::vector<GameScenesSourceConfig>& GetGameScenesSourceConfigs() const { return _gameScenesSourceConfigs; }
  void GetGameScenesSourceConfigs(std::vector<GameScenesSourceConfig> value) {
    _gameScenesSourceConfigs = std::move(value);
  }
  const std::vector<LanguageConfig>& CurrLanguageConfigs() const { return _languageConfigs; }
  void CurrLanguageConfigs(std::vector<LanguageConfig> value) { _languageConfigs = std::move(value); }
  const std::vector<ReadyEnemySpeakConfig>& GetReadyEnemySpeakConfigs() const { return _readyEnemySpeakConfigs; }
  void GetReadyEnemySpeakConfigs(std::vector<ReadyEnemySpeakConfig> value) {
    _readyEnemySpeakConfigs = std::move(value);
  }
  const std::vector<InBattleEnemySpeakConfig>& GetInBattleEnemySpeakConfigs() const {
    return _inBattleEnemySpeakConfigs;
  }
  void GetInBattleEnemySpeakConfigs(std::vector<InBattleEnemySpeakConfig> value) {
    _inBattleEnemySpeakConfigs = std::move(value);
  }
  // The bosses, used in turn: boss index 1 is row 0.
  const std::vector<BossConfig>& BossConigs() const { return _bossConfigs; }
  void BossConigs(std::vector<BossConfig> value) { _bossConfigs = std::move(value); }
  // How many bosses take turns: the boss table's own size.
  int BossCount() const { return static_cast<int>(_bossConfigs.size()); }
  // Opponent ids drawn from on odd levels (men) and on even levels (women).
  const std::vector<int>& GetMenModelNames() const { return _enemyMen; }
  void GetMenModelNames(std::vector<int> value) { _enemyMen = std::move(value); }
  const std::vector<int>& GetWomenModelNames() const { return _enemyWomen; }
  void GetWomenModelNames(std::vector<int> value) { _enemyWomen = std::move(value); }
  // The tutorial steps; absent unless built.
  const std::optional<std::vector<PlayerGuideMsg>>& GetPlayerGuideMsg() const { return _playerGuideMsgs; }
  void GetPlayerGuideMsg(std::optional<std::vector<PlayerGuideMsg>> value) { _playerGuideMsgs = std::move(value); }

 private:
  std::optional<PlayerDefaultAttribute> _playerDefaultAttr;
  std::optional<Tuning> _tuning;  // the numbers of _playerDefaultAttr
  std::vector<GameScenesRandomConfig> _gameScenesRandomConfigs;
  std::vector<GameScenesSourceConfig> _gameScenesSourceConfigs;
  std::vector<LanguageConfig> _languageConfigs;
  std::vector<ReadyEnemySpeakConfig> _readyEnemySpeakConfigs;
  std::vector<InBattleEnemySpeakConfig> _inBattleEnemySpeakConfigs;
  std::vector<BossConfig> _bossConfigs;
  std::vector<int> _enemyMen;
  std::vector<int> _enemyWomen;
  std::optional<std::vector<PlayerGuideMsg>> _playerGuideMsgs;
};

}  // namespace game::config
