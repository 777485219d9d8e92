#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <set>

#include "engine/core/Log.h"
#include "engine/io/SqlitePrefs.h"
#include "tests/support/CaseName.h"
#include "tests/support/KillChild.h"
#include "tests/support/LockHolder.h"
#include "tests/support/PlainUser.h"
#include "tests/support/SmallDisk.h"

namespace {

namespace fs = std::filesystem;
using engine::MemoryPrefs;
using engine::PrefsBackend;
using engine::PrefsHealth;
using engine::PrefValue;
using engine::SqlitePrefs;
using tapbrawl_test::LockHolder;
using tapbrawl_test::PlainUser;

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A database in `dir` holding a returning player's progress.
void StoreProgressIn(const fs::path& dir) {
  auto prefs = SqlitePrefs::OpenOrRecover(dir);
  prefs->Set("game_level", 7);
  prefs->Set("self_money", 300);
}

class SqlitePrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tapbrawl-prefs-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
  }
  void TearDown() override {
    // Entries cannot be removed from a directory without write permission, so the permissions come
    // back first.
    MakeWritable();
    std::error_code error;
    fs::remove_all(dir_, error);
  }
  // Gives back what a test made read-only.
  void MakeWritable() const {
    std::error_code error;
    // The directory goes before its entries, because it must be readable and searchable before the
    // loop can walk it. Failures are ignored, since this also runs where nothing was made
    // read-only.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, error);
    for (const auto& entry : fs::recursive_directory_iterator(dir_, error)) {
      fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, error);
    }
  }

  std::unique_ptr<PrefsBackend> Open() const { return SqlitePrefs::OpenOrRecover(dir_); }
  std::unique_ptr<PrefsBackend> Open(const SqlitePrefs::Options& options) const {
    return SqlitePrefs::OpenOrRecover(dir_, options);
  }
  // Every name in the data directory.
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.insert(entry.path().filename().string());
    return names;
  }
  void StoreProgress() const { StoreProgressIn(dir_); }
  fs::path File() const { return dir_ / SqlitePrefs::kFileName; }
  std::vector<fs::path> Aside() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      if (entry.path().filename().string().rfind("prefs.sqlite3.damaged-", 0) == 0) found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
  }
  static std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path dir_;
};

TEST_F(SqlitePrefsTest, KeepsTypedValuesAcrossReopening) {
  {
    auto prefs = Open();
    // The memory fallback would also store and return values, so without this check the first half
    // of the test could pass with no file at all.
    ASSERT_NE(dynamic_cast<SqlitePrefs*>(prefs.get()), nullptr);
    prefs->Set("game_level", 12);
    // 0.25 is exact in binary and 0.1 is not, so "bg_music" is the one that would show a loss in
    // conversion.
    prefs->Set("clip_music", 0.25f);
    prefs->Set("game_history", std::string("[{\"lv\":\"1\"}]"));
    // The smallest int is the edge of the range that has to come back with its sign and value
    // intact.
    prefs->Set("self_money", std::numeric_limits<int>::min());
    prefs->Set("bg_music", 0.1f);
    prefs->Set("game_level", std::string("typed again"));  // a key may change its type
  }
  auto prefs = Open();
  EXPECT_EQ(prefs->Get("game_level"), PrefValue(std::string("typed again")));
  EXPECT_EQ(prefs->Get("clip_music"), PrefValue(0.25f));
  EXPECT_EQ(prefs->Get("bg_music"), PrefValue(0.1f));  // exactly the float stored
  EXPECT_EQ(prefs->Get("self_money"), PrefValue(std::numeric_limits<int>::min()));
  EXPECT_EQ(prefs->Get("game_history"), PrefValue(std::string("[{\"lv\":\"1\"}]")));
  EXPECT_FALSE(prefs->Get("show_daily").has_value());
}

// The answer of a one-value query on the file, read past the game's own code.
std::string AskFile(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  std::string answer;
  sqlite3_exec(
      db, sql,
      [](void* into, int, char** values, char**) {
        *static_cast<std::string*>(into) = values[0] ? values[0] : "";
        return 0;
      },
      &answer, nullptr);
  sqlite3_close(db);
  return answer;
}

