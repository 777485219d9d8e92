#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/GameScenesSourceConfig.h"
#include "game/data/LanguageConfig.h"
#include "game/data/RecordReader.h"
#include "game/data/gameLevel.h"
#include "game/data/selfPlayerAttr.h"

namespace game::util {

// The configuration lookups of the game's Util: loading the JSON resources of
// the folder "config/" into records and finding records by id. (The sprite,
// panel and random helpers of Util live in game/shell; these sit a layer
// above it, next to the records they return.)
//
// The loaders throw config::ConfigError for a resource that is missing or
// malformed, with one message naming the resource and the place.
class ConfigUtil {
 public:
  static constexpr std::string_view kConfigFolder = "config/";

  // One record from the resource "config/<fileName>" (fileName trimmed,
  // without extension). Logs "LoadDataFromJson=" with the resource's name
  // and size.
  template <class T>
  static T LoadDataFromJson(const std::string& fileName) {
    return config::RecordReader::ReadObject<T>(ReadDocument(fileName, "LoadDataFromJson="), ResourceName(fileName), "");
  }

  // Every record of the JSON array in "config/<fileName>". Logs
  // "LoadDatasFromJson=" with the resource's name and size.
  template <class T>
  static std::vector<T> LoadDatasFromJson(const std::string& fileName) {
    return config::RecordReader::ReadArray<T>(ReadDocument(fileName, "LoadDatasFromJson="), ResourceName(fileName));
  }

  // The first record whose id equals `id`, both trimmed; nothing if none.
  static std::optional<config::LanguageConfig> GetLanguageConfigById(const std::vector<config::LanguageConfig>& datas,
                                                                     const std::string& id);
  // The last record whose trimmed player_id is the decimal text of `idx`.
  static std::optional<config::GameScenesSourceConfig> GetSelectGameConfig(
      const std::vector<config::GameScenesSourceConfig>& datas, int idx);

  // Per-level tables, which the game does not use (it computes levels from
  // its tuning). A level beyond the table reads as the table's last level.
  static std::optional<config::gameLevel> LoadEnemyConfig(const std::string& fileName, const std::string& key,
                                                          std::string val);
  static std::optional<config::selfPlayerAttr> LoadSelfPlayerConfig(const std::string& fileName, const std::string& key,
                                                                    std::string val);
  // Whether the integer `val` is at least the number of entries of the array
  // in "config/<fileName>". Logs "obj.Length = ".
  static bool CheckIsMaxLevel(const std::string& fileName, const std::string& key, const std::string& val);
  // Member `attrName` of the object in "config/<fileName>" as text; "" when
  // absent or null.
  static std::string GetJsonAttributeByAttrName(const std::string& fileName, const std::string& attrName);
  // The object in "config/<fileName>".
  static nlohmann::json LoadJsonDataFile(const std::string& fileName);
  // Whether a file exists at the path `fileName`; logs an error if not.
  static bool CheckFileExist(const std::string& fileName);

  // "config/<trimmed fileName>.json": how messages name a resource.
  static std::string ResourceName(const std::string& fileName);
  // The JSON document of "config/<trimmed fileName>"; its name and size are
  // logged after `logLabel` unless that is null (tools that print tables).
  static nlohmann::json ReadDocument(const std::string& fileName, const char* logLabel);

 private:
  static nlohmann::json LoadDocument(const std::string& fileName);
  [[noreturn]] static void MissingResource(const std::string& fileName);

  template <class T>
  static std::optional<T> FindLevel(const std::string& fileName, const std::string& key, std::string val);
};

}  // namespace game::util
