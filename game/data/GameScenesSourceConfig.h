#pragma once

#include <array>
#include <string>
#include <string_view>

#include "game/data/RecordField.h"

namespace game::config {

// One opponent character: names in both languages, its model template and
// its portraits. scene_name, scene_file and head_big are kept but not read.
struct GameScenesSourceConfig {
  std::string player_id;
  std::string ch_name;
  std::string scene_name;
  std::string player_file;
  std::string scene_file;
  std::string head_big;
  std::string head_medium;
  std::string head_small;
  std::string head_gray;
  std::string en_name;

  static constexpr std::string_view kRecordName = "GameScenesSourceConfig";
  // The member that names a record in error messages (empty: none).
  static constexpr std::string_view kKeyField = "player_id";
  static constexpr auto Fields() {
    return std::array{
        RecordField<GameScenesSourceConfig>{"player_id", &GameScenesSourceConfig::player_id},
        RecordField<GameScenesSourceConfig>{"ch_name", &GameScenesSourceConfig::ch_name},
        RecordField<GameScenesSourceConfig>{"scene_name", &GameScenesSourceConfig::scene_name},
        RecordField<GameScenesSourceConfig>{"player_file", &GameScenesSourceConfig::player_file},
        RecordField<GameScenesSourceConfig>{"scene_file", &GameScenesSourceConfig::scene_file},
        RecordField<GameScenesSourceConfig>{"head_big", &GameScenesSourceConfig::head_big},
        RecordField<GameScenesSourceConfig>{"head_medium", &GameScenesSourceConfig::head_medium},
        RecordField<GameScenesSourceConfig>{"head_small", &GameScenesSourceConfig::head_small},
        RecordField<GameScenesSourceConfig>{"head_gray", &GameScenesSourceConfig::head_gray},
        RecordField<GameScenesSourceConfig>{"en_name", &GameScenesSourceConfig::en_name},
    };
  }
};

}  // namespace game::config
