/*
 * Works out where a level stands in its chapter of ten and formats the screen's captions and
 * hit-point numbers. Nothing is stored between calls: the string-returning hit-point functions
 * wrap the Write functions, which refill a string the caller owns.
 */
#include "game/ui/main/LobbyRules.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <fmt/format.h>

namespace game {
namespace {

void AppendCyan(std::string& out, int value) { fmt::format_to(std::back_inserter(out), "<color=#01e2ff>{0}</color>", value); }

}  // namespace

float LobbyRules::ChapterFill(int level) {
  // Below 10 the level is its own position. From 10 up the last digit counts, and 0 there means
  // the tenth level: 23 gives 3 and a fill of 0.3, 20 gives 10 and a full bar.
  int position = level;
  if (level >= 10) {
    position = level % 10;
    if (position == 0) position = 10;
  }
  const float fill = static_cast<float>(position) / 10.0f;
  // Only a level of 0 or less reaches this floor, since level 1 already fills 0.1.
  return std::max(fill, 0.03f);
}

// The divisor is a double so that ceil sees the fraction: 11 / 10.0 is 1.1 and rounds up to 2,
// where integer division would already have dropped to 1.
int LobbyRules::ChapterNumber(int level) { return static_cast<int>(std::ceil(level / 10.0)); }

std::string LobbyRules::ChapterCaption(int level, const std::string& bossName, LanguageType language) {
  const char* format = language == LanguageType::en ? "Part {0} {1}" : "章节 {0} {1}";
  // The format is picked at run time, so fmt cannot check it while compiling and needs the runtime
  // wrapper.
  return fmt::format(fmt::runtime(format), ChapterNumber(level), bossName);
}

std::string LobbyRules::SelfHpText(int maximum, int current) {
  std::string text;
  WriteSelfHpText(text, maximum, current);
  return text;
}

std::string LobbyRules::EnemyHpText(int current, int maximum) {
  std::string text;
  WriteEnemyHpText(text, current, maximum);
  return text;
}

void LobbyRules::WriteSelfHpText(std::string& out, int maximum, int current) {
  out.clear();
  fmt::format_to(std::back_inserter(out), "{0}/", maximum);
  AppendCyan(out, current);
}

void LobbyRules::WriteEnemyHpText(std::string& out, int current, int maximum) {
  out.clear();
  AppendCyan(out, current);
  fmt::format_to(std::back_inserter(out), "/{0}", maximum);
}

std::string LobbyRules::LostHpText(int before, int after) {
  // Widened, so a difference at the edges of int cannot overflow.
  return "-" + std::to_string(static_cast<long long>(before) - after);
}

}  // namespace game
