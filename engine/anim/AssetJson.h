#pragma once

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {

// Reads the members of an animation asset (controller or clip). Every problem
// is thrown as an AssetJson::Error naming the file and the JSON pointer of the
// member ("/states/2/speed"), so a hand-written file can be fixed from the log.
class AssetJson {
 public:
  class Error : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  explicit AssetJson(std::string file) : file_(std::move(file)) {}

  // Parses `text` (see JsonText): an error names the line and column.
  nlohmann::json Parse(const std::string& text) const;

  // Members of `object` at pointer `where`; `fallback` when the key is absent.
  float Number(const nlohmann::json& object, std::string_view key, const std::string& where, float fallback) const;
  float RequiredNumber(const nlohmann::json& object, std::string_view key, const std::string& where) const;
  int Integer(const nlohmann::json& object, std::string_view key, const std::string& where, int fallback) const;
  bool Bool(const nlohmann::json& object, std::string_view key, const std::string& where, bool fallback) const;
  std::string String(const nlohmann::json& object, std::string_view key, const std::string& where,
                     const std::string& fallback) const;
  std::string RequiredString(const nlohmann::json& object, std::string_view key, const std::string& where) const;
  // The array under `key` (an empty one when absent).
  const nlohmann::json& Array(const nlohmann::json& object, std::string_view key, const std::string& where) const;
  // A value of three numbers at `where`.
  glm::vec3 Vec3(const nlohmann::json& value, const std::string& where) const;
  // Checks that `value` is a JSON object.
  void RequireObject(const nlohmann::json& value, const std::string& where) const;

  const std::string& file() const { return file_; }
  [[noreturn]] void Fail(const std::string& where, const std::string& problem) const;

 private:
  const nlohmann::json* Member(const nlohmann::json& object, std::string_view key) const;

  std::string file_;  // named in every error
};

// Loads the asset at "<path>.json" with T::FromJson(json, path, file) once
// per file and serves it from `cache` after. Nothing when there is no file;
// a malformed one throws AssetJson::Error (and is not cached).
template <class T>
std::shared_ptr<const T> LoadCachedAssetOrThrow(const std::string& path,
                                                std::map<std::string, std::shared_ptr<const T>>& cache) {
  const std::string file = Resources::FileFor(path, ".json").string();
  if (auto it = cache.find(file); it != cache.end()) return it->second;
  std::optional<std::string> text = Resources::LoadText(path);
  if (!text) return nullptr;
  AssetJson reader(file);
  std::shared_ptr<const T> asset = T::FromJson(reader.Parse(*text), path, file);
  cache.emplace(file, asset);
  return asset;
}

// The same, but a malformed file logs its error (prefixed with `kind`) and
// gives nothing.
template <class T>
std::shared_ptr<const T> LoadCachedAsset(const std::string& path, const char* kind,
                                         std::map<std::string, std::shared_ptr<const T>>& cache) {
  try {
    return LoadCachedAssetOrThrow<T>(path, cache);
  } catch (const AssetJson::Error& error) {
    Log::Error(std::string(kind) + " " + error.what());
    return nullptr;
  }
}

// The same, for an asset the game cannot play without: a missing file
// throws AssetJson::Error too.
template <class T>
std::shared_ptr<const T> RequireCachedAsset(const std::string& path,
                                            std::map<std::string, std::shared_ptr<const T>>& cache) {
  std::shared_ptr<const T> asset = LoadCachedAssetOrThrow<T>(path, cache);
  if (!asset) throw AssetJson::Error(Resources::FileFor(path, ".json").string() + ": the file is missing");
  return asset;
}

}  // namespace engine
