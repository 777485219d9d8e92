/*
 * Converts the list of beaten opponents to JSON text and back. Both directions walk Fields(), so a
 * member added there is written and also becomes required when reading, which makes older entries
 * without it get skipped.
 */
#include "game/data/GameHistory.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"

namespace game::config {

std::string GameHistory::ListToText(const std::vector<GameHistory>& entries) {
  if (entries.empty()) return "[]";
  // ordered_json keeps the members in the order of Fields(); plain json would sort them by name.
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const GameHistory& entry : entries) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& field : Fields()) object[std::string(field.name)] = entry.*field.member;
    list.push_back(std::move(object));
  }
  return list.dump();
}

std::vector<GameHistory> GameHistory::ListFromText(const std::string& text) {
  std::vector<GameHistory> entries;
  // Empty text means no history and returns without a warning.
  if (text.empty()) return entries;
  nlohmann::json list;
  try {
    list = engine::JsonText::Parse(text, "game_history");
  } catch (const engine::JsonText::Error& error) {
    engine::Log::Warn(std::string(error.what()) + "; read as no history");
    return entries;
  }
  if (!list.is_array()) {
    engine::Log::Warn("game_history is not a JSON array, read as no history: " + text);
    return entries;
  }
  for (const nlohmann::json& item : list) {
    GameHistory entry;
    // An entry counts only if every field is present as a string: {"head_gray":"a","lv":3} is
    // dropped because its lv is a number, while its neighbours are kept. Extra members are
    // ignored.
    bool whole = item.is_object();
    for (const auto& field : Fields()) {
      if (!whole) break;
      auto member = item.find(std::string(field.name));
      if (member == item.end() || !member->is_string()) {
        whole = false;
      } else {
        entry.*field.member = member->get<std::string>();
      }
    }
    if (whole) {
      entries.push_back(std::move(entry));
    } else {
      engine::Log::Warn("game_history entry skipped: " + item.dump());
    }
  }
  return entries;
}

}  // namespace game::config
