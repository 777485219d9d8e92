#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/io/Prefs.h"
#include "engine/io/SqlitePrefs.h"
#include "tests/support/KillChild.h"

// Prefs::Batch: changes that belong together commit together, over both
// backends, and a game killed half-way through a batch keeps none of it.
namespace {

namespace fs = std::filesystem;
using engine::Prefs;
using engine::PrefValue;
using engine::SqlitePrefs;

struct BackendKind {
  const char* name;
  bool sqlite;
};

// Lets GoogleTest print the kind's name for the parameter.
void PrintTo(const BackendKind& kind, std::ostream* out) { *out << kind.name; }

class PrefsBatchTest : public ::testing::TestWithParam<BackendKind> {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X's in the buffer it is given, so it needs a writable string of its
    // own.
    std::string pattern = (fs::temp_directory_path() / "tapbrawl-batch-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
    Install();
  }
  void TearDown() override {
    // The backend is detached first, so the preferences no longer use the directory when it is
    // removed.
    Prefs::SetBackend(nullptr);
    std::error_code error;
    // The overload with an error code does not throw when the removal fails.
    fs::remove_all(dir_, error);
  }

  // A fresh backend of the kind under test; for SQLite the same file again,
  // so what it reads is what reached the disk.
  void Install() {
    // A memory backend has nothing to reopen and a second one would start empty. Later calls
    // therefore keep the first, and the checks after them read the same object.
    if (GetParam().sqlite) {
      Prefs::SetBackend(SqlitePrefs::OpenOrRecover(dir_));
    } else if (!memoryInstalled_) {
      Prefs::SetBackend(std::make_unique<engine::MemoryPrefs>());
      memoryInstalled_ = true;
    }
  }

  fs::path dir_;
  engine::Log::Capture log;

