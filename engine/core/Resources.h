#pragma once

#include <filesystem>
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
};

}  // namespace engine
