#pragma once

#include <array>
#include <string>
#include <string_view>

#include "game/data/RecordField.h"

namespace game::config {

// An opponent's taunt and plea. provoke_lv and pardon_lv are integer
// divisors: a line applies to the levels that are multiples of it.
struct InBattleEnemySpeakConfig {
  std::string id;
  std::string provoke_ch;
  std::string provoke_en;
  std::string provoke_lv;
  std::string pardon_ch;
  std::string pardon_en;
  std::string pardon_lv;
  std::string duration_tm;

  static constexpr std::string_view kRecordName = "InBattleEnemySpeakConfig";
  // The member that names a record in error messages (empty: none).
  static constexpr std::string_view kKeyField = "id";
  static constexpr auto Fields() {
    return std::array{
        RecordField<InBattleEnemySpeakConfig>{"id", &InBattleEnemySpeakConfig::id},
        RecordField<InBattleEnemySpeakConfig>{"provoke_ch", &InBattleEnemySpeakConfig::provoke_ch},
        RecordField<InBattleEnemySpeakConfig>{"provoke_en", &InBattleEnemySpeakConfig::provoke_en},
        RecordField<InBattleEnemySpeakConfig>{"provoke_lv", &InBattleEnemySpeakConfig::provoke_lv},
        RecordField<InBattleEnemySpeakConfig>{"pardon_ch", &InBattleEnemySpeakConfig::pardon_ch},
        RecordField<InBattleEnemySpeakConfig>{"pardon_en", &InBattleEnemySpeakConfig::pardon_en},
        RecordField<InBattleEnemySpeakConfig>{"pardon_lv", &InBattleEnemySpeakConfig::pardon_lv},
        RecordField<InBattleEnemySpeakConfig>{"duration_tm", &InBattleEnemySpeakConfig::duration_tm},
    };
  }
};

}  // namespace game::config
