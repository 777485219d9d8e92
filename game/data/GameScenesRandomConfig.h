#pragma once

#include <array>
#include <string>
#include <string_view>

#include "game/data/RecordField.h"

namespace game::config {

// Loaded with the other tables and kept; no part of the game reads it.
struct GameScenesRandomConfig {
  std::string id;
  std::string ids;
  std::string playerId;
  std::string sceneId;

  static constexpr std::string_view kRecordName = "GameScenesRandomConfig";
  // The member that names a record in error messages (empty: none).
  static constexpr std::string_view kKeyField = "id";
  static constexpr auto Fields() {
    return std::array{
        RecordField<GameScenesRandomConfig>{"id", &GameScenesRandomConfig::id},
        RecordField<GameScenesRandomConfig>{"ids", &GameScenesRandomConfig::ids},
        RecordField<GameScenesRandomConfig>{"playerId", &GameScenesRandomConfig::playerId},
        RecordField<GameScenesRandomConfig>{"sceneId", &GameScenesRandomConfig::sceneId},
    };
  }
};

}  // namespace game::config
