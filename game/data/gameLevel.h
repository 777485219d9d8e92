#pragma once

#include <array>
#include <string>
#include <string_view>

#include "game/data/RecordField.h"

namespace game::config {

// A row of the per-level opponent table. The game computes levels from its
// tuning instead; only ConfigUtil::LoadEnemyConfig reads this type.
struct gameLevel {
  std::string lv;
  std::string scene;
  std::string name;
  std::string hp;
  std::string Power;
  std::string hit;
  std::string dodge;
  std::string critical;
  std::string time;
  std::string reward;
  std::string many;
  std::string airdrop;
  std::string big;
  std::string small;

  static constexpr std::string_view kRecordName = "gameLevel";
  // The member that names a record in error messages (empty: none).
  static constexpr std::string_view kKeyField = "lv";
  static constexpr auto Fields() {
    return std::array{
        RecordField<gameLevel>{"lv", &gameLevel::lv},       RecordField<gameLevel>{"scene", &gameLevel::scene},
        RecordField<gameLevel>{"name", &gameLevel::name},   RecordField<gameLevel>{"hp", &gameLevel::hp},
        RecordField<gameLevel>{"Power", &gameLevel::Power}, RecordField<gameLevel>{"hit", &gameLevel::hit},
        RecordField<gameLevel>{"dodge", &gameLevel::dodge}, RecordField<gameLevel>{"critical", &gameLevel::critical},
        RecordField<gameLevel>{"time", &gameLevel::time},   RecordField<gameLevel>{"reward", &gameLevel::reward},
        RecordField<gameLevel>{"many", &gameLevel::many},   RecordField<gameLevel>{"airdrop", &gameLevel::airdrop},
        RecordField<gameLevel>{"big", &gameLevel::big},     RecordField<gameLevel>{"small", &gameLevel::small},
    };
  }
};

}  // namespace game::config
