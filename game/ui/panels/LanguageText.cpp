/*
 * Finds entries of the language table by id and picks their English or Chinese column. The two
 * public lookups share that search and choice but differ when the entry is missing: one warns and
 * returns nothing, the other falls back to the boss table's name without a warning.
 */
#include "game/ui/panels/LanguageText.h"

#include "engine/core/Log.h"
#include "game/data/ConfigUtil.h"
#include "game/data/GameConfigMgr.h"

namespace game {

namespace {

std::optional<config::LanguageConfig> Entry(const std::string& id) {
  return util::ConfigUtil::GetLanguageConfigById(GameConfigMgr::getInstance().CurrLanguageConfigs(), id);
}

std::string InCurrentLanguage(const config::LanguageConfig& entry) {
  return GameConfigMgr::getInstance().CurrLanguageType() == LanguageType::en ? entry.english : entry.chinese;
}

}  // namespace

std::optional<std::string> CurrentLanguageText(const std::string& id) {
  const std::optional<config::LanguageConfig> entry = Entry(id);
  if (!entry) {
    engine::Log::Warn("no language entry id=" + id);
    return std::nullopt;
  }
  return InCurrentLanguage(*entry);
}

std::string BossNameTextId(int bossIdx) { return std::to_string(51 + bossIdx); }

std::string BossName(int bossIdx) {
  const auto& bosses = GameConfigMgr::getInstance().BossConigs();
  // Bosses count from 1 and the table from 0, so boss 1 reads element 0; an index outside the
  // table, such as 0, gives an empty fallback.
  const std::string own =
      bossIdx >= 1 && bossIdx <= static_cast<int>(bosses.size()) ? bosses[static_cast<std::size_t>(bossIdx - 1)].bossName
                                                                 : std::string();
  const std::optional<config::LanguageConfig> entry = Entry(BossNameTextId(bossIdx));
  return entry ? InCurrentLanguage(*entry) : own;
}

}  // namespace game
