// The configuration records: any text as each of the tables the game reads.
// A table it cannot use is a ConfigError; nothing else may happen.
#include "game/data/ConfigError.h"
#include "game/data/ConfigTables.h"
#include "game/data/RecordReader.h"
#include "game/data/gameLevel.h"
#include "game/data/selfPlayerAttr.h"
#include "tests/fuzz/FuzzTarget.h"

namespace {

using game::config::ConfigError;
using game::config::RecordReader;

// Assigns only when the whole read succeeds, so a refused table leaves `out` as it was and the
// next one still gets its turn. An exception of another kind passes through and ends the run.
template <class T>
void ReadTable(const nlohmann::json& document, std::vector<T>& out) {
  try {
    out = RecordReader::ReadArray<T>(document, "config/fuzz.json");
  } catch (const ConfigError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tapbrawl_fuzz::Quiet();
  nlohmann::json document;
  try {
    document = RecordReader::ParseDocument("config/fuzz.json", tapbrawl_fuzz::Text(data, size));
  } catch (const ConfigError&) {
    // Text without a document in it counts as an ordinary input, not a finding.
    return 0;
  }
  game::config::ConfigTables tables;
  ReadTable(document, tables.languageConfigs);
  ReadTable(document, tables.gameScenesRandomConfigs);
  ReadTable(document, tables.gameScenesSourceConfigs);
  ReadTable(document, tables.inBattleEnemySpeakConfigs);
  ReadTable(document, tables.readyEnemySpeakConfigs);
  // These two lists are not part of `tables`, so Check below does not see them; only the reading
  // is tried.
  std::vector<game::config::gameLevel> levels;
  std::vector<game::config::selfPlayerAttr> attributes;
  ReadTable(document, levels);
  ReadTable(document, attributes);
  try {
    // Tuning is parsed from the record just read, so both share one try and a refused record skips
    // the parse.
    tables.playerDefaultAttr =
        RecordReader::ReadObject<game::config::PlayerDefaultAttribute>(document, "config/fuzz.json", "");
    tables.tuning = game::Tuning::Parse(tables.playerDefaultAttr, "config/fuzz.json");
  } catch (const ConfigError&) {
  }
  try {
    // Runs whatever was refused above, so it also meets empty and half-filled tables.
    tables.Check();
  } catch (const ConfigError&) {
  }
  return 0;
}
