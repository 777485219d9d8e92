#pragma once

#include <array>
#include <string>
#include <string_view>

#include "game/data/RecordField.h"

namespace game::config {

// A narrator line of the start screen; start_show and duration_tm are
// float seconds.
struct ReadyEnemySpeakConfig {
  std::string id;
  std::string narrator_ch;
  std::string narrator_en;
  std::string start_show;
  std::string duration_tm;

  static constexpr std::string_view kRecordName = "ReadyEnemySpeakConfig";
  // The member that names a record in error messages (empty: none).
  static constexpr std::string_view kKeyField = "id";
  static constexpr auto Fields() {
    return std::array{
        RecordField<ReadyEnemySpeakConfig>{"id", &ReadyEnemySpeakConfig::id},
        RecordField<ReadyEnemySpeakConfig>{"narrator_ch", &ReadyEnemySpeakConfig::narrator_ch},
        RecordField<ReadyEnemySpeakConfig>{"narrator_en", &ReadyEnemySpeakConfig::narrator_en},
        RecordField<ReadyEnemySpeakConfig>{"start_show", &ReadyEnemySpeakConfig::start_show},
        RecordField<ReadyEnemySpeakConfig>{"duration_tm", &ReadyEnemySpeakConfig::duration_tm},
    };
  }
};

}  // namespace game::config
