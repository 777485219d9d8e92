#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game::config {

// The numbers of the configuration are stored as JSON text. These read them
// the way the game always has: surrounding white space is allowed, the
// decimal separator is a point whatever the locale, and nothing else may
// follow the number.
class NumberText {
 public:
  // A 32-bit integer with an optional sign ("12", " -3 "); nothing when the
  // text is not one or is out of range.
  static std::optional<int> ParseInt(std::string_view text);
  // A finite single-precision number ("1.5", "2", "-0.25", "1e3"); nothing
  // for any other text, including "nan" and "inf".
  static std::optional<float> ParseFloat(std::string_view text);
  // Both halves of "min,max" as integers; nothing unless there are exactly two.
  static std::optional<std::pair<int, int>> ParseIntPair(std::string_view text);

  // The shortest text that reads back as the same float ("0.1", "1.5", "60").
  static std::string FormatFloat(float value);
  static std::string_view Trim(std::string_view text);
};

}  // namespace game::config
