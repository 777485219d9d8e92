#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace engine {

class Fields;

// Colours as authored: "#rrggbb", "#rrggbbaa", a few names as rich text
// knows them ("red", "white"…), or an array of 3 or 4 numbers from 0 to 1.
class UiColor {
 public:
  // "#rrggbb" or "#rrggbbaa" (case-insensitive); nothing for anything else.
  static std::optional<glm::vec4> ParseHex(std::string_view text);
  // A hex colour or a colour name ("red", "blue", "white"…).
  static std::optional<glm::vec4> Parse(std::string_view text);
  // The colour field `key` of a prefab; `fallback` when absent. A value that
  // is no colour is a PrefabError.
  static glm::vec4 Read(const Fields& fields, const std::string& key, glm::vec4 fallback);
};

}  // namespace engine
