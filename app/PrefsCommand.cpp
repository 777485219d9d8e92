#include "app/PrefsCommand.h"

#include <cstdlib>
#include <iostream>
#include <nlohmann/json.hpp>

#include "app/ArgParser.h"
#include "app/DataDir.h"
#include "engine/core/Log.h"
#include "engine/io/SqlitePrefs.h"
#include "game/data/NumberText.h"
#include "game/data/OwedCoins.h"
#include "game/data/ProgressStore.h"

namespace app {
namespace {

using game::config::NumberText;

constexpr const char* kUsage = "usage: tapbrawl prefs [--data-dir DIR] [set [--force] KEY int|float|string VALUE]";

int Usage(const std::string& problem) {
  std::cerr << "prefs: " << problem << "\n" << kUsage << "\n";
  return 2;
}

// Every key the game stores, with the type it reads it as: a value of
// another type reads as the default (a float "self_money" as no coins).
const std::vector<std::pair<std::string, std::string>>& KnownKeys() {
  static const std::vector<std::pair<std::string, std::string>> keys = {
      {game::ProgressStore::kGameLevel, "int"},       {game::ProgressStore::kSelfTiLiLevel, "int"},
      {game::ProgressStore::kSelfPowerLevel, "int"},  {game::ProgressStore::kSelfPowerValue, "int"},
      {game::ProgressStore::kEnemyPowerValue, "int"}, {game::ProgressStore::kCurrBossIdx, "int"},
      {game::ProgressStore::kSelfMoney, "int"},       {game::ProgressStore::kSelfExp, "int"},
      {game::ProgressStore::kIsFirstPlay, "int"},     {game::ProgressStore::kGameHistory, "string"},
      {game::OwedCoins::kKey, "int"},                 {"show_daily", "int"},
      {"first_start", "int"},                         {"first_upgrade_attr", "int"},
      {"show_boss_guide", "int"},                     {"is_bg_music_on", "int"},
      {"clip_music", "float"},                        {"bg_music", "float"},
  };
  return keys;
}

// Refuses a key the game does not read, or a type it does not read it as,
// with the list of the keys it does.
int UnknownKey(const std::string& problem) {
  std::cerr << "prefs: " << problem << " (--force stores it anyway); the game's keys:\n";
  for (const auto& [key, type] : KnownKeys()) std::cerr << "  " << key << " " << type << "\n";
  return 2;
}

std::optional<std::string> KnownType(const std::string& key) {
  for (const auto& [known, type] : KnownKeys()) {
    if (known == key) return type;
  }
  return std::nullopt;
}

// A float as the JSON number that reads back as the same float: 0.1f is
// printed 0.1, not 0.10000000149011612.
nlohmann::json FloatJson(float value) {
  // The detour through text matters: widening the float directly to a double would bring its
  // rounding error into the printed digits.
  const std::string shortest = NumberText::FormatFloat(value);
  return std::strtod(shortest.c_str(), nullptr);
}

nlohmann::json ToJson(const engine::PrefValue& value) {
  if (const int* number = std::get_if<int>(&value)) return *number;
  if (const float* real = std::get_if<float>(&value)) return FloatJson(*real);
  return std::get<std::string>(value);
}

// Whatever is neither int nor float is taken as a string, so the caller has to check the type word
// first. A string is accepted as it stands, even when empty.
std::optional<engine::PrefValue> ParseValue(const std::string& type, const std::string& text) {
  if (type == "int") {
    if (auto number = NumberText::ParseInt(text)) return engine::PrefValue(*number);
    return std::nullopt;
  }
  if (type == "float") {
    if (auto real = NumberText::ParseFloat(text)) return engine::PrefValue(*real);
    return std::nullopt;
  }
  return engine::PrefValue(text);
}

struct PrefsArgs {
  std::string dataDir;             // empty: the default
  bool force = false;              // store a key or type the game does not know
  std::vector<std::string> words;  // what follows the options
};

std::string ReadOptions(const std::vector<std::string>& args, PrefsArgs& parsed) {
  return ArgParser()
      .Value("--data-dir", [&parsed](const std::string& v) { return ReadPath("--data-dir", v, parsed.dataDir); })
      .Flag("--force", [&parsed] { parsed.force = true; })
      .Words([&parsed](const std::string& word) {
        parsed.words.push_back(word);
        return std::string();
      })
      .Parse(args);
}

int Print(engine::PrefsBackend& prefs) {
  // Made an object explicitly, so that an empty store prints {} and not null.
  nlohmann::json all = nlohmann::json::object();
  for (const auto& [key, value] : prefs.All()) all[key] = ToJson(value);
  std::cout << all.dump(2) << "\n";
  return 0;
}

// Holds back the log while it lives, so that a value that could not be
// stored is told in one line rather than the store's warning and then ours.
class HeldLog {
 public:
  // The echo setting is read before it is switched off, so that the destructor can restore
  // whatever was in force.
  HeldLog() : echo_(engine::Log::Echo()) {
    capture_.emplace();
    engine::Log::SetEcho(false);
  }
  ~HeldLog() { engine::Log::SetEcho(echo_); }
  HeldLog(const HeldLog&) = delete;
  HeldLog& operator=(const HeldLog&) = delete;
  // Writes the held lines after all.
  void Release() {
    // The lines are copied out before the capture is destroyed, and the capture ends before they
    // are written, or they would be caught again instead of shown.
    const std::vector<engine::Log::Line> lines = capture_->Lines();
    capture_.reset();
    engine::Log::SetEcho(echo_);
    for (const engine::Log::Line& line : lines) engine::Log::Write(line.level, line.text);
  }

