#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace app {

// How a script's words are read and shown. Numbers are read strictly: the
// whole word is the number, in plain decimal, finite and within the range
// its command allows; anything else is refused before the run starts.
class ScriptWords {
 public:
  // Waits and time-outs last above 0 and at most a day of game time.
  static constexpr double kMaxSeconds = 86400.0;
  // `frames N` runs at most this many frames.
  static constexpr std::int64_t kMaxFrames = 10'000'000;

  // A whole number from `min` to `max`, or nothing.
  static std::optional<std::int64_t> Whole(std::string_view word, std::int64_t min, std::int64_t max);
  // A plain decimal number from `min` to `max`, both included, or nothing.
  static std::optional<double> Decimal(std::string_view word, double min, double max);
  // A number of seconds above 0 and at most kMaxSeconds, or nothing; a
  // refused one is described as kSecondsWanted.
  static std::optional<double> Seconds(std::string_view word);
  static constexpr const char* kSecondsWanted = "a number above 0 and at most 86400";

  // `text` as it may be printed to a terminal: control characters (C0, DEL,
  // C1) and bytes that are not UTF-8 become "\xNN" escapes.
  static std::string Printable(std::string_view text);
};

}  // namespace app
