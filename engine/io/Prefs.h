#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// A stored preference value: integer, float or string.
using PrefValue = std::variant<int, float, std::string>;

// Where preferences live. Every setter's change is durable when it returns.
class PrefsBackend {
 public:
  virtual ~PrefsBackend() = default;

  virtual std::optional<PrefValue> Get(const std::string& key) const = 0;
  virtual void Set(const std::string& key, const PrefValue& value) = 0;
  virtual void Delete(const std::string& key) = 0;
  virtual void DeleteAll() = 0;
  // Every stored key with its value, ordered by key.
  virtual std::vector<std::pair<std::string, PrefValue>> All() const = 0;
};

// Preferences kept in memory only: unit tests and the fallback when no
// database can be had.
class MemoryPrefs final : public PrefsBackend {
 public:
  std::optional<PrefValue> Get(const std::string& key) const override;
  void Set(const std::string& key, const PrefValue& value) override;
  void Delete(const std::string& key) override;
  void DeleteAll() override;
  std::vector<std::pair<std::string, PrefValue>> All() const override;

 private:
  std::vector<std::pair<std::string, PrefValue>> values_;  // sorted by key
};

// The game's typed key-value preferences. A getter asked for a key that is
// absent, or that holds another type, returns its default.
class Prefs {
 public:
  // Installs the backend; until one is set a MemoryPrefs serves.
  static void SetBackend(std::unique_ptr<PrefsBackend> backend);
  static PrefsBackend& Backend();

  static bool HasKey(const std::string& key);
  static int GetInt(const std::string& key, int defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
};

}  // namespace engine
