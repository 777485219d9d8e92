/*
 * Reads JSON resources below the configuration folder and searches the records made from them.
 * Found text goes to RecordReader for parsing, and absent text ends in a ConfigError. ReadDocument
 * serves the typed loaders in the header and, through them, the level search, while LoadDocument
 * serves the callers that inspect raw JSON. Nothing is cached here, so each such call asks for the
 * resource again.
 */
#include "game/data/ConfigUtil.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/data/NumberText.h"

namespace game::util {
namespace {

using config::NumberText;

std::string Trimmed(const std::string& text) { return std::string(NumberText::Trim(text)); }

// Gives the path without an extension, as LoadText takes it: " Tuning " becomes "config/Tuning".
std::string ResourcePath(const std::string& fileName) {
  return std::string(ConfigUtil::kConfigFolder) + Trimmed(fileName);
}

}  // namespace

// Always throws, which lets callers dereference the optional text straight after their check.
void ConfigUtil::MissingResource(const std::string& fileName) {
  const std::string file = engine::Resources::FileFor(ResourcePath(fileName), ".json").string();
  throw config::ConfigError(ResourceName(fileName) + ": the resource is missing (no readable file " + file + ")");
}

std::string ConfigUtil::ResourceName(const std::string& fileName) { return ResourcePath(fileName) + ".json"; }

nlohmann::json ConfigUtil::ReadDocument(const std::string& fileName, const char* logLabel) {
  std::optional<std::string> text = engine::Resources::LoadText(ResourcePath(fileName));
  if (!text) MissingResource(fileName);
  // The resource and its size, not its text: whole tables would bury the log.
  if (logLabel) engine::Log::Info(logLabel + ResourceName(fileName) + " (" + std::to_string(text->size()) + " bytes)");
  return config::RecordReader::ParseDocument(ResourceName(fileName), *text);
}

nlohmann::json ConfigUtil::LoadDocument(const std::string& fileName) {
  const std::string path = ResourcePath(fileName);
  // Logged ahead of the read, so the path is in the log even when the load throws.
  engine::Log::Info("LoadJsonDataFromDatas.fileName = " + path);
  std::optional<std::string> text = engine::Resources::LoadText(path);
  if (!text) MissingResource(fileName);
  return config::RecordReader::ParseDocument(ResourceName(fileName), *text);
}

std::optional<config::LanguageConfig> ConfigUtil::GetLanguageConfigById(
    const std::vector<config::LanguageConfig>& datas, const std::string& id) {
  const std::string_view wanted = NumberText::Trim(id);
  for (const config::LanguageConfig& data : datas) {
    if (NumberText::Trim(data.id) == wanted) return data;
  }
  return std::nullopt;
}

std::optional<config::GameScenesSourceConfig> ConfigUtil::GetSelectGameConfig(
    const std::vector<config::GameScenesSourceConfig>& datas, int idx) {
  engine::Log::Info("GetSelectGameConfig.datas = " + std::to_string(datas.size()) + ",idx=" + std::to_string(idx));
  if (datas.empty()) return std::nullopt;
  // Text is compared, not numbers: 3 matches " 3 " but not "03". The loop runs on after a match,
  // so the last duplicate wins.
  const std::string wanted = std::to_string(idx);
  std::optional<config::GameScenesSourceConfig> found;
  for (const config::GameScenesSourceConfig& data : datas) {
    if (NumberText::Trim(data.player_id) == wanted) found = data;
  }
  return found;
}

// The key only appears in the log; the match is on lv. The template can be defined here because
// only the two wrappers below instantiate it.
template <class T>
std::optional<T> ConfigUtil::FindLevel(const std::string& fileName, const std::string& key, std::string val) {
  engine::Log::Info("LoadJsonDataFromDatas.fileName =,key= " + key + ",val = " + val);
  const std::vector<T> datas = LoadDatasFromJson<T>(fileName);
  const int count = static_cast<int>(datas.size());
  engine::Log::Info("datas.Length = " + std::to_string(count));
  // The last level stands in for every higher one.
  const std::optional<int> level = NumberText::ParseInt(val);
  // Relies on levels numbered from 1 without gaps: with 30 records, "45" becomes "30". A val that
  // is not an integer stays as it is and goes into the text comparison.
  if (level && *level >= count) val = std::to_string(count);
  std::optional<T> found;
  for (const T& data : datas) {
    if (NumberText::Trim(data.lv) == NumberText::Trim(val)) {
      engine::Log::Info("LoadJsonDataFromDatas.find val+" + val);
      found = data;
    }
  }
  if (found) {
    engine::Log::Info("LoadJsonDataFromDatas.data = False");
  } else {
    engine::Log::Error("LoadJsonDataFromDatas.fileName has no item with key = " + key + ",val=" + val);
  }
  return found;
}

std::optional<config::gameLevel> ConfigUtil::LoadEnemyConfig(const std::string& fileName, const std::string& key,
                                                             std::string val) {
  return FindLevel<config::gameLevel>(fileName, key, std::move(val));
}

std::optional<config::selfPlayerAttr> ConfigUtil::LoadSelfPlayerConfig(const std::string& fileName,
                                                                       const std::string& key, std::string val) {
  return FindLevel<config::selfPlayerAttr>(fileName, key, std::move(val));
}

// With 30 entries "30" gives true and "29" false. A document that is not an array counts as empty,
// so every non-negative level passes.
bool ConfigUtil::CheckIsMaxLevel(const std::string& fileName, const std::string& /*key*/, const std::string& val) {
  const nlohmann::json document = LoadDocument(fileName);
  const std::size_t count = document.is_array() ? document.size() : 0;
  engine::Log::Info("obj.Length = " + std::to_string(count));
  const std::optional<int> level = NumberText::ParseInt(val);
  // Negatives are ruled out before the cast, which would turn them into huge unsigned values.
  return level && *level >= 0 && static_cast<std::size_t>(*level) >= count;
}

std::string ConfigUtil::GetJsonAttributeByAttrName(const std::string& fileName, const std::string& attrName) {
  const nlohmann::json document = LoadJsonDataFile(fileName);
  const auto it = document.find(attrName);
  if (it == document.end() || it->is_null()) return "";
  // dump would keep a string's quotes, so strings are taken directly; the number 5 gives "5".
  return it->is_string() ? it->get<std::string>() : it->dump();
}

nlohmann::json ConfigUtil::LoadJsonDataFile(const std::string& fileName) {
  nlohmann::json document = LoadDocument(fileName);
  if (!document.is_object()) {
    config::RecordReader::Fail(ResourceName(fileName), "",
                               "should be a JSON object but is " + config::RecordReader::Describe(document));
  }
  return document;
}

bool ConfigUtil::CheckFileExist(const std::string& fileName) {
  // The error_code overload returns false instead of throwing when the query itself fails, so that
  // case is logged as a missing file too.
  std::error_code error;
  if (std::filesystem::exists(fileName, error)) return true;
  engine::Log::Error(fileName + " is not exist");
  return false;
}

}  // namespace game::util