// A save made by a first start, with no checks of its own, is one that every
// later start accepts: marked as this game's, journalled as every save is,
// whole; reopening it keeps it in place without a word.
TEST_F(SqlitePrefsTest, ASaveStartedFreshIsAcceptedByTheNextStart) {
  const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> starts = {
      {"no file yet", [](const fs::path&) {}},
      {"an empty file", [](const fs::path& file) { WriteFile(file, ""); }},
  };
  for (const auto& [name, make] : starts) {
    TearDown();
    SetUp();
    make(File());
    {
      engine::Log::Capture capture;
      Open()->Set("game_level", 4);
      EXPECT_TRUE(capture.Lines().empty()) << name;
    }
    EXPECT_EQ(AskFile(File(), "PRAGMA application_id"), "1413632599") << name;
    EXPECT_EQ(AskFile(File(), "PRAGMA user_version"), "1") << name;
    EXPECT_EQ(AskFile(File(), "PRAGMA journal_mode"), "wal") << name;
    EXPECT_EQ(AskFile(File(), "PRAGMA quick_check"), "ok") << name;
    engine::Log::Capture capture;
    auto again = Open();
    EXPECT_EQ(again->Health(), PrefsHealth::Saving) << name;
    EXPECT_EQ(again->Get("game_level"), PrefValue(4)) << name;
    EXPECT_TRUE(capture.Lines().empty()) << name;
    EXPECT_TRUE(Aside().empty()) << name;
  }
}

TEST_F(SqlitePrefsTest, DeletesAndListsInKeyOrder) {
  auto prefs = Open();
  // Stored out of order, so the sorted result below cannot come from the order of insertion.
  prefs->Set("b", 2);
  prefs->Set("a", 1);
  prefs->Set("c", std::string("three"));
  prefs->Delete("b");
  // Deleting a key that does not exist changes nothing.
  prefs->Delete("never stored");
  const std::vector<std::pair<std::string, PrefValue>> expected = {{"a", 1}, {"c", std::string("three")}};
  EXPECT_EQ(prefs->All(), expected);
  prefs->DeleteAll();
  EXPECT_TRUE(prefs->All().empty());
}

TEST_F(SqlitePrefsTest, KeysAndValuesAreDataNotSql) {
  auto prefs = Open();
  // The length is given because the constructor would otherwise stop at the NUL: "nul", the zero
  // byte and "byte" make 3 + 1 + 4 = 8 characters. The empty string is a valid key too.
  const std::vector<std::string> keys = {"a'b", "x\"); DROP TABLE prefs; --", "ключ 键", std::string("nul\0byte", 8),
                                         ""};
  // The value repeats the key after a quote, so the same awkward characters pass through the value
  // as well.
  for (const std::string& key : keys) prefs->Set(key, std::string("v'") + key);
  for (const std::string& key : keys) EXPECT_EQ(prefs->Get(key), PrefValue(std::string("v'") + key)) << key;
  // An equal count shows that no two keys ran together and that the table is still there.
  EXPECT_EQ(prefs->All().size(), keys.size());
}

// The child stores a value, tells the parent, and is killed at once: the
// value must already be in the file.
TEST_F(SqlitePrefsTest, AValueSetJustBeforeSigkillSurvives) {
  for (int round = 0; round < 3; ++round) {
    const int status = tapbrawl_test::KillChildWhereItSays([&](const std::function<void()>& killHere) {
      auto prefs = SqlitePrefs::OpenOrRecover(dir_);
      prefs->Set("self_money", 1000 + round);
      prefs->Set("game_history", std::string(4096, static_cast<char>('a' + round)));
      killHere();
    });
    ASSERT_TRUE(status != -1 && WIFSIGNALED(status));

    auto prefs = Open();
    EXPECT_EQ(prefs->Get("self_money"), PrefValue(1000 + round));
    EXPECT_EQ(prefs->Get("game_history"), PrefValue(std::string(4096, static_cast<char>('a' + round))));
  }
  EXPECT_TRUE(Aside().empty());
}

