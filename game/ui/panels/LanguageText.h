#pragma once

#include <optional>
#include <string>

namespace game {

// The text of language entry `id` in the current language: its English
// column when the game runs in English, its Chinese one otherwise. Nothing
// (and a warning naming the id) when the table has no such entry, so the
// widget keeps its authored text.
std::optional<std::string> CurrentLanguageText(const std::string& id);

// Language entries beyond the ones every build needs: a build whose table
// lacks them keeps the authored caption and the boss table's own names.
inline constexpr const char* kLevelCaptionTextId = "51";
// The language entry of boss `bossIdx` (1 to 3): "52", "53", "54".
std::string BossNameTextId(int bossIdx);

// Boss `bossIdx`'s name in the current language; the boss table's name when
// the language table has no entry for it.
std::string BossName(int bossIdx);

}  // namespace game