 private:
  bool memoryInstalled_ = false;
};

INSTANTIATE_TEST_SUITE_P(Backends, PrefsBatchTest,
                         ::testing::Values(BackendKind{"memory", false}, BackendKind{"sqlite", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(PrefsBatchTest, CommitsEveryChangeTogetherAndReadsItsOwnChangesOnTheWay) {
  // Written outside a batch, so these values are already stored when the batch changes them.
  Prefs::SetInt("game_level", 9);
  Prefs::SetString("game_history", "old");
  Prefs::SetInt("owed", 5);
  {
    Prefs::Batch batch;
    EXPECT_TRUE(Prefs::InBatch());
    Prefs::SetInt("game_level", 10);
    Prefs::SetString("game_history", "new");
    Prefs::DeleteKey("owed");
    EXPECT_EQ(Prefs::GetInt("game_level"), 10) << "a read inside sees the batch";
    EXPECT_FALSE(Prefs::HasKey("owed"));
  }
  EXPECT_FALSE(Prefs::InBatch());
  // The batch has ended, so for SQLite the reads below come from a newly opened file and prove the
  // commit, not just what the old backend held in memory.
  Install();
  EXPECT_EQ(Prefs::GetInt("game_level"), 10);
  EXPECT_EQ(Prefs::GetString("game_history"), "new");
  EXPECT_FALSE(Prefs::HasKey("owed"));
}

struct Failure {
  const char* name;
  std::function<void()> leave;  // writes, then leaves the outermost batch by an exception
};

TEST_P(PrefsBatchTest, ABatchLeftByAnExceptionKeepsNoneOfItsChanges) {
  const std::vector<Failure> failures = {
      {"thrown out of the batch",
       [] {
         Prefs::Batch batch;
         Prefs::SetInt("game_level", 10);
         Prefs::DeleteKey("self_money");
         throw std::runtime_error("stop");
       }},
      {"thrown out of an inner batch and caught inside the outer one",
       [] {
         // The outer batch ends normally here, but the exception that left the inner one dooms the
         // whole. Even "game_history", written after the catch, is dropped with the rest.
         Prefs::Batch outer;
         Prefs::SetInt("game_level", 10);
         try {
           Prefs::Batch inner;
           Prefs::SetInt("curr_boss_idx", 2);
           throw std::runtime_error("stop");
         } catch (const std::runtime_error&) {
         }
         Prefs::SetString("game_history", "new");
       }},
  };
  for (const Failure& failure : failures) {
    SCOPED_TRACE(failure.name);
    // Sets the starting values again for each case, since the round before ends with "game_level"
    // at 11.
    Prefs::SetInt("game_level", 9);
    Prefs::SetInt("curr_boss_idx", 1);
    Prefs::SetInt("self_money", 40);
    Prefs::SetString("game_history", "old");
    // Only the first case lets its exception out. The second catches it inside the outer batch, so
    // leave() returns normally there.
    try {
      failure.leave();
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(Prefs::InBatch());
    Install();
    EXPECT_EQ(Prefs::GetInt("game_level"), 9);
    EXPECT_EQ(Prefs::GetInt("curr_boss_idx"), 1);
    EXPECT_EQ(Prefs::GetInt("self_money"), 40);
    EXPECT_EQ(Prefs::GetString("game_history"), "old");
    EXPECT_TRUE(log.Contains("none of its changes is kept"));
    // The next write is on its own again, and durable.
    Prefs::SetInt("game_level", 11);
    Install();
    EXPECT_EQ(Prefs::GetInt("game_level"), 11);
  }
}

TEST_P(PrefsBatchTest, ReplacingTheBackendInsideABatchRollsItBackAndTheBatchEndsQuietly) {
  {
    // This object outlives the backend it began on: its destructor runs at the closing brace, when
    // the new backend is already installed.
    Prefs::Batch batch;
    Prefs::SetInt("game_level", 10);
    Prefs::SetBackend(std::make_unique<engine::MemoryPrefs>());
    EXPECT_TRUE(log.Contains("the backend was replaced inside a batch"));
    // The batch is over at once, although its object still exists, so the next write goes to the
    // new backend on its own.
    EXPECT_FALSE(Prefs::InBatch());
    Prefs::SetInt("fresh", 1);
  }
  EXPECT_EQ(Prefs::GetInt("fresh"), 1) << "the new backend is untouched by the old batch's end";
}

class SqliteBatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tapbrawl-batch-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
  }
  void TearDown() override {
    Prefs::SetBackend(nullptr);
    std::error_code error;
    fs::remove_all(dir_, error);
  }

  // A child process writes inside a batch, tells the parent how far it got
  // (before or after the batch's end) and is killed there.
  void KillChildAt(bool afterCommit) {
    const int status = tapbrawl_test::KillChildWhereItSays([&](const std::function<void()>& killHere) {
      Prefs::SetBackend(SqlitePrefs::OpenOrRecover(dir_));
      {
        Prefs::Batch batch;
        Prefs::SetString("game_history", std::string(4096, 'h'));
        Prefs::SetInt("curr_boss_idx", 2);
        Prefs::SetInt("game_level", 11);
        if (!afterCommit) killHere();
      }
      if (afterCommit) killHere();
    });
    ASSERT_TRUE(status != -1 && WIFSIGNALED(status));
  }
  // From now on the file refuses to store `key`, as a full disk would.
  void Refuse(const std::string& key) const {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open((dir_ / SqlitePrefs::kFileName).c_str(), &raw), SQLITE_OK);
    const std::string sql = "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = '" + key +
                            "' BEGIN SELECT RAISE(ABORT, 'refused for the test'); END";
    EXPECT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
  }

  fs::path dir_;
  engine::Log::Capture log;
};

TEST_F(SqliteBatchTest, AGameKilledInsideABatchKeepsNoneOfItAndOneKilledAfterItKeepsAll) {
  {
    auto prefs = SqlitePrefs::OpenOrRecover(dir_);
    // These two are stored one by one before the child starts, and the scope closes the file
    // before the fork.
    prefs->Set("game_level", 10);
    prefs->Set("curr_boss_idx", 1);
  }
  KillChildAt(/*afterCommit=*/false);
  {
    auto prefs = SqlitePrefs::OpenOrRecover(dir_);
    EXPECT_EQ(prefs->Get("game_level"), PrefValue(10));
    EXPECT_EQ(prefs->Get("curr_boss_idx"), PrefValue(1));
    // This key had no value before the batch, so a part of the batch reaching the file would show
    // here.
    EXPECT_FALSE(prefs->Get("game_history").has_value());
  }
  KillChildAt(/*afterCommit=*/true);
  auto prefs = SqlitePrefs::OpenOrRecover(dir_);
  EXPECT_EQ(prefs->Get("game_level"), PrefValue(11));
  EXPECT_EQ(prefs->Get("curr_boss_idx"), PrefValue(2));
  EXPECT_EQ(prefs->Get("game_history"), PrefValue(std::string(4096, 'h')));
}

// A write that fails half-way must not let the writes around it commit.
TEST_F(SqliteBatchTest, AWriteThatFailsInsideABatchRollsTheWholeBatchBack) {
  // The temporary backend creates the table and closes the file within this statement, so the raw
  // connection below finds something to put a trigger on.
  SqlitePrefs::OpenOrRecover(dir_)->Set("game_level", 10);
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open((dir_ / SqlitePrefs::kFileName).c_str(), &raw), SQLITE_OK);
  // The trigger refuses the second of the three writes below. RAISE(ABORT) undoes only that
  // statement and leaves the transaction open, so undoing "game_level" as well is up to the batch.
  ASSERT_EQ(sqlite3_exec(raw,
                         "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'refused'"
                         " BEGIN SELECT RAISE(ABORT, 'refused for the test'); END",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(raw);

  Prefs::SetBackend(SqlitePrefs::OpenOrRecover(dir_));
  {
    Prefs::Batch batch;
    Prefs::SetInt("game_level", 11);
    Prefs::SetInt("refused", 1);
    Prefs::SetInt("curr_boss_idx", 2);
  }
  EXPECT_TRUE(log.Contains("refused for the test"));
  EXPECT_TRUE(log.Contains("none of the batch's changes is saved"));
  // For the rest of the run the batch counts in memory, as any change that cannot be saved.
  EXPECT_EQ(Prefs::Health(), engine::PrefsHealth::WriteFailed);
  EXPECT_EQ(Prefs::GetInt("game_level"), 11);
  EXPECT_EQ(Prefs::GetInt("curr_boss_idx"), 2);
  // A new backend drops what was held in memory and shows the file, where "game_level" is still
  // 10.
  Prefs::SetBackend(SqlitePrefs::OpenOrRecover(dir_));
  EXPECT_EQ(Prefs::GetInt("game_level"), 10);
  EXPECT_FALSE(Prefs::HasKey("curr_boss_idx"));
}

// After a write of a batch failed, the batch goes on in memory: what it
// changes later counts over what it had changed before the failure.
TEST_F(SqliteBatchTest, ChangesAfterAFailedWriteInABatchCountOverItsEarlierOnes) {
  SqlitePrefs::OpenOrRecover(dir_)->Set("game_level", 10);
  Refuse("refused");
  Prefs::SetBackend(SqlitePrefs::OpenOrRecover(dir_));
  {
    Prefs::Batch batch;
    Prefs::SetInt("game_level", 11);
    Prefs::SetInt("self_money", 5);
    Prefs::SetInt("refused", 1);
    Prefs::SetInt("game_level", 12);
    Prefs::DeleteKey("self_money");
  }
  EXPECT_EQ(Prefs::Health(), engine::PrefsHealth::WriteFailed);
  EXPECT_EQ(Prefs::GetInt("game_level"), 12);
  EXPECT_FALSE(Prefs::HasKey("self_money"));
  EXPECT_EQ(Prefs::GetInt("refused"), 1);
}

// Once the save is not written, a batch left by an exception is forgotten
// in memory, as it would have been in the file.
TEST_F(SqliteBatchTest, ABatchKeptInMemoryIsRolledBackThereToo) {
  SqlitePrefs::OpenOrRecover(dir_)->Set("game_level", 10);
  Refuse("refused");
  for (const bool failInside : {false, true}) {
    SCOPED_TRACE(failInside ? "the batch's own write fails" : "saving had stopped before");
    Prefs::SetBackend(SqlitePrefs::OpenOrRecover(dir_));
    if (!failInside) Prefs::SetInt("refused", 1);
    Prefs::SetInt("self_money", 40);
    try {
      Prefs::Batch batch;
      Prefs::SetInt("game_level", 11);
      if (failInside) Prefs::SetInt("refused", 1);
      Prefs::DeleteKey("self_money");
      throw std::runtime_error("stop");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(Prefs::Health(), engine::PrefsHealth::WriteFailed);
    EXPECT_EQ(Prefs::GetInt("game_level"), 10);
    EXPECT_EQ(Prefs::GetInt("self_money"), 40);
  }
}

}  // namespace
