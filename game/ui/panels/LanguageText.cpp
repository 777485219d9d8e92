/*
 * Looks an id up in the current language table and picks the column by the language set at the
 * time of the call, so a later language change needs a new call.
 */
#include "game/ui/panels/LanguageText.h"

#include "engine/core/Log.h"
#include "game/data/ConfigUtil.h"
#include "game/data/GameConfigMgr.h"

namespace game {

std::optional<std::string> CurrentLanguageText(const std::string& id) {
  const GameConfigMgr& progress = GameConfigMgr::getInstance();
  const std::optional<config::LanguageConfig> entry =
      util::ConfigUtil::GetLanguageConfigById(progress.CurrLanguageConfigs(), id);
  if (!entry) {
    engine::Log::Warn("no language entry id=" + id);
    return std::nullopt;
  }
  return progress.CurrLanguageType() == LanguageType::en ? entry->english : entry->chinese;
}

}  // namespace game
