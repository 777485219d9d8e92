#pragma once

#include <vector>

#include "game/data/GameScenesRandomConfig.h"
#include "game/data/GameScenesSourceConfig.h"
#include "game/data/InBattleEnemySpeakConfig.h"
#include "game/data/LanguageConfig.h"
#include "game/data/PlayerDefaultAttribute.h"
#include "game/data/ReadyEnemySpeakConfig.h"
#include "game/data/Tuning.h"

namespace game::config {

// The six configuration resources, loaded together and checked before any of
// them is used.
struct ConfigTables {
  std::vector<LanguageConfig> languageConfigs;
  PlayerDefaultAttribute playerDefaultAttr;
  Tuning tuning;  // the numbers of playerDefaultAttr
  std::vector<GameScenesRandomConfig> gameScenesRandomConfigs;
  std::vector<GameScenesSourceConfig> gameScenesSourceConfigs;
  std::vector<InBattleEnemySpeakConfig> inBattleEnemySpeakConfigs;
  std::vector<ReadyEnemySpeakConfig> readyEnemySpeakConfigs;

  // Loads "LanguageConfig", "PlayerDefaultAttribute", "GameScenesRandomConfig",
  // "GameScenesSourceConfig", "InBattleEnemySpeakConfig" and
  // "ReadyEnemySpeakConfig" from the asset root, in that order, then checks
  // that every number the game parses parses and that every id the game
  // looks up exists. Throws ConfigError with one message for the first fault.
  // `logged` false leaves out the loaders' log lines (for the tuning tool).
  static ConfigTables Load(bool logged = true);

  // The checks of Load on tables already read (resources named as in Load).
  void Check() const;

  // Ids the game looks up without checking the result.
  static const std::vector<const char*>& RequiredLanguageIds();
  static constexpr int kOpponentCount = 7;  // player_id 1 to 7
  static constexpr int kNarratorCount = 5;  // ReadyEnemySpeakConfig id 1 to 5
};

}  // namespace game::config
