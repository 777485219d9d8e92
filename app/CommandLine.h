#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

// What the command line asked for. Subcommands ("prefs", "tuning") keep the
// words after them in `subcommandArgs`.
struct Options {
  std::string subcommand;  // empty: play
  std::vector<std::string> subcommandArgs;

  bool headless = false;
  std::string dataDir;    // default: $XDG_DATA_HOME/tapbrawl
  std::string assetsDir;  // default: assets beside the binary
  std::optional<std::string> language;  // "en" or "ch"
  std::optional<std::string> build;     // "debug" or "release"
  std::optional<unsigned> seed;
  std::string ads = "always";  // "always" or "never"
  std::string logFile;
  std::string scriptFile;
  int frames = 0;  // 0: no bound
  std::string scene;
  std::string screenshotFile;
  float screenshotAt = 0.0f;
};

struct ParseResult {
  Options options;
  std::string error;  // non-empty: bad usage, exit 2
  bool help = false;
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace app