// Two games on one data directory: every write of both lands and the file
// stays whole.
TEST_F(SqlitePrefsTest, TwoProcessesWritingAtOnceLoseNothing) {
  constexpr int kWrites = 150;
  // The returned backend is destroyed at once, so no connection is open when the process forks.
  Open();  // both start from an existing database
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto prefs = SqlitePrefs::OpenOrRecover(dir_);
    // The two processes use different key prefixes, so a lost write shows as a missing key and
    // cannot be hidden by the other's.
    for (int i = 0; i < kWrites; ++i) prefs->Set("child_" + std::to_string(i), i);
    // Status 4 reports a child that fell back to memory. Its log is in another process, where the
    // parent's capture cannot see it.
    _exit(dynamic_cast<SqlitePrefs*>(prefs.get()) ? 0 : 4);
  }
  engine::Log::Capture capture;
  auto prefs = Open();
  for (int i = 0; i < kWrites; ++i) prefs->Set("parent_" + std::to_string(i), i);
  int status = 0;
  // The child must have finished before the rows are counted.
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  // 150 keys from each process make 300.
  EXPECT_EQ(prefs->All().size(), 2u * kWrites);
  EXPECT_EQ(prefs->Get("child_149"), PrefValue(149));
  EXPECT_EQ(capture.Count("prefs:"), 0);
  EXPECT_TRUE(Aside().empty());
}

// Another process holding the write lock for a moment makes a setter wait,
// not fail, and the database is not taken for damaged.
TEST_F(SqlitePrefsTest, ASetterWaitsForAnotherProcesssLock) {
  // Creates the table that the child inserts into with plain SQL.
  Open();
  int locked[2];
  ASSERT_EQ(pipe(locked), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(locked[0]);
    sqlite3* db = nullptr;
    sqlite3_open(File().c_str(), &db);
    // BEGIN IMMEDIATE takes the write lock at the start, so the lock is held when the child
    // reports, and the open transaction keeps it until the COMMIT.
    sqlite3_exec(db, "BEGIN IMMEDIATE; INSERT INTO prefs VALUES ('holder', 'int', 1);", nullptr, nullptr, nullptr);
    const char byte = 1;
    if (write(locked[1], &byte, 1) != 1) _exit(3);
    // Long enough for the parent to run into the lock, yet short enough for its wait to outlast.
    usleep(400 * 1000);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    _exit(0);
  }
  close(locked[1]);
  char byte = 0;
  ASSERT_EQ(read(locked[0], &byte, 1), 1);
  close(locked[0]);

  engine::Log::Capture capture;
  // Opening happens while the child may still hold the lock, so it must cope with the wait as well
  // as the setter.
  auto prefs = Open();
  prefs->Set("self_money", 5);
  waitpid(child, nullptr, 0);
  EXPECT_EQ(prefs->Get("self_money"), PrefValue(5));
  // The child's row is there too, so the wait ended by its commit and not by breaking its lock.
  EXPECT_EQ(prefs->Get("holder"), PrefValue(1));
  EXPECT_EQ(capture.Count("prefs:"), 0);
  EXPECT_TRUE(Aside().empty());
}

struct ReadAfter {
  const char* name;
  std::function<void(PrefsBackend&)> change;
};

