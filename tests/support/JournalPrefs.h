#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/io/Prefs.h"

namespace tapbrawl_test {

// Preferences in memory that write down every change and every step of a
// transaction ("set KEY", "delete KEY", "begin", "commit", "rollback"), so
// a test can see which changes were stored together.
class JournalPrefs final : public engine::PrefsBackend {
 public:
  explicit JournalPrefs(std::vector<std::string>& journal) : journal_(journal) {}

  std::optional<engine::PrefValue> Get(const std::string& key) const override { return values_.Get(key); }
  void Set(const std::string& key, const engine::PrefValue& value) override {
    journal_.push_back("set " + key);
    values_.Set(key, value);
  }
  void Delete(const std::string& key) override {
    journal_.push_back("delete " + key);
    values_.Delete(key);
  }
  void DeleteAll() override { values_.DeleteAll(); }
  std::vector<std::pair<std::string, engine::PrefValue>> All() const override { return values_.All(); }
  engine::PrefsHealth Health() const override { return values_.Health(); }
  std::string WhyNotSaved() const override { return values_.WhyNotSaved(); }
  void BeginBatch() override {
    journal_.push_back("begin");
    values_.BeginBatch();
  }
  bool CommitBatch() override {
    journal_.push_back("commit");
    return values_.CommitBatch();
  }
  void RollbackBatch() override {
    journal_.push_back("rollback");
    values_.RollbackBatch();
  }

 private:
  std::vector<std::string>& journal_;
  engine::MemoryPrefs values_;
};

// The changes of `journal` that lie inside one begin-commit pair, grouped
// by transaction; changes outside any are left out.
inline std::vector<std::vector<std::string>> Transactions(const std::vector<std::string>& journal) {
  std::vector<std::vector<std::string>> groups;
  bool open = false;
  for (const std::string& step : journal) {
    if (step == "begin") {
      groups.emplace_back();
      open = true;
    } else if (step == "commit" || step == "rollback") {
      open = false;
    } else if (open) {
      groups.back().push_back(step);
    }
  }
  return groups;
}

}  // namespace tapbrawl_test
