#pragma once

#include <optional>
#include <string>

namespace game {

// The text of language entry `id` in the current language: its English
// column when the game runs in English, its Chinese one otherwise. Nothing
// (and a warning naming the id) when the table has no such entry, so the
// widget keeps its authored text.
std::optional<std::string> CurrentLanguageText(const std::string& id);

}  // namespace game
