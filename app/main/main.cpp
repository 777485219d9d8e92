#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/PrefsCommand.h"
#include "app/SimulateCommand.h"
#include "app/TuningCommand.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/web/WebPage.h"
#endif

namespace {

int Run(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  app::ParseResult parsed = app::ParseCommandLine(args);
  if (parsed.help) {
    std::fputs(app::UsageText().c_str(), stdout);
    return 0;
  }
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "tapbrawl: %s (tapbrawl --help shows the usage)\n", parsed.error.c_str());
    return 2;
  }
  const app::Options& options = parsed.options;
  if (options.subcommand == "prefs") return app::RunPrefsCommand(options.subcommandArgs);
  if (options.subcommand == "tuning") return app::RunTuningCommand(options.subcommandArgs);
  if (options.subcommand == "simulate") return app::RunSimulateCommand(options.subcommandArgs);
  return app::RunGame(options);
}

}  // namespace

int main(int argc, char** argv) {
#ifdef __EMSCRIPTEN__
  engine::web::WebPage::Start();
  // In the page a started game never returns here (the browser runs its
  // frames): returning means it stopped at start-up, which the page says.
  const int code = Run(argc, argv);
  engine::web::WebPage::Ended(code);
  return code;
#else
  return Run(argc, argv);
#endif
}
