#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/RecordField.h"

namespace game::config {

// One defeated opponent in the history text: its grey portrait and the level
// (decimal text) at which it was beaten.
struct GameHistory {
  std::string head_gray;
  std::string lv;

  static constexpr std::string_view kRecordName = "GameHistory";
  static constexpr std::string_view kKeyField = "lv";
  static constexpr auto Fields() {
    return std::array{
        RecordField<GameHistory>{"head_gray", &GameHistory::head_gray},
        RecordField<GameHistory>{"lv", &GameHistory::lv},
    };
  }

  // The stored form: a JSON array of {"head_gray","lv"} objects in that
  // member order with no white space, or the empty text for no history.
  static std::string ListToText(const std::vector<GameHistory>& entries);
  // Reads the stored form back. The text lives in the player's preferences,
  // where it can be damaged; anything unreadable is logged and read as no
  // history (or the entry skipped) rather than stopping the result panel.
  static std::vector<GameHistory> ListFromText(const std::string& text);

  bool operator==(const GameHistory&) const = default;
};

}  // namespace game::config
