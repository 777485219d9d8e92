#pragma once

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

namespace tapbrawl_test {

// A child that holds the database past the parent's busy time-out, until
// the parent lets it go.
class LockHolder {
 public:
  // `sql` takes the lock; the child commits and ends when released.
  LockHolder(const std::filesystem::path& file, const char* sql) {
    int locked[2];
    if (pipe(locked) != 0 || pipe(release_) != 0) return;
    child_ = fork();
    if (child_ == 0) {
      close(locked[0]);
      close(release_[1]);
      sqlite3* db = nullptr;
      sqlite3_open(file.c_str(), &db);
      const int code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
      const char byte = code == SQLITE_OK ? 1 : 0;
      if (write(locked[1], &byte, 1) != 1) _exit(3);
      char go = 0;
      if (read(release_[0], &go, 1) < 0) _exit(3);
      sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
      sqlite3_close(db);
      _exit(0);
    }
    close(locked[1]);
    close(release_[0]);
    char byte = 0;
    holding_ = read(locked[0], &byte, 1) == 1 && byte == 1;
    close(locked[0]);
  }
  ~LockHolder() { Release(); }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;
  bool Holding() const { return holding_; }
  void Release() {
    if (child_ <= 0) return;
    const char go = 1;
    if (write(release_[1], &go, 1) != 1) kill(child_, SIGKILL);
    close(release_[1]);
    waitpid(child_, nullptr, 0);
    child_ = -1;
  }

 private:
  pid_t child_ = -1;
  int release_[2] = {-1, -1};
  bool holding_ = false;
};

}  // namespace tapbrawl_test
