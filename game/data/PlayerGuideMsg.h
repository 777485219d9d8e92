#pragma once

#include <string>

namespace game::config {

// One tutorial step: the widget to highlight (a path below the UI root) and
// the LanguageConfig id of its text.
struct PlayerGuideMsg {
  PlayerGuideMsg() = default;
  PlayerGuideMsg(std::string ui, std::string englishId) : targetUi(std::move(ui)), englishId(std::move(englishId)) {}

  std::string targetUi;
  std::string englishId;

  bool operator==(const PlayerGuideMsg&) const = default;
};

}  // namespace game::config
