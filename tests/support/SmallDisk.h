#pragma once

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace tapbrawl_test {

// A tiny filesystem of its own (a tmpfs of `kilobytes`), so that a test can
// fill it to the last byte and see what a full disk does. Mounting needs
// root (or CAP_SYS_ADMIN); where it cannot be had Mounted() is false and
// Why() says so in one line, for the test's skip message.
class SmallDisk {
 public:
  explicit SmallDisk(int kilobytes) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tapbrawl-disk-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      why_ = std::string("cannot make a mount point: ") + std::strerror(errno);
      return;
    }
    root_ = pattern;
    const std::string size = "size=" + std::to_string(kilobytes) + "k";
    if (mount("tapbrawl-test", root_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, size.c_str()) != 0) {
      why_ = "cannot mount a small tmpfs (" + std::string(std::strerror(errno)) + "): it needs root";
      return;
    }
    mounted_ = true;
  }
  ~SmallDisk() {
    if (mounted_) umount2(root_.c_str(), MNT_DETACH);
    std::error_code ignored;
    if (!root_.empty()) std::filesystem::remove(root_, ignored);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool Mounted() const { return mounted_; }
  const std::string& Why() const { return why_; }
  const std::filesystem::path& Root() const { return root_; }

  // Fills every byte left with one file; true once a write met ENOSPC.
  bool Fill() const {
    std::FILE* filler = std::fopen(Filler().c_str(), "wb");
    if (!filler) return false;
    const std::string block(1024, 'f');
    int error = 0;
    while (error == 0) {
      if (std::fwrite(block.data(), 1, block.size(), filler) < block.size() || std::fflush(filler) != 0) error = errno;
    }
    std::fclose(filler);
    return error == ENOSPC;
  }
  // Gives the space back.
  void Free() const {
    std::error_code ignored;
    std::filesystem::remove(Filler(), ignored);
  }

 private:
  std::filesystem::path Filler() const { return root_ / "filler"; }

  std::filesystem::path root_;
  std::string why_;
  bool mounted_ = false;
};

}  // namespace tapbrawl_test
