/*
 * Turns configuration text into numbers and back. Both number parsers trim the text, drop one
 * leading plus and then require the conversion to consume every remaining character, so "12x"
 * gives nothing instead of 12. No state is kept, and bad text is reported by an empty optional.
 */
#include "game/data/NumberText.h"

#include <charconv>
#include <cmath>

#include "engine/core/FloatChars.h"

namespace game::config {
namespace {

constexpr std::string_view kWhiteSpace = " \t\r\n\f\v";

// from_chars reads no leading '+'; the configuration may carry one.
std::string_view DropPlus(std::string_view text) {
  // The second character is checked so that "+-3" keeps its plus and is refused; stripped, it
  // would read as -3. A lone "+" stays too and fails in the conversion.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
  return text;
}

}  // namespace

std::string_view NumberText::Trim(std::string_view text) {
  const auto first = text.find_first_not_of(kWhiteSpace);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(kWhiteSpace);
  return text.substr(first, last - first + 1);
}

std::optional<int> NumberText::ParseInt(std::string_view text) {
  text = DropPlus(Trim(text));
  if (text.empty()) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<float> NumberText::ParseFloat(std::string_view text) {
  text = DropPlus(Trim(text));
  if (text.empty()) return std::nullopt;
  float value = 0.0f;
  const auto [end, error] = engine::FloatFromChars(text.data(), text.data() + text.size(), value);
  // A conversion may accept "inf" or "nan" as complete numbers, so finiteness is tested
  // separately.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<std::pair<int, int>> NumberText::ParseIntPair(std::string_view text) {
  const auto comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const std::optional<int> first = ParseInt(text.substr(0, comma));
  // Everything after the first comma goes to the second half: "1,2,3" leaves "2,3", which ParseInt
  // refuses at its comma.
  const std::optional<int> second = ParseInt(text.substr(comma + 1));
  if (!first || !second) return std::nullopt;
  return std::pair{*first, *second};
}

std::string NumberText::FormatFloat(float value) { return engine::FloatToChars(value); }

}  // namespace game::config
