#include "app/PrefsCommand.h"

#include "app/DataDir.h"

#include <cstdlib>
#include <iostream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/SqlitePrefs.h"
#include "game/data/NumberText.h"

namespace app {
namespace {

using game::config::NumberText;

constexpr const char* kUsage = "usage: tapbrawl prefs [--data-dir DIR] [set KEY int|float|string VALUE]";

int Usage(const std::string& problem) {
  std::cerr << "prefs: " << problem << "\n" << kUsage << "\n";
  return 2;
}

// A float as the JSON number that reads back as the same float: 0.1f is
// printed 0.1, not 0.10000000149011612.
nlohmann::json FloatJson(float value) {
  const std::string shortest = NumberText::FormatFloat(value);
  return std::strtod(shortest.c_str(), nullptr);
}

nlohmann::json ToJson(const engine::PrefValue& value) {
  if (const int* number = std::get_if<int>(&value)) return *number;
  if (const float* real = std::get_if<float>(&value)) return FloatJson(*real);
  return std::get<std::string>(value);
}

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
  std::optional<std::filesystem::path> dataDir;
  std::vector<std::string> words;  // what follows the options
};

std::optional<PrefsArgs> ReadOptions(const std::vector<std::string>& args, std::string& problem) {
  PrefsArgs parsed;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--data-dir") {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        problem = "--data-dir needs a directory";
        return std::nullopt;
      }
      parsed.dataDir = args[++i];
    } else if (arg.rfind("--data-dir=", 0) == 0 && arg.size() > 11) {
      parsed.dataDir = arg.substr(11);
    } else if (arg.rfind("--", 0) == 0) {
      problem = "unknown option " + arg;
      return std::nullopt;
    } else {
      parsed.words.push_back(arg);
    }
  }
  return parsed;
}

int Print(engine::PrefsBackend& prefs) {
  nlohmann::json all = nlohmann::json::object();
  for (const auto& [key, value] : prefs.All()) all[key] = ToJson(value);
  std::cout << all.dump(2) << "\n";
  return 0;
}

// Holds back the log while it lives, so that a value that could not be
// stored is told in one line rather than the store's warning and then ours.
class HeldLog {
 public:
  HeldLog() : echo_(engine::Log::Echo()) {
    capture_.emplace();
    engine::Log::SetEcho(false);
  }
  ~HeldLog() { engine::Log::SetEcho(echo_); }
  HeldLog(const HeldLog&) = delete;
  HeldLog& operator=(const HeldLog&) = delete;
  // Writes the held lines after all.
  void Release() {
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
  HeldLog held;
  std::unique_ptr<engine::PrefsBackend> prefs = engine::SqlitePrefs::OpenOrRecover(dataDir);
  prefs->Set(key, value);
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
  std::string problem;
  const std::optional<PrefsArgs> parsed = ReadOptions(args, problem);
  if (!parsed) return Usage(problem);
  const std::vector<std::string>& words = parsed->words;

  const bool print = words.empty();
  const bool set = words.size() == 4 && words[0] == "set";
  if (!print && !set) {
    if (!words.empty() && words[0] == "set") return Usage("set takes KEY, a type and VALUE");
    return Usage("unexpected \"" + words[0] + "\"");
  }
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
  }

  const std::optional<std::filesystem::path> dataDir = parsed->dataDir ? parsed->dataDir : DefaultDataDir();
  if (!dataDir) return Usage(kNoDataDir);

  if (set) return Store(*dataDir, words[1], *value);
  return Print(*engine::SqlitePrefs::OpenOrRecover(*dataDir));
}

}  // namespace app
