/*
 * Builds the complete set of configuration tables, or throws before a caller sees any of it. Load
 * reads each resource in turn, derives the tuning from the player attributes and finishes with
 * Check. Check reads the members only, so it also serves tables that were filled some other way.
 * It tests required ids first, then the numbers that the speech records keep as text.
 */
#include "game/data/ConfigTables.h"

#include <algorithm>
#include <type_traits>

#include "game/data/ConfigUtil.h"
#include "game/data/NumberText.h"
#include "game/data/RecordReader.h"

namespace game::config {
namespace {

using util::ConfigUtil;

std::string Resource(const char* name) { return ConfigUtil::ResourceName(name); }

// The position counts from 1 for the reader: index 0 with id "7" becomes record 1 (id "7"). Giving
// both still points at one record when ids are blank or repeated.
std::string RecordLabel(std::size_t index, const std::string& id) {
  return "record " + std::to_string(index + 1) + " (id \"" + id + "\")";
}

// The parsed value is dropped: this only proves that the text parses, and the record goes on
// holding text.
void CheckFloat(const std::string& resource, const std::string& label, const char* member, const std::string& text) {
  if (!NumberText::ParseFloat(text)) {
    RecordReader::Fail(resource, label,
                       "member \"" + std::string(member) + "\" = \"" + text +
                           "\" is not a number of seconds (write it like \"1.5\", with a decimal point)");
  }
}

void CheckInt(const std::string& resource, const std::string& label, const char* member, const std::string& text) {
  if (!NumberText::ParseInt(text)) {
    RecordReader::Fail(resource, label,
                       "member \"" + std::string(member) + "\" = \"" + text +
                           "\" is not an integer level divisor (write it like \"3\")");
  }
}

// The member pointer lets one search serve tables keyed by `id` and by `player_id`. Matching is by
// text after trimming the record's side, so " 3 " satisfies "3" but "03" does not. Extra and
// duplicate records pass.
template <class T>
void RequireIds(const std::vector<T>& records, std::string T::*key, const std::vector<std::string>& ids,
                const std::string& resource, const std::string& what) {
  for (const std::string& id : ids) {
    const bool present = std::any_of(records.begin(), records.end(),
                                     [&](const T& record) { return NumberText::Trim(record.*key) == id; });
    // The label is empty because the fault belongs to the whole table, not to one record.
    if (!present)
      RecordReader::Fail(resource, "", "has no record with " + what + " \"" + id + "\", which the game shows");
  }
}

std::vector<std::string> OneTo(int count) {
  std::vector<std::string> ids;
  for (int i = 1; i <= count; ++i) ids.push_back(std::to_string(i));
  return ids;
}

}  // namespace

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<const char*>& ConfigTables::RequiredLanguageIds() {
  static const std::vector<const char*> ids = {"2",  "3",  "4",  "8",  "9",  "10", "11", "14", "15", "16",
                                               "17", "20", "21", "22", "23", "43", "44", "45", "47", "50"};
  return ids;
}

ConfigTables ConfigTables::Load(bool logged) {
  // The std::type_identity argument carries the record type into the lambda as an ordinary value;
  // no record is constructed for it.
  const auto many = [logged](auto type, const char* name) {
    using T = typename decltype(type)::type;
    if (logged) return ConfigUtil::LoadDatasFromJson<T>(name);
    // Both ways go through RecordReader::ReadArray with the same resource name, so a fault reads
    // the same with or without logging.
    return RecordReader::ReadArray<T>(ConfigUtil::ReadDocument(name, nullptr), Resource(name));
  };
  ConfigTables tables;
  tables.languageConfigs = many(std::type_identity<LanguageConfig>(), "LanguageConfig");
  tables.playerDefaultAttr =
      logged ? ConfigUtil::LoadDataFromJson<PlayerDefaultAttribute>("PlayerDefaultAttribute")
             : RecordReader::ReadObject<PlayerDefaultAttribute>(
                   ConfigUtil::ReadDocument("PlayerDefaultAttribute", nullptr), Resource("PlayerDefaultAttribute"), "");
  // Needs playerDefaultAttr, so it has to follow the read above.
  tables.tuning = Tuning::Parse(tables.playerDefaultAttr, Resource("PlayerDefaultAttribute"));
  tables.gameScenesRandomConfigs = many(std::type_identity<GameScenesRandomConfig>(), "GameScenesRandomConfig");
  tables.gameScenesSourceConfigs = many(std::type_identity<GameScenesSourceConfig>(), "GameScenesSourceConfig");
  tables.inBattleEnemySpeakConfigs = many(std::type_identity<InBattleEnemySpeakConfig>(), "InBattleEnemySpeakConfig");
  tables.readyEnemySpeakConfigs = many(std::type_identity<ReadyEnemySpeakConfig>(), "ReadyEnemySpeakConfig");
  tables.Check();
  return tables;
}

void ConfigTables::Check() const {
  // The result is discarded; the call is here for its exception, since Check may run on tables
  // that did not come from Load.
  Tuning::Parse(playerDefaultAttr, Resource("PlayerDefaultAttribute"));

  RequireIds(languageConfigs, &LanguageConfig::id,
             std::vector<std::string>(RequiredLanguageIds().begin(), RequiredLanguageIds().end()),
             Resource("LanguageConfig"), "id");
  // CodeTables draws men from 1, 5, 6, 7 and women from 2, 3, 4. Together these are 1 to
  // kOpponentCount, so a new id there needs that constant raised too.
  RequireIds(gameScenesSourceConfigs, &GameScenesSourceConfig::player_id, OneTo(kOpponentCount),
             Resource("GameScenesSourceConfig"), "player_id");
  RequireIds(readyEnemySpeakConfigs, &ReadyEnemySpeakConfig::id, OneTo(kNarratorCount),
             Resource("ReadyEnemySpeakConfig"), "id");

  const std::string inBattle = Resource("InBattleEnemySpeakConfig");
  // Goes through all records, not just required ones, so a bad number in a rarely shown line also
  // stops the load.
  for (std::size_t i = 0; i < inBattleEnemySpeakConfigs.size(); ++i) {
    const InBattleEnemySpeakConfig& line = inBattleEnemySpeakConfigs[i];
    const std::string label = RecordLabel(i, line.id);
    CheckInt(inBattle, label, "provoke_lv", line.provoke_lv);
    CheckInt(inBattle, label, "pardon_lv", line.pardon_lv);
    CheckFloat(inBattle, label, "duration_tm", line.duration_tm);
  }
  const std::string ready = Resource("ReadyEnemySpeakConfig");
  for (std::size_t i = 0; i < readyEnemySpeakConfigs.size(); ++i) {
    const ReadyEnemySpeakConfig& line = readyEnemySpeakConfigs[i];
    const std::string label = RecordLabel(i, line.id);
    CheckFloat(ready, label, "start_show", line.start_show);
    CheckFloat(ready, label, "duration_tm", line.duration_tm);
  }
}

}  // namespace game::config
