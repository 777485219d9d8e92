#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/io/SqlitePrefs.h"

namespace {

namespace fs = std::filesystem;
using engine::MemoryPrefs;
using engine::PrefsBackend;
using engine::PrefValue;
using engine::SqlitePrefs;

class SqlitePrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tapbrawl-prefs-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
  }
  void TearDown() override {
    std::error_code error;
    fs::remove_all(dir_, error);
  }

  std::unique_ptr<PrefsBackend> Open() const { return SqlitePrefs::OpenOrRecover(dir_); }
  fs::path File() const { return dir_ / SqlitePrefs::kFileName; }
  std::vector<fs::path> Aside() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      if (entry.path().filename().string().rfind("prefs.sqlite3.damaged-", 0) == 0) found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
  }
  void WriteFile(const fs::path& path, const std::string& bytes) const {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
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
    ASSERT_NE(dynamic_cast<SqlitePrefs*>(prefs.get()), nullptr);
    prefs->Set("game_level", 12);
    prefs->Set("clip_music", 0.25f);
    prefs->Set("game_history", std::string("[{\"lv\":\"1\"}]"));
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

TEST_F(SqlitePrefsTest, DeletesAndListsInKeyOrder) {
  auto prefs = Open();
  prefs->Set("b", 2);
  prefs->Set("a", 1);
  prefs->Set("c", std::string("three"));
  prefs->Delete("b");
  prefs->Delete("never stored");
  const std::vector<std::pair<std::string, PrefValue>> expected = {{"a", 1}, {"c", std::string("three")}};
  EXPECT_EQ(prefs->All(), expected);
  prefs->DeleteAll();
  EXPECT_TRUE(prefs->All().empty());
}

TEST_F(SqlitePrefsTest, KeysAndValuesAreDataNotSql) {
  auto prefs = Open();
  const std::vector<std::string> keys = {"a'b", "x\"); DROP TABLE prefs; --", "ключ 键", std::string("nul\0byte", 8),
                                         ""};
  for (const std::string& key : keys) prefs->Set(key, std::string("v'") + key);
  for (const std::string& key : keys) EXPECT_EQ(prefs->Get(key), PrefValue(std::string("v'") + key)) << key;
  EXPECT_EQ(prefs->All().size(), keys.size());
}

// The child stores a value, tells the parent, and is killed at once: the
// value must already be in the file.
TEST_F(SqlitePrefsTest, AValueSetJustBeforeSigkillSurvives) {
  for (int round = 0; round < 3; ++round) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ready[0]);
      auto prefs = SqlitePrefs::OpenOrRecover(dir_);
      prefs->Set("self_money", 1000 + round);
      prefs->Set("game_history", std::string(4096, static_cast<char>('a' + round)));
      const char byte = 1;
      if (write(ready[1], &byte, 1) != 1) _exit(3);
      pause();
      _exit(0);
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(ready[0]);
    ASSERT_TRUE(WIFSIGNALED(status));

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
  Open();  // both start from an existing database
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto prefs = SqlitePrefs::OpenOrRecover(dir_);
    for (int i = 0; i < kWrites; ++i) prefs->Set("child_" + std::to_string(i), i);
    _exit(dynamic_cast<SqlitePrefs*>(prefs.get()) ? 0 : 4);
  }
  engine::Log::Capture capture;
  auto prefs = Open();
  for (int i = 0; i < kWrites; ++i) prefs->Set("parent_" + std::to_string(i), i);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  EXPECT_EQ(prefs->All().size(), 2u * kWrites);
  EXPECT_EQ(prefs->Get("child_149"), PrefValue(149));
  EXPECT_EQ(capture.Count("prefs:"), 0);
  EXPECT_TRUE(Aside().empty());
}

// Another process holding the write lock for a moment makes a setter wait,
// not fail, and the database is not taken for damaged.
TEST_F(SqlitePrefsTest, ASetterWaitsForAnotherProcesssLock) {
  Open();
  int locked[2];
  ASSERT_EQ(pipe(locked), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(locked[0]);
    sqlite3* db = nullptr;
    sqlite3_open(File().c_str(), &db);
    sqlite3_exec(db, "BEGIN IMMEDIATE; INSERT INTO prefs VALUES ('holder', 'int', 1);", nullptr, nullptr, nullptr);
    const char byte = 1;
    if (write(locked[1], &byte, 1) != 1) _exit(3);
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
  auto prefs = Open();
  prefs->Set("self_money", 5);
  waitpid(child, nullptr, 0);
  EXPECT_EQ(prefs->Get("self_money"), PrefValue(5));
  EXPECT_EQ(prefs->Get("holder"), PrefValue(1));
  EXPECT_EQ(capture.Count("prefs:"), 0);
  EXPECT_TRUE(Aside().empty());
}

struct Damage {
  const char* name;
  std::function<void(const fs::path& file)> make;
};

// Whatever is wrong with the file, the game gets working preferences, the
// old file is kept aside for a person to find, and one warning names both.
TEST_F(SqlitePrefsTest, ADamagedDatabaseIsMovedAsideAndAFreshOneStarts) {
  const std::vector<Damage> damages = {
      {"garbage over the file",
       [this](const fs::path& file) { WriteFile(file, std::string(5000, '\x5a') + "not a database"); }},
      {"a page overwritten",
       [this](const fs::path& file) {
         { SqlitePrefs::OpenOrRecover(dir_)->Set("game_level", 3); }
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
  };
  for (const Damage& damage : damages) {
    TearDown();
    SetUp();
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
}

TEST_F(SqlitePrefsTest, WithNoPlaceForADatabaseThePreferencesLiveInMemory) {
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
  auto prefs = SqlitePrefs::OpenOrRecover(dir_ / "a" / "b");
  ASSERT_NE(dynamic_cast<SqlitePrefs*>(prefs.get()), nullptr);
  EXPECT_TRUE(fs::is_regular_file(dir_ / "a" / "b" / SqlitePrefs::kFileName));
}

}  // namespace
