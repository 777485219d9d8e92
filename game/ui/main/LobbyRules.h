#pragma once

#include <string>

#include "game/shell/GameTypes.h"

namespace game {

// The small rules of what the main screen writes: the chapter bar and its
// caption, and the hit-point numbers beside the bars.
class LobbyRules {
 public:
  // Where the level stands in its chapter of ten, as the bar's fill:
  // levels 1–9 fill tenths, every tenth level fills the bar; never below 0.03.
  static float ChapterFill(int level);
  // The chapter a level belongs to: 1 for levels 1–10, 2 for 11–20, …
  static int ChapterNumber(int level);
  // "章节 2 猛虎王" in Chinese, "Part 2 <boss>" in English.
  static std::string ChapterCaption(int level, const std::string& bossName, LanguageType language);

  // The player's bar reads maximum "/" current, the opponent's current "/"
  // maximum; the current value is cyan.
  static std::string SelfHpText(int maximum, int current);
  static std::string EnemyHpText(int current, int maximum);
  // The same into `out`, which keeps its room: a bar counting down builds
  // no new string.
  static void WriteSelfHpText(std::string& out, int maximum, int current);
  static void WriteEnemyHpText(std::string& out, int current, int maximum);
  // The floating damage number: "-" and the hit points lost ("-0" for none).
  static std::string LostHpText(int before, int after);
};

}  // namespace game