// Reads are served from what the backend has read and written; whatever
// happens to a batch, they agree with the file, key by key, even for keys
// read before the change (known values and known absences).
TEST_F(SqlitePrefsTest, ReadsKeptInMemoryAgreeWithTheFile) {
  const std::vector<std::string> keys = {"game_level", "self_money", "show_daily"};
  const std::vector<ReadAfter> cases = {
      {"a set and a delete", [](PrefsBackend& p) { p.Set("game_level", 8); p.Delete("self_money"); }},
      {"a key known absent is set", [](PrefsBackend& p) { p.Set("show_daily", 1); }},
      {"a committed batch", [](PrefsBackend& p) {
         p.BeginBatch();
         p.Set("game_level", 9);
         p.Set("show_daily", std::string("yes"));
         p.Delete("self_money");
         EXPECT_TRUE(p.CommitBatch());
       }},
      {"a rolled-back batch", [](PrefsBackend& p) {
         p.BeginBatch();
         p.Set("game_level", 9);
         p.Delete("self_money");
         p.Set("show_daily", 1);
         EXPECT_EQ(p.Get("game_level"), PrefValue(9));  // the batch reads its own change
         EXPECT_FALSE(p.Get("self_money").has_value());
         p.RollbackBatch();
       }},
      {"a batch that clears everything and sets one", [](PrefsBackend& p) {
         p.BeginBatch();
         p.DeleteAll();
         EXPECT_FALSE(p.Get("game_level").has_value());
         p.Set("self_money", 1);
         EXPECT_TRUE(p.CommitBatch());
       }},
      {"a batch that clears everything, rolled back", [](PrefsBackend& p) {
         p.BeginBatch();
         p.DeleteAll();
         p.RollbackBatch();
       }},
      {"everything cleared, then one set", [](PrefsBackend& p) { p.DeleteAll(); p.Set("game_level", 1); }},
      {"a batch after a rolled-back one", [](PrefsBackend& p) {
         p.BeginBatch();
         p.Set("game_level", 20);
         p.RollbackBatch();
         p.BeginBatch();
         p.Set("self_money", 21);
         EXPECT_TRUE(p.CommitBatch());
       }},
  };
  for (const ReadAfter& c : cases) {
    TearDown();
    SetUp();
    StoreProgress();
    auto prefs = Open();
    for (const std::string& key : keys) prefs->Get(key);  // now known in memory
    c.change(*prefs);
    auto file = Open();  // a second connection reads only the file
    for (const std::string& key : keys) EXPECT_EQ(prefs->Get(key), file->Get(key)) << c.name << ": " << key;
    EXPECT_EQ(prefs->All(), file->All()) << c.name;
    EXPECT_EQ(prefs->Health(), PrefsHealth::Saving) << c.name;
  }
}

// A way to spoil the database: make receives the path where the file belongs, in a directory that
// is still empty.
struct Damage {
  const char* name;
  std::function<void(const fs::path& file)> make;
};

const std::vector<Damage> kDamages = {
    {"garbage over the file",
     [](const fs::path& file) { WriteFile(file, std::string(5000, '\x5a') + "not a database"); }},
    {"a page overwritten",
     [](const fs::path& file) {
       { SqlitePrefs::OpenOrRecover(file.parent_path())->Set("game_level", 3); }
       std::fstream io(file, std::ios::binary | std::ios::in | std::ios::out);
       io.seekp(4096);
       io << std::string(4096, '\x7f');
     }},
    {"another program's database",
     [](const fs::path& file) {
       sqlite3* db = nullptr;
       sqlite3_open(file.c_str(), &db);
       sqlite3_exec(db, "CREATE TABLE scores (name TEXT, points INTEGER)", nullptr, nullptr, nullptr);
       sqlite3_close(db);
     }},
    {"our table with other columns",
     [](const fs::path& file) {
       sqlite3* db = nullptr;
       sqlite3_open(file.c_str(), &db);
       sqlite3_exec(db, "CREATE TABLE prefs (k TEXT); PRAGMA application_id = 1413632599; PRAGMA user_version = 1;",
                    nullptr, nullptr, nullptr);
       sqlite3_close(db);
     }},
    {"a directory in its place", [](const fs::path& file) { fs::create_directory(file); }},
    // Damage, not the permission, decides: the folder can take the new file.
    {"garbage in a read-only file",
     [](const fs::path& file) {
       WriteFile(file, std::string(5000, '\x33'));
       fs::permissions(file, fs::perms::owner_read);
     }},
};

class DamagedSaveTest : public SqlitePrefsTest, public testing::WithParamInterface<Damage> {};

