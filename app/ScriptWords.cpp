/*
 * Reads numbers from script words strictly and makes text fit to print. The readers return nothing
 * for a word they refuse, leaving the message to the caller, and Seconds narrows what Decimal
 * accepts.
 */
#include "app/ScriptWords.h"

#include <charconv>
#include <cmath>

#include "engine/core/FloatChars.h"
#include "engine/ui/Utf8.h"

namespace app {
namespace {

std::string Escaped(unsigned char byte) {
  static const char* const kDigits = "0123456789abcdef";
  return std::string("\\x") + kDigits[byte >> 4] + kDigits[byte & 0xf];
}

}  // namespace

std::optional<std::int64_t> ScriptWords::Whole(std::string_view word, std::int64_t min, std::int64_t max) {
  std::int64_t value = 0;
  const char* end = word.data() + word.size();
  // Parsing stops at the first character that does not fit, so "12x" is caught by stop != end; a
  // number too large for 64 bits is caught by error.
  const auto [stop, error] = std::from_chars(word.data(), end, value);
  if (word.empty() || error != std::errc() || stop != end || value < min || value > max) return std::nullopt;
  return value;
}

std::optional<double> ScriptWords::Decimal(std::string_view word, double min, double max) {
  // Plain decimals only: from_chars also reads "inf" and "nan", which the
  // range check below refuses.
  double value = 0.0;
  const char* end = word.data() + word.size();
  const auto [stop, error] = engine::FloatFromChars(word.data(), end, value);
  if (word.empty() || error != std::errc() || stop != end) return std::nullopt;
  if (!std::isfinite(value) || value < min || value > max) return std::nullopt;
  return value;
}

// Fails the build if the limit changes while the message text still says 86400.
static_assert(ScriptWords::kMaxSeconds == 86400.0, "kSecondsWanted names the bound");

std::optional<double> ScriptWords::Seconds(std::string_view word) {
  const std::optional<double> value = Decimal(word, 0.0, kMaxSeconds);
  if (!value || *value <= 0.0) return std::nullopt;  // a wait lasts above 0
  return value;
}

std::string ScriptWords::Printable(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t start = i;
    // Next moves i past the bytes it read; the loop relies on that to end.
    const char32_t point = engine::Utf8::Next(text, i);
    const std::string_view bytes = text.substr(start, i - start);
    const bool control = point < 0x20 || (point >= 0x7f && point <= 0x9f);
    // U+FFFD also stands for bytes that could not be decoded, so only its own proper encoding is
    // kept as text.
    const bool malformed = point == 0xfffd && bytes != "\xef\xbf\xbd";
    if (control || malformed) {
      // Escaped byte by byte: U+0085, stored as two bytes, prints as \xc2\x85.
      for (unsigned char byte : bytes) out += Escaped(byte);
    } else {
      out += bytes;
    }
  }
  return out;
}

}  // namespace app
