#include "engine/io/Prefs.h"

#include <algorithm>

namespace engine {
namespace {

std::unique_ptr<PrefsBackend>& Installed() {
  static std::unique_ptr<PrefsBackend> backend = std::make_unique<MemoryPrefs>();
  return backend;
}

template <class T>
T Typed(const std::string& key, const T& defaultValue) {
  std::optional<PrefValue> value = Installed()->Get(key);
  if (!value) return defaultValue;
  if (const T* typed = std::get_if<T>(&*value)) return *typed;
  return defaultValue;
}

}  // namespace

MemoryPrefs::MemoryPrefs(std::string whyNotSaved) : whyNotSaved_(std::move(whyNotSaved)) {}

std::string MemoryPrefs::WhyNotSaved() const {
  return whyNotSaved_.empty() ? "the preferences are kept in memory only" : whyNotSaved_;
}

std::optional<PrefValue> MemoryPrefs::Get(const std::string& key) const {
  auto it = std::lower_bound(values_.begin(), values_.end(), key,
                             [](const auto& entry, const std::string& k) { return entry.first < k; });
  if (it == values_.end() || it->first != key) return std::nullopt;
  return it->second;
}

void MemoryPrefs::Set(const std::string& key, const PrefValue& value) {
  auto it = std::lower_bound(values_.begin(), values_.end(), key,
                             [](const auto& entry, const std::string& k) { return entry.first < k; });
  if (it != values_.end() && it->first == key) {
    it->second = value;
  } else {
    values_.insert(it, {key, value});
  }
}

void MemoryPrefs::Delete(const std::string& key) {
  values_.erase(std::remove_if(values_.begin(), values_.end(), [&](const auto& e) { return e.first == key; }),
                values_.end());
}

void MemoryPrefs::DeleteAll() { values_.clear(); }

std::vector<std::pair<std::string, PrefValue>> MemoryPrefs::All() const { return values_; }

void Prefs::SetBackend(std::unique_ptr<PrefsBackend> backend) {
  Installed() = backend ? std::move(backend) : std::make_unique<MemoryPrefs>();
}

PrefsBackend& Prefs::Backend() { return *Installed(); }

PrefsHealth Prefs::Health() { return Installed()->Health(); }

bool Prefs::HasKey(const std::string& key) { return Installed()->Get(key).has_value(); }
int Prefs::GetInt(const std::string& key, int defaultValue) { return Typed<int>(key, defaultValue); }
float Prefs::GetFloat(const std::string& key, float defaultValue) { return Typed<float>(key, defaultValue); }
std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
  return Typed<std::string>(key, defaultValue);
}
void Prefs::SetInt(const std::string& key, int value) { Installed()->Set(key, value); }
void Prefs::SetFloat(const std::string& key, float value) { Installed()->Set(key, value); }
void Prefs::SetString(const std::string& key, const std::string& value) { Installed()->Set(key, value); }
void Prefs::DeleteKey(const std::string& key) { Installed()->Delete(key); }
void Prefs::DeleteAll() { Installed()->DeleteAll(); }

}  // namespace engine