// Whatever is wrong with the file, the game gets working preferences, the
// old file is kept aside for a person to find, and one warning names both.
TEST_P(DamagedSaveTest, IsMovedAsideAndAFreshOneStarts) {
  const Damage& damage = GetParam();
  const PlainUser plain;
  damage.make(File());
  const bool wasFile = fs::is_regular_file(File());
  const std::string before = wasFile ? ReadFile(File()) : "";

  engine::Log::Capture capture;
  auto prefs = Open();

  ASSERT_NE(dynamic_cast<SqlitePrefs*>(prefs.get()), nullptr) << damage.name;
  prefs->Set("game_level", 1);
  EXPECT_EQ(prefs->Get("game_level"), PrefValue(1)) << damage.name;
  const auto aside = Aside();
  ASSERT_EQ(aside.size(), 1u) << damage.name;
  EXPECT_EQ(aside[0].filename().string().size(), std::string("prefs.sqlite3.damaged-YYYYMMDD-HHMMSS").size())
      << aside[0];
  if (wasFile) {
    EXPECT_TRUE(ReadFile(aside[0]) == before) << damage.name << ": the file kept aside was changed";
  }
  ASSERT_EQ(capture.Lines().size(), 1u) << damage.name;
  const engine::Log::Line& warning = capture.Lines()[0];
  EXPECT_EQ(warning.level, engine::Log::Level::Warn) << damage.name;
  EXPECT_NE(warning.text.find(File().string()), std::string::npos) << warning.text;
  EXPECT_NE(warning.text.find(aside[0].string()), std::string::npos) << warning.text;
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedSaveTest, testing::ValuesIn(kDamages), tapbrawl_test::NamedCase());

struct Unwritable {
  const char* name;
  std::function<void(const fs::path& dir, const fs::path& file)> make;
};

const std::vector<Unwritable> kUnwritables = {
    {"a read-only file", [](const fs::path&, const fs::path& file) { fs::permissions(file, fs::perms::owner_read); }},
    {"a read-only folder",
     [](const fs::path& dir, const fs::path&) { fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec); }},
    {"a read-only file in a read-only folder",
     [](const fs::path& dir, const fs::path& file) {
       fs::permissions(file, fs::perms::owner_read);
       fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
     }},
};

class UnwritableSaveTest : public SqlitePrefsTest, public testing::WithParamInterface<Unwritable> {};

// A healthy save that this process may not write is not damaged: it stays
// where it is, byte for byte, the game plays from it, the changes of the run
// are kept in memory, and one warning says progress will not be saved.
TEST_P(UnwritableSaveTest, IsReadInPlace) {
  const Unwritable& c = GetParam();
  StoreProgress();
  const std::string before = ReadFile(File());
  c.make(dir_, File());
  {
    const PlainUser plain;
    engine::Log::Capture capture;
    auto prefs = Open();

    ASSERT_NE(dynamic_cast<SqlitePrefs*>(prefs.get()), nullptr) << c.name;
    EXPECT_EQ(prefs->Health(), PrefsHealth::ReadOnly) << c.name;
    EXPECT_NE(prefs->WhyNotSaved().find(File().string()), std::string::npos) << prefs->WhyNotSaved();
    EXPECT_EQ(prefs->Get("game_level"), PrefValue(7)) << c.name;
    prefs->Set("game_level", 8);
    prefs->Set("self_exp", 2);
    prefs->Delete("self_money");
    EXPECT_EQ(prefs->Get("game_level"), PrefValue(8)) << c.name;
    EXPECT_FALSE(prefs->Get("self_money").has_value()) << c.name;
    const std::vector<std::pair<std::string, PrefValue>> run = {{"game_level", 8}, {"self_exp", 2}};
    EXPECT_EQ(prefs->All(), run) << c.name;

    ASSERT_EQ(capture.Lines().size(), 1u) << c.name;
    const std::string& warning = capture.Lines()[0].text;
    EXPECT_EQ(capture.Lines()[0].level, engine::Log::Level::Warn);
    EXPECT_NE(warning.find(File().string()), std::string::npos) << warning;
    EXPECT_NE(warning.find("progress will not be saved"), std::string::npos) << warning;
    EXPECT_EQ(warning.find("damaged"), std::string::npos) << warning;
  }
  EXPECT_TRUE(Aside().empty()) << c.name;
  EXPECT_TRUE(ReadFile(File()) == before) << c.name << ": the save was changed";
  MakeWritable();  // the next run finds the progress as it was
  auto later = Open();
  EXPECT_EQ(later->Get("game_level"), PrefValue(7)) << c.name;
  EXPECT_EQ(later->Get("self_money"), PrefValue(300)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Kinds, UnwritableSaveTest, testing::ValuesIn(kUnwritables), tapbrawl_test::NamedCase());

struct NoSave {
  const char* name;
  std::function<void(const fs::path& dir)> make;
  const char* says;  // the warning names the file and says this
};

const std::vector<NoSave> kNoSaves = {
    {"a read-only folder without a database",
     [](const fs::path& dir) { fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec); },
     "cannot create it"},
    {"a save it may not read",
     [](const fs::path& dir) {
       StoreProgressIn(dir);
       fs::permissions(dir / SqlitePrefs::kFileName, fs::perms::none);
     },
     "nor read"},
    {"a read-only empty file",
     [](const fs::path& dir) {
       WriteFile(dir / SqlitePrefs::kFileName, "");
       fs::permissions(dir / SqlitePrefs::kFileName, fs::perms::owner_read);
     },
     "holds no preferences"},
};

