#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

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
// always bound parameters. A value once read or written is read again from
// memory, not from the file (the file is this game's own store). In a page
// the file is in memory with a TRUNCATE rollback journal, and the page copies
// both to IndexedDB at the end of the frame that changed them and whenever it
// is hidden or left.
//
// A save that cannot be written is not damaged: it is read in place and the
// changes are kept in memory (Health() ReadOnly, or WriteFailed from the
// first write that failed: a full disk, a lock held past the busy timeout).
// From then on nothing more is written, so the file keeps the last state
// that was stored whole rather than half of a later one.
class SqlitePrefs final : public PrefsBackend {
 public:
  static constexpr const char* kFileName = "prefs.sqlite3";
  // How long an operation waits for another process's lock before it gives up.
  static constexpr int kBusyTimeoutMs = 5000;

  struct Options {
    // How long an operation waits for another process's lock.
    std::chrono::milliseconds busyTimeout{kBusyTimeoutMs};
    // The most pages the database may grow to; 0 leaves SQLite's own limit.
    // Tests use it to stand for a full disk.
    int maxPageCount = 0;
  };

  // The preferences of `dataDir`, created with the directory if needed.
  // Never throws; whatever it finds, the game gets working preferences:
  // - a healthy database opens read-write;
  // - a healthy database that cannot be written (a read-only file or
  //   folder, a full disk, an I/O error) is kept in place and read:
  //   Health() is ReadOnly, and one warning says progress will not be saved;
  //   the next launch tries to write it again;
  // - a damaged database (SQLite reports it corrupt or not a database, it
  //   fails PRAGMA quick_check, another schema) is renamed to "prefs.sqlite3.damaged-YYYYMMDD-HHMMSS" (with
  //   its -wal and -shm), one warning names both paths, and a fresh
  //   database is started;
  // - when no database can be had (the folder cannot be created or holds
  //   none and is not writable, another process keeps the file locked past
  //   the busy timeout, a damaged file cannot be moved), one warning says so
  //   and a MemoryPrefs serves this run; a file found is left as it was.
  static std::unique_ptr<PrefsBackend> OpenOrRecover(const std::filesystem::path& dataDir);
  static std::unique_ptr<PrefsBackend> OpenOrRecover(const std::filesystem::path& dataDir, const Options& options);

  ~SqlitePrefs() override;
  SqlitePrefs(const SqlitePrefs&) = delete;
  SqlitePrefs& operator=(const SqlitePrefs&) = delete;

  // A failed read is logged as an error and reads as absent. A failed write
  // is warned about once, with the file and the reason; the change is kept
  // in memory and Health() turns to WriteFailed.
  std::optional<PrefValue> Get(const std::string& key) const override;
  void Set(const std::string& key, const PrefValue& value) override;
  void Delete(const std::string& key) override;
  void DeleteAll() override;
  std::vector<std::pair<std::string, PrefValue>> All() const override;
  PrefsHealth Health() const override { return health_; }
  std::string WhyNotSaved() const override { return whyNotSaved_; }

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
  SqlitePrefs(std::unique_ptr<Impl> impl, PrefsHealth health, std::string whyNotSaved);

  // Stops writing to the file after `doing` failed for `why`, with the one warning.
  void StopSaving(const std::string& doing, const std::string& why);
  // A batch that could not commit: its changes stay in memory and the file is no longer written.
  void KeepBatchInMemory();
  // A write of the open batch failed: its transaction is rolled back and
  // its earlier changes are kept in memory, under the ones that follow.
  void AbandonBatch();
  // The values of the file before the changes kept in memory: the open
  // batch's own changes, then what the file is known to hold, then the file.
  std::optional<PrefValue> FileValue(const std::string& key) const;
  // A change that reached the file: committed now, or with the open batch.
  void Landed(const std::string& key, const std::optional<PrefValue>& value);

  std::unique_ptr<Impl> impl_;
  PrefsHealth health_;
  std::string whyNotSaved_;
  // Changes not in the file (only once it is not being written): a value,
  // or nothing for a deleted key.
  std::map<std::string, std::optional<PrefValue>> unsaved_;
  bool fileCleared_ = false;  // DeleteAll kept in memory: the file's values no longer count
  // The open batch's changes that reached the file's transaction, so a batch
  // that cannot commit still counts in memory for the rest of the run.
  std::map<std::string, std::optional<PrefValue>> batchChanges_;
  bool batchClearedAll_ = false;
  // The changes kept in memory when the batch began, for its rollback.
  std::map<std::string, std::optional<PrefValue>> unsavedBeforeBatch_;
  bool fileClearedBeforeBatch_ = false;
  // What the file holds as committed, for every key read or written so far
  // (nothing for a key known absent), so a read does not go to the file
  // again. The file is the game's own: no other program changes it under us.
  // Changed only once a write has committed; a batch's changes join it at
  // its commit, and a failed or rolled-back write leaves it as the file is.
  mutable std::map<std::string, std::optional<PrefValue>, std::less<>> committed_;
  bool committedIsAll_ = false;  // after a DeleteAll: a key not in committed_ is absent
};

}  // namespace engine
