#pragma once

#include <filesystem>
#include <memory>

#include "engine/io/Prefs.h"

namespace engine {

// Preferences in one SQLite database, "prefs.sqlite3" in the data directory.
//
// Every Set, Delete and DeleteAll is its own committed transaction, synced to
// disk (WAL journal, synchronous=FULL) before it returns, so neither a killed
// process nor a lost battery loses a change the game has made; inside a
// batch (Prefs::Batch) the changes are synced together when it commits. Values keep
// their type (a column says int, float or string). A second process on the
// same directory waits for the other's write (busy timeout) instead of
// failing, and SQLite's locking keeps the file whole. Keys and values are
// always bound parameters.
class SqlitePrefs final : public PrefsBackend {
 public:
  static constexpr const char* kFileName = "prefs.sqlite3";
  // How long an operation waits for another process's lock before it gives up.
  static constexpr int kBusyTimeoutMs = 5000;

  // The preferences of `dataDir`, created with the directory if needed. A
  // database that cannot be opened or is damaged (not a database, fails
  // PRAGMA quick_check, another schema) is renamed to
  // "prefs.sqlite3.damaged-YYYYMMDD-HHMMSS" (with its -wal and -shm), one
  // warning names both paths, and a fresh database is started. If no
  // database can be had at all, one warning says so and the preferences are
  // kept in memory for this run. Never throws.
  static std::unique_ptr<PrefsBackend> OpenOrRecover(const std::filesystem::path& dataDir);

  ~SqlitePrefs() override;
  SqlitePrefs(const SqlitePrefs&) = delete;
  SqlitePrefs& operator=(const SqlitePrefs&) = delete;

  // A failed read is logged as an error and reads as absent; a failed write
  // is logged as an error and the stored value stays as it was.
  std::optional<PrefValue> Get(const std::string& key) const override;
  void Set(const std::string& key, const PrefValue& value) override;
  void Delete(const std::string& key) override;
  void DeleteAll() override;
  std::vector<std::pair<std::string, PrefValue>> All() const override;

  // A batch is one write transaction (BEGIN IMMEDIATE, so another process's
  // lock is waited for at its start, never half-way). If a write inside it
  // fails, the commit rolls the whole batch back and says so. If the
  // transaction cannot begin, the batch's writes are stored one by one.
  void BeginBatch() override;
  bool CommitBatch() override;
  void RollbackBatch() override;

  const std::filesystem::path& File() const;

 private:
  struct Impl;
  explicit SqlitePrefs(std::unique_ptr<Impl> impl);

  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
