#pragma once

#include <array>
#include <string>
#include <string_view>

#include "game/data/RecordField.h"

namespace game::config {

// A row of the per-level player table; only ConfigUtil::LoadSelfPlayerConfig
// reads it.
struct selfPlayerAttr {
  std::string lv;
  std::string hp;
  std::string up;
  std::string Power;
  std::string upgrade;

  static constexpr std::string_view kRecordName = "selfPlayerAttr";
  // The member that names a record in error messages (empty: none).
  static constexpr std::string_view kKeyField = "lv";
  static constexpr auto Fields() {
    return std::array{
        RecordField<selfPlayerAttr>{"lv", &selfPlayerAttr::lv},
        RecordField<selfPlayerAttr>{"hp", &selfPlayerAttr::hp},
        RecordField<selfPlayerAttr>{"up", &selfPlayerAttr::up},
        RecordField<selfPlayerAttr>{"Power", &selfPlayerAttr::Power},
        RecordField<selfPlayerAttr>{"upgrade", &selfPlayerAttr::upgrade},
    };
  }
};

}  // namespace game::config
