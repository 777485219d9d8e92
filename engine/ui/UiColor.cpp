/*
 * Turns authored colours into RGBA floats. Read looks at the JSON type of a prefab field: strings
 * go to Parse, which takes hex itself or looks a name up in a table of hex strings, so both end in
 * ParseHex. Arrays are read as numbers through Fields. Unknown text gives nullopt in the parsers,
 * and only Read turns that into a prefab error.
 */
#include "engine/ui/UiColor.h"

#include <array>
#include <cctype>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Fields.h"

namespace engine {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The names Unity's rich text accepts, with its values.
constexpr std::array<std::pair<std::string_view, std::string_view>, 23> kNamed{{
    {"aqua", "#00ffff"},      {"black", "#000000"},  {"blue", "#0000ff"},     {"brown", "#a52a2a"},
    {"cyan", "#00ffff"},      {"darkblue", "#0000a0"}, {"fuchsia", "#ff00ff"}, {"green", "#008000"},
    {"grey", "#808080"},      {"lightblue", "#add8e6"}, {"lime", "#00ff00"},   {"magenta", "#ff00ff"},
    {"maroon", "#800000"},    {"navy", "#000080"},   {"olive", "#808000"},    {"orange", "#ffa500"},
    {"purple", "#800080"},    {"red", "#ff0000"},    {"silver", "#c0c0c0"},   {"teal", "#008080"},
    {"white", "#ffffff"},     {"yellow", "#ffff00"}, {"gray", "#808080"},
}};

}  // namespace

std::optional<glm::vec4> UiColor::ParseHex(std::string_view text) {
  if (text.empty() || text[0] != '#' || (text.size() != 7 && text.size() != 9)) return std::nullopt;
  // Alpha starts at 1 and stays so for the short form, which has no fourth pair.
  glm::vec4 color(1.0f);
  // Seven characters give channels 0 to 2 and nine give 0 to 3. "#ff8800" becomes 1, 0.533 (136 /
  // 255), 0 with alpha 1.
  for (std::size_t channel = 0; channel * 2 + 1 < text.size(); ++channel) {
    const int high = HexDigit(text[1 + channel * 2]);
    const int low = HexDigit(text[2 + channel * 2]);
    if (high < 0 || low < 0) return std::nullopt;
    color[static_cast<int>(channel)] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  return color;
}

std::optional<glm::vec4> UiColor::Parse(std::string_view text) {
  // Text starting with '#' is never looked up as a name, so a malformed hex colour fails at once.
  if (!text.empty() && text[0] == '#') return ParseHex(text);
  std::string lower(text);
  // The table's names are lower case, so "Red" has to be lowered to match. The cast keeps negative
  // chars away from tolower.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const auto& [name, hex] : kNamed) {
    if (name == lower) return ParseHex(hex);
  }
  return std::nullopt;
}

glm::vec4 UiColor::Read(const Fields& fields, const std::string& key, glm::vec4 fallback) {
  if (!fields.Has(key)) return fallback;
  const nlohmann::json& value = fields.Json(key);
  if (value.is_string()) {
    if (auto color = Parse(value.get<std::string>())) return *color;
    fields.Fail(key, "expected a colour such as \"#ff8800\" or [r, g, b, a]");
  }
  // Three numbers make an opaque colour. Everything else that is not a string, including values
  // that are not arrays, is left to Vec4.
  if (value.is_array() && value.size() == 3) return glm::vec4(fields.Vec3(key), 1.0f);
  return fields.Vec4(key, fallback);
}

}  // namespace engine
