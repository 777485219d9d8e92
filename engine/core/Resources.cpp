#include "engine/core/Resources.h"

#include "engine/core/ProcessState.h"

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

namespace engine {
namespace {

std::filesystem::path& RootPath() {
  static std::filesystem::path root = "assets";
  return root;
}

[[maybe_unused]] const bool kReset = ProcessState::OnReset([] { RootPath() = "assets"; });

std::int64_t Nanoseconds(const timespec& time) {
  return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

// How long a file must have been left alone for its times to tell a later
// rewrite apart: well past any file system's clock tick.
constexpr std::int64_t kSettleNs = 2'000'000'000;

}  // namespace

std::optional<Resources::Stamp> Resources::StampOf(const std::filesystem::path& file) {
  struct stat status {};
  if (::stat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  Stamp stamp;
  stamp.inode = status.st_ino;
  stamp.size = static_cast<std::uintmax_t>(status.st_size);
  stamp.modifiedNs = Nanoseconds(status.st_mtim);
  stamp.changedNs = Nanoseconds(status.st_ctim);
  stamp.settled = Nanoseconds(now) - std::max(stamp.modifiedNs, stamp.changedNs) > kSettleNs;
  return stamp;
}

bool Resources::Unchanged(const Stamp& then, const Stamp& now) {
  return then.settled && then.inode == now.inode && then.size == now.size && then.modifiedNs == now.modifiedNs &&
         then.changedNs == now.changedNs;
}

void Resources::SetRoot(std::filesystem::path root) { RootPath() = std::move(root); }

const std::filesystem::path& Resources::Root() { return RootPath(); }

std::filesystem::path Resources::FileFor(const std::string& path, const std::string& extension) {
  return RootPath() / (path + extension);
}

bool Resources::Exists(const std::string& path, const std::string& extension) {
  // With an error code passed in, a failed lookup gives false instead of throwing.
  std::error_code error;
  return std::filesystem::is_regular_file(FileFor(path, extension), error);
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
  std::ifstream in(FileFor(path, ".json"), std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  // An empty file yields an empty string, not nullopt.
  text << in.rdbuf();
  return text.str();
}

namespace {

struct LateFiles {
  bool coming = false;
  std::vector<std::function<void()>> waiting;
};

LateFiles& Late() {
  static LateFiles late;
  return late;
}

// The waiting callbacks belong to the process's managers and objects: a reset
// that drops those drops them too, so none outlives what it points at. The
// files themselves are still coming.
[[maybe_unused]] const bool kResetWaiting = ProcessState::OnReset([] { Late().waiting.clear(); });

}  // namespace

void Resources::ExpectLateFiles() { Late().coming = true; }

bool Resources::LateFilesComing() { return Late().coming; }

void Resources::LateFilesArrived() {
  LateFiles& late = Late();
  late.coming = false;
  // A caller may wait again from its callback: it runs at once then.
  std::vector<std::function<void()>> waiting = std::move(late.waiting);
  late.waiting.clear();
  for (const auto& then : waiting) then();
}

void Resources::WhenLateFilesArrive(std::function<void()> then) {
  if (Late().coming) {
    Late().waiting.push_back(std::move(then));
  } else {
    then();
  }
}

}  // namespace engine