class NoUsableSaveTest : public SqlitePrefsTest, public testing::WithParamInterface<NoSave> {};

// No database can be had, and none is damaged: the game runs on memory
// preferences with one warning, nothing is moved or created, and no warning
// claims damage or a move.
TEST_P(NoUsableSaveTest, MovesNothingAndClaimsNoDamage) {
  const NoSave& c = GetParam();
  c.make(dir_);
  const std::set<std::string> names = Names();
  const PlainUser plain;
  engine::Log::Capture capture;
  auto prefs = Open();

  ASSERT_NE(dynamic_cast<MemoryPrefs*>(prefs.get()), nullptr) << c.name;
  EXPECT_EQ(prefs->Health(), PrefsHealth::MemoryOnly) << c.name;
  prefs->Set("game_level", 2);
  EXPECT_EQ(prefs->Get("game_level"), PrefValue(2)) << c.name;
  EXPECT_EQ(Names(), names) << c.name << ": nothing is created or moved";
  ASSERT_EQ(capture.Lines().size(), 1u) << c.name;
  const std::string& warning = capture.Lines()[0].text;
  EXPECT_NE(warning.find(File().string()), std::string::npos) << warning;
  EXPECT_NE(warning.find(c.says), std::string::npos) << warning;
  EXPECT_NE(warning.find("progress will not be saved"), std::string::npos) << warning;
  for (const char* claim : {"damaged", "moved"}) EXPECT_EQ(warning.find(claim), std::string::npos) << warning;
  EXPECT_EQ(prefs->WhyNotSaved().find("prefs:"), std::string::npos) << prefs->WhyNotSaved();
}

INSTANTIATE_TEST_SUITE_P(Kinds, NoUsableSaveTest, testing::ValuesIn(kNoSaves), tapbrawl_test::NamedCase());

// For tests in which the wait is meant to run out: 100 ms keeps them quick.
constexpr SqlitePrefs::Options kShortWait{std::chrono::milliseconds(100), 0};

// Another process that keeps the database locked even for reading is no
// damage either: the file is left alone and the run plays from memory.
TEST_F(SqlitePrefsTest, ASaveLockedPastTheBusyTimeOutIsLeftInPlace) {
  StoreProgress();
  // In write-ahead mode an exclusive transaction alone would still let readers in. The exclusive
  // locking mode shuts them out too, once the SELECT has made the connection use the file.
  LockHolder holder(File(), "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; SELECT count(*) FROM prefs;");
  ASSERT_TRUE(holder.Holding());
  engine::Log::Capture capture;
  auto prefs = Open(kShortWait);
  ASSERT_NE(dynamic_cast<MemoryPrefs*>(prefs.get()), nullptr);
  ASSERT_EQ(capture.Lines().size(), 1u);
  EXPECT_NE(capture.Lines()[0].text.find("stayed locked by another process for more than 100 ms"), std::string::npos)
      << capture.Lines()[0].text;
  EXPECT_EQ(capture.Lines()[0].text.find("damaged"), std::string::npos);
  // The lock has to go before the last line can open the same file and find the 300 untouched.
  holder.Release();
  EXPECT_TRUE(Aside().empty());
  EXPECT_EQ(Open()->Get("self_money"), PrefValue(300));
}

