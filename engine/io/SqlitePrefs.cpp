#include "engine/io/SqlitePrefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <stdexcept>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Marks the file as ours in its header ("TBRW"), beside the schema version,
// so another program's database is never taken for the preferences.
constexpr int kApplicationId = 0x54425257;
constexpr int kSchemaVersion = 1;

// Natively WAL: a commit appends to the log and syncs it once. A page has no
// shared memory for the WAL index; there the file lives in memory and the
// page copies the data folder to IndexedDB between frames, database and
// journal in one transaction. TRUNCATE keeps the journal a file beside the
// database, so even a copy taken while a transaction was open (the game
// stopped inside one) holds what SQLite needs to roll it back; MEMORY would
// leave no way back from a half-written file, and DELETE would make and
// remove the journal's copy at every commit.
#ifdef __EMSCRIPTEN__
constexpr const char* kJournalMode = "truncate";
#else
constexpr const char* kJournalMode = "wal";
#endif

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Why a database could not be opened. Only Damaged moves the file aside,
// and only what SQLite itself finds corrupt is damage: a file that another
// process holds, that this process may not write, or that sits on a full or
// failing disk is healthy as far as anyone knows, and moving it would lose
// that progress.
enum class Failure { Busy, Unwritable, ReadOnlyEmpty, Damaged };

struct OpenError : std::runtime_error {
  OpenError(Failure failure, const std::string& what) : std::runtime_error(what), failure(failure) {}
  Failure failure;
};

bool IsBusy(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

Failure FailureOf(int code) {
  if (IsBusy(code)) return Failure::Busy;
  const int primary = code & 0xff;
  if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) return Failure::Damaged;
  // A read-only file, a folder where the WAL index cannot be made, a full
  // disk, an I/O or permission error: the file may be whole, and the next
  // launch tries again.
  return Failure::Unwritable;
}

[[noreturn]] void ThrowFor(sqlite3* db, int code, const std::string& doing) {
  std::string reason = doing + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
  // "disk I/O error" alone does not say that the disk is full.
  if (const int systemError = db ? sqlite3_system_errno(db) : 0; systemError && FailureOf(code) != Failure::Damaged) {
    reason += std::string(" (") + std::strerror(systemError) + ")";
  }
  throw OpenError(FailureOf(code), reason);
}

Statement Prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  const int code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  Statement statement(raw);
  if (code != SQLITE_OK) ThrowFor(db, code, std::string("preparing \"") + sql + "\"");
  return statement;
}

void Exec(sqlite3* db, const char* sql) {
  const int code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) ThrowFor(db, code, sql);
}

// The rows of a query as text, one vector per row.
std::vector<std::vector<std::string>> Query(sqlite3* db, const char* sql) {
  Statement statement = Prepare(db, sql);
  std::vector<std::vector<std::string>> rows;
  for (;;) {
    const int code = sqlite3_step(statement.get());
    if (code == SQLITE_DONE) return rows;
    if (code != SQLITE_ROW) ThrowFor(db, code, sql);
    std::vector<std::string> row;
    for (int column = 0; column < sqlite3_column_count(statement.get()); ++column) {
      const unsigned char* text = sqlite3_column_text(statement.get(), column);
      row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    rows.push_back(std::move(row));
  }
}

std::string QueryOne(sqlite3* db, const char* sql) {
  const auto rows = Query(db, sql);
  return rows.empty() || rows.front().empty() ? "" : rows.front().front();
}

// Resets a statement when the operation ends, however it ends: a statement
// left mid-step would keep a read transaction open and block checkpoints.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
  ~StatementUse() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;
  sqlite3_stmt* get() const { return statement_; }

 private:
  sqlite3_stmt* statement_;
};

const char* TypeName(const PrefValue& value) {
  switch (value.index()) {
    case 0:
      return "int";
    case 1:
      return "float";
    default:
      return "string";
  }
}

