#pragma once

#include <array>
#include <string>
#include <string_view>

#include "game/data/RecordField.h"

namespace game::config {

// One localized text; it may carry the placeholder {0}.
struct LanguageConfig {
  std::string id;
  std::string chinese;
  std::string english;

  static constexpr std::string_view kRecordName = "LanguageConfig";
  // The member that names a record in error messages (empty: none).
  static constexpr std::string_view kKeyField = "id";
  static constexpr auto Fields() {
    return std::array{
        RecordField<LanguageConfig>{"id", &LanguageConfig::id},
        RecordField<LanguageConfig>{"chinese", &LanguageConfig::chinese},
        RecordField<LanguageConfig>{"english", &LanguageConfig::english},
    };
  }
};

}  // namespace game::config