// A way for a write to fail after a good start. The options create the limit, and the expected
// word also tells the test whether it needs a lock holder.
struct FailingWrite {
  const char* name;
  SqlitePrefs::Options options;
  const char* says;  // the reason the warning gives
};

const std::vector<FailingWrite> kFailingWrites = {
    // The database may not grow past its first pages: a long history does not fit.
    {"the disk is full", {std::chrono::milliseconds(SqlitePrefs::kBusyTimeoutMs), 3}, "full"},
    {"another process holds the lock", kShortWait, "locked"},
};

class FailingWriteTest : public SqlitePrefsTest, public testing::WithParamInterface<FailingWrite> {};

// A write that fails once the database is open (the disk full, another
// process holding the lock past the time-out) is not dropped: one warning,
// the value kept in memory for the run, the health says so, and from then
// on nothing more is written, so the file keeps its last whole state.
TEST_P(FailingWriteTest, IsKeptInMemoryWithOneWarning) {
  const FailingWrite& c = GetParam();
  const std::string history(20000, 'h');
  StoreProgress();
  auto prefs = Open(c.options);
  ASSERT_EQ(prefs->Health(), PrefsHealth::Saving) << c.name;
  prefs->Set("self_money", 310);  // still fits and lands
  std::optional<LockHolder> holder;
  if (std::string(c.says) == "locked") {
    holder.emplace(File(), "BEGIN IMMEDIATE; INSERT INTO prefs VALUES ('holder', 'int', 1);");
    ASSERT_TRUE(holder->Holding());
  }
  engine::Log::Capture capture;

  prefs->Set("game_history", history);

  EXPECT_EQ(prefs->Health(), PrefsHealth::WriteFailed) << c.name;
  EXPECT_EQ(prefs->Get("game_history"), PrefValue(history)) << c.name;
  ASSERT_EQ(capture.Lines().size(), 1u) << c.name;
  const std::string& warning = capture.Lines()[0].text;
  EXPECT_EQ(capture.Lines()[0].level, engine::Log::Level::Warn);
  for (const std::string& part : {std::string("\"game_history\""), File().string(), std::string(c.says),
                                  std::string("progress will not be saved")}) {
    EXPECT_NE(warning.find(part), std::string::npos) << c.name << ": " << warning << " lacks " << part;
  }
  EXPECT_NE(prefs->WhyNotSaved().find(c.says), std::string::npos) << prefs->WhyNotSaved();

  // The rest of the run reads its own changes, with no more warnings.
  prefs->Set("self_money", 320);
  prefs->Delete("game_level");
  EXPECT_EQ(prefs->Get("self_money"), PrefValue(320)) << c.name;
  EXPECT_FALSE(prefs->Get("game_level").has_value()) << c.name;
  const std::vector<std::pair<std::string, PrefValue>> run = {{"game_history", history}, {"self_money", 320}};
  EXPECT_EQ(prefs->All(), run) << c.name;
  prefs->DeleteAll();
  EXPECT_TRUE(prefs->All().empty()) << c.name;
  EXPECT_EQ(capture.Lines().size(), 1u) << c.name;

  if (holder) holder->Release();
  prefs.reset();
  auto next = Open();
  EXPECT_EQ(next->Get("self_money"), PrefValue(310)) << c.name << ": the last change that landed";
  EXPECT_EQ(next->Get("game_level"), PrefValue(7)) << c.name;
  EXPECT_FALSE(next->Get("game_history").has_value()) << c.name;
  EXPECT_TRUE(Aside().empty()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Causes, FailingWriteTest, testing::ValuesIn(kFailingWrites), tapbrawl_test::NamedCase());

TEST_F(SqlitePrefsTest, WithNoPlaceForADatabaseThePreferencesLiveInMemory) {
  // A regular file in the middle of the path makes creating the data directory impossible whatever
  // the permissions are.
  const fs::path notADirectory = dir_ / "file";
  WriteFile(notADirectory, "x");
  engine::Log::Capture capture;
  auto prefs = SqlitePrefs::OpenOrRecover(notADirectory / "data");
  ASSERT_NE(dynamic_cast<MemoryPrefs*>(prefs.get()), nullptr);
  prefs->Set("k", 2);
  EXPECT_EQ(prefs->Get("k"), PrefValue(2));
  ASSERT_EQ(capture.Lines().size(), 1u);
  EXPECT_NE(capture.Lines()[0].text.find("in memory"), std::string::npos);
}

TEST_F(SqlitePrefsTest, CreatesTheDataDirectory) {
  // Neither "a" nor "b" exists, so both levels have to be created before the database can be.
  auto prefs = SqlitePrefs::OpenOrRecover(dir_ / "a" / "b");
  ASSERT_NE(dynamic_cast<SqlitePrefs*>(prefs.get()), nullptr);
  EXPECT_TRUE(fs::is_regular_file(dir_ / "a" / "b" / SqlitePrefs::kFileName));
}

}  // namespace

