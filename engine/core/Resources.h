#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace engine {

// The asset store. A resource path such as "config/LanguageConfig" names a
// file under the asset root; the extension comes from what is loaded (.json
// for text, prefabs, scenes, controllers and clips; .png for sprites; .wav for
// sounds). A missing file is an ordinary "nothing" result.
class Resources {
 public:
  static void SetRoot(std::filesystem::path root);
  static const std::filesystem::path& Root();

  // The file behind `path` with `extension` (".json", ".png", ".wav").
  static std::filesystem::path FileFor(const std::string& path, const std::string& extension);
  static bool Exists(const std::string& path, const std::string& extension);

  // The whole text of "<root>/<path>.json", or nothing when there is no file.
  static std::optional<std::string> LoadText(const std::string& path);

  // What the file system says of a file, to tell that a file already read
  // has not changed since without reading it again.
  struct Stamp {
    std::uint64_t inode = 0;
    std::uintmax_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;
    // The file had not changed for a while when the stamp was taken. A file
    // rewritten within one tick of the file system's clock keeps its times,
    // so a stamp of a file that had just changed proves nothing.
    bool settled = false;
  };
  // The stamp of a regular file, nothing for anything else.
  static std::optional<Stamp> StampOf(const std::filesystem::path& file);
  // Whether a file stamped `then` (before it was read) and `now` still holds
  // what was read: same file, size and times, and `then` was settled.
  static bool Unchanged(const Stamp& then, const Stamp& now);

  // Some files may arrive after the start (a page's later download): until
  // they have, a missing file may yet appear, so a cache must not remember
  // it as missing. `ExpectLateFiles` says some are coming, `LateFilesArrived`
  // that they are all in; `WhenLateFilesArrive` runs `then` at that moment,
  // or at once when none are coming.
  static void ExpectLateFiles();
  static bool LateFilesComing();
  static void LateFilesArrived();
  static void WhenLateFilesArrive(std::function<void()> then);
};

}  // namespace engine
