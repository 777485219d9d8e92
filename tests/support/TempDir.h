/*
 * Ties a uniquely named folder to an object's lifetime, so each test's files stay apart.
 */
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace tapbrawl_test {

// A fresh temporary directory, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    // Kept in a modifiable string because mkdtemp overwrites the six X characters in place.
    std::string pattern = (std::filesystem::temp_directory_path() / "tapbrawl-test-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace tapbrawl_test