void CheckIntegrity(sqlite3* db) {
  // A file that is not a database fails here already ("file is not a database").
  const auto rows = Query(db, "PRAGMA quick_check");
  if (rows.empty() || rows.front().empty() || rows.front().front() != "ok") {
    throw OpenError(Failure::Damaged, "PRAGMA quick_check: " +
                                          (rows.empty() || rows.front().empty() ? "no answer" : rows.front().front()));
  }
}

// Creates the table and marks the file as ours if it holds nothing yet; true
// when it did. Two processes may find the new file empty at once; the write
// lock lets one create the table and the other then sees it.
bool CreateSchemaIfEmpty(sqlite3* db) {
  Exec(db, "BEGIN IMMEDIATE");
  try {
    const bool empty = QueryOne(db, "SELECT count(*) FROM sqlite_master") == "0";
    if (empty) {
      Exec(db, ("CREATE TABLE prefs ("
                " key TEXT PRIMARY KEY NOT NULL,"
                " type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')),"
                " value NOT NULL"
                ") WITHOUT ROWID;"
                " PRAGMA application_id = " + std::to_string(kApplicationId) + ";"
                " PRAGMA user_version = " + std::to_string(kSchemaVersion))
                   .c_str());
    }
    Exec(db, "COMMIT");
    return empty;
  } catch (...) {
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

// One statement reads the marks of the header and the table's columns.
void CheckSchema(sqlite3* db) {
  const auto rows = Query(db,
                          "SELECT (SELECT application_id FROM pragma_application_id),"
                          " (SELECT user_version FROM pragma_user_version),"
                          " (SELECT group_concat(name) FROM"
                          " (SELECT name FROM pragma_table_info('prefs') ORDER BY cid))");
  const std::vector<std::string> none(3);
  const std::vector<std::string>& row = rows.empty() || rows.front().size() != 3 ? none : rows.front();
  const std::string& applicationId = row[0];
  const std::string& version = row[1];
  if (applicationId != std::to_string(kApplicationId) || version != std::to_string(kSchemaVersion)) {
    throw OpenError(Failure::Damaged, "not a preferences database of this game (application_id " + applicationId +
                                          ", user_version " + version + ")");
  }
  if (row[2] != "key,type,value") {
    throw OpenError(Failure::Damaged, "table prefs has the columns (" + row[2] + "), expected (key,type,value)");
  }
}

// A database found on the disk: whole, and this game's.
void CheckFound(sqlite3* db) {
  CheckIntegrity(db);
  CheckSchema(db);
}

// The journal mode, and FULL syncs of it at every commit: a change is on the
// disk, not only in the operating system's cache, when the setter returns.
// One batch of both; the first pragma answers with the mode it got.
void SetJournal(sqlite3* db, const fs::path& file) {
  std::string mode;
  const auto firstAnswer = [](void* into, int columns, char** values, char**) {
    auto& text = *static_cast<std::string*>(into);
    if (text.empty() && columns > 0 && values[0]) text = values[0];
    return 0;
  };
  const std::string sql = std::string("PRAGMA journal_mode = ") + kJournalMode + "; PRAGMA synchronous = FULL";
  const int code = sqlite3_exec(db, sql.c_str(), firstAnswer, &mode, nullptr);
  if (code != SQLITE_OK) ThrowFor(db, code, sql);
  if (mode != kJournalMode) {
    Log::Warn("prefs: " + file.string() + " runs with journal mode " + mode + " instead of " + kJournalMode);
  }
}

std::string Timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

fs::path WithSuffix(const fs::path& file, const std::string& suffix) { return fs::path(file.string() + suffix); }

// Renames `file` and its -wal and -shm aside under a name with the time.
// Returns the new name of `file`, or throws std::runtime_error. A journal
// that cannot be moved is removed: left behind, SQLite would replay the old
// database's pages into the fresh one.
fs::path MoveAside(const fs::path& file) {
  std::error_code error;
  fs::path aside = WithSuffix(file, ".damaged-" + Timestamp());
  for (int n = 1; fs::exists(fs::symlink_status(aside, error)); ++n) {
    aside = WithSuffix(file, ".damaged-" + Timestamp() + "-" + std::to_string(n));
  }
  if (fs::exists(fs::symlink_status(file, error))) {
    fs::rename(file, aside, error);
    if (error) throw std::runtime_error("cannot rename " + file.string() + ": " + error.message());
  }
  for (const char* journal : {"-wal", "-shm"}) {
    const fs::path from = WithSuffix(file, journal);
    if (!fs::exists(fs::symlink_status(from, error))) continue;
    fs::rename(from, WithSuffix(aside, journal), error);
    if (error && !fs::remove(from, error)) {
      throw std::runtime_error("cannot move or remove " + from.string() + ": " + error.message());
    }
  }
  return aside;
}

// Whether nothing at all is at `file` (not a file, a link or a folder, and
// not a path that could not be looked at).
bool Missing(const fs::path& file) {
  struct stat status {};
  return lstat(file.c_str(), &status) != 0 && errno == ENOENT;
}

// How a database file is opened.
enum class Access {
  ReadWrite,  // created if missing; falls back to reading when the file is read-only
  Immutable,  // read only, taken as unchanging: no lock and no WAL index (a read-only folder)
};

// A file name as an SQLite URI ("file:" with the characters a URI gives a
// meaning escaped).
std::string FileUri(const fs::path& file) {
  std::string uri = "file:";
  for (const char c : file.string()) {
    if (c == '%' || c == '?' || c == '#') {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
      uri += escaped;
    } else {
      uri += c;
    }
  }
  return uri + "?immutable=1";
}

// Why a file could not be opened at all, in the words of the system.
[[noreturn]] void ThrowOpenFailure(sqlite3* db, int code, const fs::path& file) {
  std::error_code error;
  const auto status = fs::symlink_status(file, error);
  const int systemError = db ? sqlite3_system_errno(db) : 0;
  const std::string cause = systemError ? std::strerror(systemError) : sqlite3_errstr(code);
  // A directory or other node in the file's place is damage to clear away;
  // a missing or unopenable file is a folder or file this process may not use.
  if (!fs::exists(status)) {
    // SQLite's last system error comes from its fallbacks; the folder's
    // permission is the usual cause, so it is checked by name.
    const bool folderWritable = faccessat(AT_FDCWD, file.parent_path().c_str(), W_OK | X_OK, AT_EACCESS) == 0;
    throw OpenError(Failure::Unwritable, folderWritable ? "cannot create it (" + cause + ")"
                                                        : "cannot create it: its folder is not writable");
  }
  if (fs::is_regular_file(status)) throw OpenError(Failure::Unwritable, "cannot open it (" + cause + ")");
  throw OpenError(Failure::Damaged, "opening: " + cause);
}

// The fallback when no database can be had, with its one warning.
std::unique_ptr<PrefsBackend> InMemory(const std::string& why) {
  Log::Warn("prefs: " + why + "; preferences are kept in memory only for this run: progress will not be saved");
  return std::make_unique<MemoryPrefs>(why);
}

std::string Seconds(std::chrono::milliseconds timeout) {
  const long long ms = timeout.count();
  return ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
}

}  // namespace

struct SqlitePrefs::Impl {
  fs::path file;
  bool readOnly = false;
  Db db;  // declared before the statements, so it is closed after them
  Statement get, set, remove, removeAll, all;
  bool inBatch = false;      // an explicit transaction of a batch is open
  mutable bool batchFailed = false;  // a write inside it failed

  static std::unique_ptr<Impl> Open(const fs::path& file, const Options& options, Access access);
  // The typed value in the columns `first` (type) and `first` + 1 (value)
  // of the current row.
  std::optional<PrefValue> Read(sqlite3_stmt* statement, int first) const;
  // Runs a write; false (with the reason in `why`) when it did not land.
  bool Write(sqlite3_stmt* statement, std::string& why) const;
  // Runs a statement of the batch's transaction; false after an error line.
  bool RunBatchStatement(const char* sql, const char* doing) const;
};

std::unique_ptr<SqlitePrefs::Impl> SqlitePrefs::Impl::Open(const fs::path& file, const Options& options,
                                                           Access access) {
  auto impl = std::make_unique<Impl>();
  impl->file = file;
  const bool brandNew = access == Access::ReadWrite && Missing(file);
  sqlite3* raw = nullptr;
  const int code =
      access == Access::ReadWrite
          ? sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
          : sqlite3_open_v2(FileUri(file).c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  impl->db.reset(raw);
  if (code != SQLITE_OK) ThrowOpenFailure(raw, code, file);
  sqlite3* db = impl->db.get();
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, static_cast<int>(options.busyTimeout.count()));
  // SQLite opens a file it may not write for reading only.
  impl->readOnly = sqlite3_db_readonly(db, "main") == 1;

  if (brandNew && !impl->readOnly) {
    // A file this open is about to create holds nothing to check, which
    // spares a slow phone the checks at a player's first start; unless
    // another process made it in the meantime: then it is checked as found.
    if (!CreateSchemaIfEmpty(db)) CheckFound(db);
    SetJournal(db, file);
  } else {
    CheckIntegrity(db);
    // Someone else's database is refused before anything is written to it, so
    // the copy moved aside is exactly what was found.
    const bool empty = QueryOne(db, "SELECT count(*) FROM sqlite_master") == "0";
    if (!empty) CheckSchema(db);
    if (impl->readOnly) {
      if (empty) throw OpenError(Failure::ReadOnlyEmpty, "it is read-only and holds no preferences yet");
    } else {
      SetJournal(db, file);
      // Another process may have made the schema since it was found empty.
      if (empty && !CreateSchemaIfEmpty(db)) CheckSchema(db);
    }
  }
  if (!impl->readOnly && options.maxPageCount > 0) {
    Exec(db, ("PRAGMA max_page_count = " + std::to_string(options.maxPageCount)).c_str());
  }

  impl->get = Prepare(db, "SELECT type, value FROM prefs WHERE key = ?1");
  impl->set = Prepare(db,
                      "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"
                      " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value");
  impl->remove = Prepare(db, "DELETE FROM prefs WHERE key = ?1");
  impl->removeAll = Prepare(db, "DELETE FROM prefs");
  impl->all = Prepare(db, "SELECT key, type, value FROM prefs ORDER BY key");
  return impl;
}

std::optional<PrefValue> SqlitePrefs::Impl::Read(sqlite3_stmt* statement, int first) const {
  const int column = first + 1;
  const unsigned char* typeText = sqlite3_column_text(statement, first);
  const std::string type = typeText ? reinterpret_cast<const char*>(typeText) : "";
  if (type == "int") {
    const sqlite3_int64 value = sqlite3_column_int64(statement, column);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
    return PrefValue(static_cast<int>(value));
  }
  if (type == "float") return PrefValue(static_cast<float>(sqlite3_column_double(statement, column)));
  if (type == "string") {
    const unsigned char* text = sqlite3_column_text(statement, column);
    const int bytes = sqlite3_column_bytes(statement, column);
    return PrefValue(std::string(text ? reinterpret_cast<const char*>(text) : "", static_cast<std::size_t>(bytes)));
  }
  return std::nullopt;
}

bool SqlitePrefs::Impl::Write(sqlite3_stmt* statement, std::string& why) const {
  // Outside an explicit transaction the statement is its own transaction,
  // committed and synced when the step returns.
  const int code = sqlite3_step(statement);
  if (code == SQLITE_DONE || code == SQLITE_ROW) return true;
  if (inBatch) batchFailed = true;
  why = sqlite3_errmsg(db.get());
  return false;
}

SqlitePrefs::SqlitePrefs(std::unique_ptr<Impl> impl, PrefsHealth health, std::string whyNotSaved)
    : impl_(std::move(impl)), health_(health), whyNotSaved_(std::move(whyNotSaved)) {}

SqlitePrefs::~SqlitePrefs() = default;

const fs::path& SqlitePrefs::File() const { return impl_->file; }

std::unique_ptr<PrefsBackend> SqlitePrefs::OpenOrRecover(const fs::path& dataDir) {
  return OpenOrRecover(dataDir, Options{});
}

std::unique_ptr<PrefsBackend> SqlitePrefs::OpenOrRecover(const fs::path& dataDir, const Options& options) {
  std::error_code error;
  fs::create_directories(dataDir, error);
  if (error)
    return InMemory("cannot create the data directory " + dataDir.string() + " (" + error.message() + ")");

  const fs::path file = dataDir / kFileName;
  // A save that is whole but may not be written: read it where it is.
  const auto readInPlace = [&](std::unique_ptr<Impl> impl, const std::string& why) {
    const std::string whyNotSaved = file.string() + " cannot be written (" + why + ")";
    Log::Warn("prefs: " + whyNotSaved +
              "; playing from the progress saved in it, changes are kept in memory: progress will not be saved");
    return std::unique_ptr<PrefsBackend>(new SqlitePrefs(std::move(impl), PrefsHealth::ReadOnly, whyNotSaved));
  };

  std::string reason;
  try {
    std::unique_ptr<Impl> impl = Impl::Open(file, options, Access::ReadWrite);
    if (impl->readOnly) return readInPlace(std::move(impl), "the file is read-only");
    return std::unique_ptr<PrefsBackend>(new SqlitePrefs(std::move(impl), PrefsHealth::Saving, ""));
  } catch (const OpenError& failure) {
    if (failure.failure == Failure::Busy) {
      // A healthy file held by another process: moving it aside would lose
      // that player's progress.
      return InMemory(file.string() + " stayed locked by another process for more than " +
                      Seconds(options.busyTimeout) + " (" + failure.what() + "); left as it is");
    }
    if (failure.failure == Failure::ReadOnlyEmpty) return InMemory(file.string() + ": " + failure.what());
    if (failure.failure == Failure::Unwritable) {
      const std::string why = failure.what();
      // A read-only folder or a full disk: the WAL index beside the file
      // cannot be made, so the file is read as it stands. A journal beside it would hold changes
      // that reading it so would miss.
      std::error_code ignored;
      if (!fs::exists(file, ignored)) return InMemory(file.string() + ": " + why);
      // An empty one (left by an attempt that found the disk full) holds nothing.
      const fs::path wal = WithSuffix(file, "-wal");
      if (fs::exists(wal, ignored) && fs::file_size(wal, ignored) != 0) {
        return InMemory(file.string() + " cannot be written (" + why +
                        ") and its journal cannot be read in place; left as it is");
      }
      try {
        return readInPlace(Impl::Open(file, options, Access::Immutable), why);
      } catch (const OpenError& unreadable) {
        return InMemory(file.string() + " can be neither written (" + why + ") nor read (" +
                        unreadable.what() + "); left as it is");
      }
    }
    reason = failure.what();
  }

  fs::path aside;
  try {
    aside = MoveAside(file);
  } catch (const std::exception& failure) {
    return InMemory(file.string() + " is damaged (" + reason + ") and " + failure.what());
  }
  try {
    auto fresh = std::unique_ptr<PrefsBackend>(
        new SqlitePrefs(Impl::Open(file, options, Access::ReadWrite), PrefsHealth::Saving, ""));
    Log::Warn("prefs: " + file.string() + " was damaged (" + reason + "); moved it to " + aside.string() +
              " and started fresh preferences");
    return fresh;
  } catch (const OpenError& failure) {
    return InMemory(file.string() + " was damaged (" + reason + "); moved it to " + aside.string() +
                    " but cannot create a fresh database (" + failure.what() + ")");
  }
}

void SqlitePrefs::StopSaving(const std::string& doing, const std::string& why) {
  health_ = PrefsHealth::WriteFailed;
  whyNotSaved_ = doing + " failed in " + impl_->file.string() + " (" + why + ")";
  Log::Warn("prefs: " + whyNotSaved_ +
            "; this change and every later one are kept in memory for this run: progress will not be saved");
}

std::optional<PrefValue> SqlitePrefs::FileValue(const std::string& key) const {
  if (impl_->inBatch) {
    if (auto change = batchChanges_.find(key); change != batchChanges_.end()) return change->second;
    if (batchClearedAll_) return std::nullopt;
  }
  if (auto known = committed_.find(key); known != committed_.end()) return known->second;
  if (committedIsAll_) return std::nullopt;
  std::optional<PrefValue> value;
  StatementUse use(impl_->get.get());
  sqlite3_bind_text(use.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  const int code = sqlite3_step(use.get());
  if (code == SQLITE_ROW) {
    value = impl_->Read(use.get(), 0);
  } else if (code != SQLITE_DONE) {
    Log::Error("prefs: reading \"" + key + "\" failed in " + impl_->file.string() + ": " +
               sqlite3_errmsg(impl_->db.get()));
    return std::nullopt;  // not known: the next read asks the file again
  }
  // Neither the batch (looked at above) nor a write of ours changed this
  // key since it was committed, so the file's value is the committed one.
  committed_.emplace(key, value);
  return value;
}

void SqlitePrefs::Landed(const std::string& key, const std::optional<PrefValue>& value) {
  if (impl_->inBatch) {
    batchChanges_.insert_or_assign(key, value);
  } else {
    committed_.insert_or_assign(key, value);
  }
}

std::optional<PrefValue> SqlitePrefs::Get(const std::string& key) const {
  if (auto change = unsaved_.find(key); change != unsaved_.end()) return change->second;
  if (fileCleared_) return std::nullopt;
  return FileValue(key);
}

void SqlitePrefs::Set(const std::string& key, const PrefValue& value) {
  if (health_ == PrefsHealth::Saving) {
    StatementUse use(impl_->set.get());
    sqlite3_stmt* statement = use.get();
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 2, TypeName(value), -1, SQLITE_STATIC);
    if (const int* number = std::get_if<int>(&value)) {
      sqlite3_bind_int64(statement, 3, *number);
    } else if (const float* real = std::get_if<float>(&value)) {
      sqlite3_bind_double(statement, 3, static_cast<double>(*real));
    } else {
      const std::string& text = std::get<std::string>(value);
      sqlite3_bind_text(statement, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    std::string why;
    if (impl_->Write(statement, why)) {
      Landed(key, value);
      return;
    }
    StopSaving("storing \"" + key + "\"", why);
    AbandonBatch();
  }
  unsaved_[key] = value;
}

void SqlitePrefs::Delete(const std::string& key) {
  if (health_ == PrefsHealth::Saving) {
    StatementUse use(impl_->remove.get());
    sqlite3_bind_text(use.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    std::string why;
    if (impl_->Write(use.get(), why)) {
      Landed(key, std::nullopt);
      return;
    }
    StopSaving("deleting \"" + key + "\"", why);
    AbandonBatch();
  }
  unsaved_[key] = std::nullopt;
}

void SqlitePrefs::DeleteAll() {
  if (health_ == PrefsHealth::Saving) {
    StatementUse use(impl_->removeAll.get());
    std::string why;
    if (impl_->Write(use.get(), why)) {
      if (impl_->inBatch) {
        batchChanges_.clear();
        batchClearedAll_ = true;
      } else {
        committed_.clear();
        committedIsAll_ = true;
      }
      return;
    }
    StopSaving("deleting every key", why);
    AbandonBatch();
  }
  unsaved_.clear();
  fileCleared_ = true;
}

std::vector<std::pair<std::string, PrefValue>> SqlitePrefs::All() const {
  std::map<std::string, PrefValue> values;
  if (!fileCleared_) {
    StatementUse use(impl_->all.get());
    for (;;) {
      const int code = sqlite3_step(use.get());
      if (code == SQLITE_DONE) break;
      if (code != SQLITE_ROW) {
        Log::Error("prefs: listing the keys failed in " + impl_->file.string() + ": " +
                   sqlite3_errmsg(impl_->db.get()));
        break;
      }
      const unsigned char* key = sqlite3_column_text(use.get(), 0);
      const int keyBytes = sqlite3_column_bytes(use.get(), 0);
      std::string name(key ? reinterpret_cast<const char*>(key) : "", static_cast<std::size_t>(keyBytes));
      if (std::optional<PrefValue> value = impl_->Read(use.get(), 1)) values.emplace(std::move(name), std::move(*value));
    }
  }
  for (const auto& [key, change] : unsaved_) {
    if (change) {
      values.insert_or_assign(key, *change);
    } else {
      values.erase(key);
    }
  }
  return {values.begin(), values.end()};
}

bool SqlitePrefs::Impl::RunBatchStatement(const char* sql, const char* doing) const {
  if (sqlite3_exec(db.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  Log::Error(std::string("prefs: ") + doing + " failed in " + file.string() + ": " + sqlite3_errmsg(db.get()));
  return false;
}

void SqlitePrefs::BeginBatch() {
  impl_->batchFailed = false;
  batchChanges_.clear();
  batchClearedAll_ = false;
  unsavedBeforeBatch_ = unsaved_;
  fileClearedBeforeBatch_ = fileCleared_;
  // A save that is not being written keeps the batch in memory like any change.
  if (health_ != PrefsHealth::Saving) return;
  impl_->inBatch = impl_->RunBatchStatement("BEGIN IMMEDIATE", "beginning a batch (its writes are stored one by one)");
}

void SqlitePrefs::KeepBatchInMemory() {
  if (health_ == PrefsHealth::Saving) StopSaving("committing a batch", sqlite3_errmsg(impl_->db.get()));
  if (batchClearedAll_) {
    unsaved_.clear();
    fileCleared_ = true;
  }
  for (const auto& [key, change] : batchChanges_) unsaved_.insert_or_assign(key, change);
  batchChanges_.clear();
  batchClearedAll_ = false;
}

void SqlitePrefs::AbandonBatch() {
  if (!impl_->inBatch) return;
  impl_->inBatch = false;
  if (sqlite3_get_autocommit(impl_->db.get()) == 0) impl_->RunBatchStatement("ROLLBACK", "rolling back a batch");
  Log::Error("prefs: a write of a batch failed in " + impl_->file.string() + "; none of the batch's changes is saved");
  KeepBatchInMemory();
}

bool SqlitePrefs::CommitBatch() {
  unsavedBeforeBatch_.clear();  // only a rollback needs it
  if (!impl_->inBatch) return health_ != PrefsHealth::Saving;  // kept in memory with everything else
  impl_->inBatch = false;
  // SQLite itself may have ended the transaction after a failed write.
  const bool open = sqlite3_get_autocommit(impl_->db.get()) == 0;
  if (impl_->batchFailed || !open) {
    if (open) impl_->RunBatchStatement("ROLLBACK", "rolling back a batch");
    Log::Error("prefs: a write of a batch failed in " + impl_->file.string() + "; none of the batch's changes is saved");
    KeepBatchInMemory();
    return false;
  }
  if (impl_->RunBatchStatement("COMMIT", "committing a batch")) {
    if (batchClearedAll_) {
      committed_.clear();
      committedIsAll_ = true;
    }
    for (auto& [key, change] : batchChanges_) committed_.insert_or_assign(key, std::move(change));
    batchChanges_.clear();
    batchClearedAll_ = false;
    return true;
  }
  if (sqlite3_get_autocommit(impl_->db.get()) == 0) impl_->RunBatchStatement("ROLLBACK", "rolling back a batch");
  KeepBatchInMemory();
  return false;
}

void SqlitePrefs::RollbackBatch() {
  batchChanges_.clear();
  batchClearedAll_ = false;
  // What the batch kept in memory (a save not being written) goes too.
  unsaved_ = std::move(unsavedBeforeBatch_);
  fileCleared_ = fileClearedBeforeBatch_;
  unsavedBeforeBatch_.clear();
  if (!impl_->inBatch) return;
  impl_->inBatch = false;
  if (sqlite3_get_autocommit(impl_->db.get()) == 0) impl_->RunBatchStatement("ROLLBACK", "rolling back a batch");
}

}  // namespace engine
