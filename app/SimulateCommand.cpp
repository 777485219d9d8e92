#include "app/SimulateCommand.h"

#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "app/ArgParser.h"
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
  ArgParser parser;
  parser.Value("--fights", [&gameArgs](const std::string& v) {
    // Said in the command's own words, not --autoplay's.
    std::int64_t fights = 0;
    std::string problem = ReadWhole("--fights", v, 1, 100000000LL, fights);
    gameArgs.insert(gameArgs.end(), {"--autoplay", v});
    return problem;
  });
  for (const char* name : {"--skill", "--seed", "--ads", "--data-dir", "--assets"}) {
    parser.Value(name, [&gameArgs, name](const std::string& v) {
      gameArgs.insert(gameArgs.end(), {name, v});
      return std::string();
    });
  }
  if (std::string problem = parser.Parse(args); !problem.empty()) return Refuse(problem);
  ParseResult parsed = ParseCommandLine(gameArgs);
  if (!parsed.error.empty()) return Refuse(parsed.error);
  Options options = parsed.options;
  options.simulateCsv = true;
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
    std::error_code ignored;
    std::filesystem::remove_all(tempDir, ignored);
  }
  return status;
}

}  // namespace app
