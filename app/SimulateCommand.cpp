/*
 * Runs a batch of automatic fights by translating its own options into the game's, then passing
 * them through ParseCommandLine to RunGame. The defaults stand first in the list and the caller's
 * options are appended, so an override relies on the parser letting the later occurrence win. When
 * no data folder is given, a temporary one is made just before the run and removed after it.
 */
#include "app/SimulateCommand.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/CommandLine.h"
#include "app/Game.h"

namespace app {
namespace {

int Refuse(const std::string& message) {
  std::fprintf(stderr, "tapbrawl simulate: %s\n", message.c_str());
  return 2;
}

// A fresh folder under the temporary folder; empty when none can be made.
std::string MakeTempDataDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tapbrawl-simulate-XXXXXX").string();
  // mkdtemp overwrites the X's in place, so on success pattern holds the real folder name.
  return ::mkdtemp(pattern.data()) ? pattern : "";
}

}  // namespace

int RunSimulateCommand(const std::vector<std::string>& args) {
  // The campaign's options are the game's own, under their own names.
  std::vector<std::string> gameArgs = {"--headless", "--autoplay", "100", "--skill", "good", "--ads", "never"};
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg != "--fights" && arg != "--skill" && arg != "--seed" && arg != "--ads" && arg != "--data-dir" &&
        arg != "--assets") {
      return Refuse("unknown option '" + arg + "'");
    }
    if (i + 1 >= args.size()) return Refuse(arg + " needs a value");
    // The step past the value keeps the loop from reading it as an option, even when it starts
    // with "--".
    const std::string value = args[++i];
    if (arg == "--fights") {
      // Said in the command's own words, not --autoplay's.
      char* end = nullptr;
      const long long fights = std::strtoll(value.c_str(), &end, 10);
      // A trailing character, as in "12x", leaves end short of the terminator. An overflowing
      // number comes back as the largest long long and fails the upper bound.
      if (value.empty() || *end != '\0' || fights < 1 || fights > 100000000LL) {
        return Refuse("--fights needs a positive number of fights, not '" + value + "'");
      }
    }
    gameArgs.push_back(arg == "--fights" ? "--autoplay" : arg);
    gameArgs.push_back(value);
  }
  ParseResult parsed = ParseCommandLine(gameArgs);
  if (!parsed.error.empty()) return Refuse(parsed.error);
  Options options = parsed.options;
  options.simulateCsv = true;
  // A log file that the parsed options already name is kept.
  if (options.logFile.empty()) options.logFile = "/dev/null";  // the CSV is the output
  std::string tempDir;
  if (options.dataDir.empty()) {
    tempDir = MakeTempDataDir();
    if (tempDir.empty()) {
      std::fprintf(stderr, "tapbrawl simulate: cannot make a temporary data folder\n");
      return 1;
    }
    options.dataDir = tempDir;
  }
  const int status = RunGame(options);
  if (!tempDir.empty()) {
    // The error_code overload reports a failed removal without a filesystem exception, so the
    // run's status is still returned.
    std::error_code ignored;
    std::filesystem::remove_all(tempDir, ignored);
  }
  return status;
}

}  // namespace app