 private:
  bool echo_;
  std::optional<engine::Log::Capture> capture_;
};

int Store(const std::filesystem::path& dataDir, const std::string& key, const engine::PrefValue& value) {
  // Has to exist before the store is opened, because opening and recovering may log too.
  HeldLog held;
  std::unique_ptr<engine::PrefsBackend> prefs = engine::SqlitePrefs::OpenOrRecover(dataDir);
  prefs->Set(key, value);
  // Success is read from the store's health after the write. On failure the held lines are dropped
  // without Release, leaving the single line below.
  if (prefs->Health() != engine::PrefsHealth::Saving) {
    std::cerr << "prefs: " << key << " was not stored: " << prefs->WhyNotSaved() << "\n";
    return 1;
  }
  // Stored, perhaps in a fresh database after a damaged one was moved aside: say so.
  held.Release();
  return 0;
}

}  // namespace

int RunPrefsCommand(const std::vector<std::string>& args) {
  PrefsArgs parsed;
  if (std::string problem = ReadOptions(args, parsed); !problem.empty()) return Usage(problem);
  const std::vector<std::string>& words = parsed.words;

  const bool print = words.empty();
  const bool set = words.size() == 4 && words[0] == "set";
  if (!print && !set) {
    if (words[0] == "set") return Usage("set takes KEY, a type and VALUE");
    return Usage("unexpected \"" + words[0] + "\"");
  }
  if (parsed.force && !set) return Usage("--force goes with set");
  std::optional<engine::PrefValue> value;
  if (set) {
    const std::string& key = words[1];
    const std::string& type = words[2];
    if (key.empty()) return Usage("the key is empty");
    if (type != "int" && type != "float" && type != "string") {
      return Usage("the type must be int, float or string, not \"" + type + "\"");
    }
    // Checked before the database is opened, so a refused value touches nothing.
    value = ParseValue(type, words[3]);
    if (!value) return Usage("malformed " + type + " value \"" + words[3] + "\" for " + key);
    const std::optional<std::string> known = KnownType(key);
    if (!parsed.force && !known) return UnknownKey("the game stores no key \"" + key + "\"");
    if (!parsed.force && *known != type) {
      return UnknownKey("the game reads " + key + " as " + *known + ", not " + type);
    }
  }

  const std::optional<std::filesystem::path> chosen = ChosenDataDir(parsed.dataDir);
  if (!chosen) return Usage(kNoDataDir);
  const std::filesystem::path& dataDir = *chosen;

  if (set) return Store(dataDir, words[1], *value);
  // As the game does: a folder that cannot be made is a start-up error.
  std::error_code error;
  std::filesystem::create_directories(dataDir, error);
  if (error) {
    std::cerr << "prefs: cannot create data folder '" << dataDir.string() << "': " << error.message() << "\n";
    return 1;
  }
  return Print(*engine::SqlitePrefs::OpenOrRecover(dataDir));
}

}  // namespace app