// A full disk is no damage: SQLite cannot make the WAL index beside a save
// on it, and that error once sent a healthy save aside. It stays where it
// is, byte for byte, the run plays from it with one warning, and the next
// launch with room again saves as before.
TEST(SqlitePrefsFullDiskTest, ASaveOnAFullDiskIsReadInPlaceAndSavedAgainOnceThereIsRoom) {
  const tapbrawl_test::SmallDisk disk(64);
  if (!disk.Mounted()) GTEST_SKIP() << "no full disk to try: " << disk.Why();
  const fs::path dir = disk.Root() / "data";
  const fs::path file = dir / SqlitePrefs::kFileName;
  {
    auto prefs = SqlitePrefs::OpenOrRecover(dir);
    prefs->Set("game_level", 7);
    prefs->Set("self_money", 300);
  }
  std::ifstream in(file, std::ios::binary);
  const std::string before(std::istreambuf_iterator<char>(in), {});
  ASSERT_TRUE(disk.Fill());
  {
    engine::Log::Capture capture;
    auto prefs = SqlitePrefs::OpenOrRecover(dir);

    ASSERT_NE(dynamic_cast<SqlitePrefs*>(prefs.get()), nullptr);
    EXPECT_EQ(prefs->Health(), PrefsHealth::ReadOnly);
    EXPECT_EQ(prefs->Get("game_level"), PrefValue(7));
    prefs->Set("self_money", 340);
    EXPECT_EQ(prefs->Get("self_money"), PrefValue(340));
    ASSERT_EQ(capture.Lines().size(), 1u);
    const std::string& warning = capture.Lines()[0].text;
    for (const std::string& part : {file.string(), std::string("No space left on device"),
                                    std::string("progress will not be saved")}) {
      EXPECT_NE(warning.find(part), std::string::npos) << warning << " lacks " << part;
    }
    EXPECT_EQ(warning.find("damaged"), std::string::npos) << warning;
  }
  for (const auto& entry : fs::directory_iterator(dir)) {
    EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
  }
  std::ifstream after(file, std::ios::binary);
  EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(after), {}) == before) << "the save was changed";

  disk.Free();
  auto later = SqlitePrefs::OpenOrRecover(dir);
  EXPECT_EQ(later->Health(), PrefsHealth::Saving);
  EXPECT_EQ(later->Get("game_level"), PrefValue(7));
  EXPECT_EQ(later->Get("self_money"), PrefValue(300));
  later->Set("self_money", 340);
  later.reset();
  EXPECT_EQ(SqlitePrefs::OpenOrRecover(dir)->Get("self_money"), PrefValue(340));
}
