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
  int autoplay = 0;                 // fights for the bot to play; 0: no bot
  std::string skill = "perfect";    // the bot's aim: perfect, good, casual, random
  std::string recordFile;           // write the bot's taps as a replayable script
  std::optional<int> multisamples;  // the 3D scene's samples; unset: 4 on a GPU, none in software
  bool stats = false;               // log draw calls and overdraw with the frame times
  // Set by `simulate`: the bot plays at full speed and prints a CSV row a fight.
  bool simulateCsv = false;
};

struct ParseResult {
  Options options;
  std::string error;  // non-empty: bad usage, exit 2
  bool help = false;
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();
// Every option of a run that the command line reads, by name.
std::vector<std::string> OptionNames();

}  // namespace app
