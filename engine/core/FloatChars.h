#pragma once

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>

#ifdef __EMSCRIPTEN__
#include <fmt/format.h>
#endif

namespace engine {

// std::from_chars for a float or double in the general format (libc++ 13,
// the browser build's library, has only the integer overloads; there the
// same decimal forms are read with strtof/strtod, told not to take spaces,
// a plus sign or hex).
template <class Number>
std::from_chars_result FloatFromChars(const char* first, const char* last, Number& value) {
  static_assert(std::is_same_v<Number, float> || std::is_same_v<Number, double>);
#ifdef __EMSCRIPTEN__
  const std::string text(first, last);
  const bool refused = text.empty() || std::isspace(static_cast<unsigned char>(text.front())) || text.front() == '+' ||
                       text.find_first_of("xX") != std::string::npos;
  char* stop = nullptr;
  Number read = 0;
  if (!refused) {
    if constexpr (std::is_same_v<Number, float>) {
      read = std::strtof(text.c_str(), &stop);
    } else {
      read = std::strtod(text.c_str(), &stop);
    }
  }
  if (refused || stop == text.c_str()) return {first, std::errc::invalid_argument};
  value = read;
  return {first + (stop - text.c_str()), std::errc()};
#else
  return std::from_chars(first, last, value, std::chars_format::general);
#endif
}

// The shortest text that reads back as `value` (std::to_chars; fmt in the
// browser build, whose library has no float to_chars).
inline std::string FloatToChars(float value) {
#ifdef __EMSCRIPTEN__
  return fmt::format("{}", value);
#else
  char buffer[32];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (error != std::errc()) return "?";
  return std::string(buffer, end);
#endif
}

}  // namespace engine
