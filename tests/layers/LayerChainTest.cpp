// The source folders form one chain, lowest first; a file may include its
// own folder and the ones before it, never one after. host/ and app/ come
// last: they wire the game together.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

const std::vector<std::string> kChain = {
    "engine/core",   "engine/ui",       "engine/tween", "engine/render",  "engine/anim",
    "engine/audio",  "engine/io",       "engine/platform", "game/shell",  "game/data",
    "game/battle",   "game/sdk",        "game/ui/panels", "game/ui/main", "game/boot",
    "host",          "app",
};

// The place in the chain of a file's folder (the longest folder that holds
// it); nothing for files outside the chain (tests, benchmarks, tools).
std::optional<std::size_t> LayerOf(const std::string& path) {
  std::optional<std::size_t> found;
  std::size_t longest = 0;
  for (std::size_t i = 0; i < kChain.size(); ++i) {
    const std::string& folder = kChain[i];
    if (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/' &&
        folder.size() > longest) {
      found = i;
      longest = folder.size();
    }
  }
  return found;
}

// "file includes target" when that breaks the chain, else "".
std::string Violation(const std::string& file, const std::string& target) {
  const std::optional<std::size_t> from = LayerOf(file);
  if (!from) return "";
  const bool testCode = target.rfind("tests/", 0) == 0 || target.rfind("bench/", 0) == 0;
  const std::optional<std::size_t> to = LayerOf(target);
  if (testCode || (to && *to > *from)) return file + " includes " + target;
  return "";
}

TEST(LayerChainTest, AnIncludeOfALaterFolderIsCaught) {
  struct Case {
    const char* file;
    const char* target;
    bool breaks;
  };
  const Case cases[] = {
      {"engine/tween/Tweens.cpp", "engine/render/Camera.h", true},
      {"engine/render/CameraTween.cpp", "engine/tween/Tweens.h", false},
      {"engine/core/Ref.h", "engine/core/Object.h", false},
      {"engine/core/Log.cpp", "game/shell/Messenger.h", true},
      {"game/battle/DamageCalculation.cpp", "game/ui/panels/HuiHeEndPanel.h", true},
      {"game/ui/main/MainUiPanel.cpp", "game/ui/panels/PanelNames.h", false},
      {"game/ui/panels/HuiHeEndPanel.cpp", "game/ui/main/MainUiPanel.h", true},
      {"game/sdk/ZanfoAndroidSdkMgr.cpp", "host/AdHost.h", true},
      {"engine/platform/web/WebPage.cpp", "engine/io/Prefs.h", false},
      {"engine/platform/web/WebPage.cpp", "game/shell/Util.h", true},
      {"app/Game.cpp", "host/AdHost.h", false},
      {"game/shell/Util.cpp", "tests/support/TempDir.h", true},
      {"tests/game/ui/PanelTestSupport.h", "app/Game.h", false},  // tests sit outside the chain
  };
  for (const Case& c : cases) {
    EXPECT_EQ(!Violation(c.file, c.target).empty(), c.breaks) << c.file << " -> " << c.target;
  }
}

TEST(LayerChainTest, NoSourceFileIncludesAFolderAfterItsOwn) {
  const std::filesystem::path root = TAPBRAWL_SOURCE_DIR;
  const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<std::string> broken;
  int files = 0;
  for (const char* top : {"engine", "game", "host", "app"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / top)) {
      const std::string extension = entry.path().extension().string();
      if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
      ++files;
      const std::string file = std::filesystem::relative(entry.path(), root).generic_string();
      std::ifstream in(entry.path());
      std::smatch match;
      for (std::string line; std::getline(in, line);) {
        if (!std::regex_search(line, match, include)) continue;
        if (std::string why = Violation(file, match[1].str()); !why.empty()) broken.push_back(why);
      }
    }
  }
  EXPECT_GT(files, 100);  // the walk found the sources
  std::string all;
  for (const std::string& why : broken) all += "\n  " + why;
  EXPECT_TRUE(broken.empty()) << "includes against the chain of folders:" << all;
}

}  // namespace
