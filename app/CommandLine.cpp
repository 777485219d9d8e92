#include "app/CommandLine.h"

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <map>

#include "app/BotSkill.h"

namespace app {
namespace {

bool ParseInt(const std::string& text, long long min, long long max, long long& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  long long value = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || value < min || value > max) return false;
  out = value;
  return true;
}

bool ParseFloat(const std::string& text, float& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  float value = std::strtof(text.c_str(), &end);
  if (*end != '\0' || !(value >= 0.0f)) return false;
  out = value;
  return true;
}

}  // namespace

std::string UsageText() {
  return "usage: tapbrawl [--headless] [options]\n"
         "       tapbrawl prefs [--data-dir D] [set KEY int|float|string VALUE]\n"
         "       tapbrawl tuning [--assets DIR] [--levels A-B] [--attributes A-B]\n"
         "       tapbrawl simulate [--fights N] [--skill S] [--seed N] [--ads always|never] [--data-dir D]\n"
         "options:\n"
         "  --data-dir DIR       preferences and analytics (default $XDG_DATA_HOME/tapbrawl)\n"
         "  --assets DIR         asset root (default: assets beside the binary)\n"
         "  --lang en|ch         language of this run\n"
         "  --build debug|release\n"
         "  --seed N             seed of the shared random generator\n"
         "  --ads always|never   whether the advert host has videos\n"
         "  --log FILE           write the log to FILE instead of stderr\n"
         "  --script FILE        run a script of commands (headless, or drawn in a window)\n"
         "  --frames N           stop after N frames\n"
         "  --scene NAME         open a developer scene instead of the game\n"
         "  --screenshot FILE    write a PNG of the frame at --at SECONDS, then exit\n"
         "  --at SECONDS\n"
         "  --autoplay N         a bot plays N fights, then prints a summary line\n"
         "  --skill S            the bot's aim: perfect, good, casual or random\n"
         "  --record FILE        write the bot's taps as a replayable script\n"
         "  --multisamples auto|0|2|4|8  the 3D scene's samples (auto: 4 on a GPU, none in software)\n"
         "  --stats              at the end, draw calls and overdraw a frame with the frame times\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult result;
  Options& o = result.options;
  std::size_t i = 0;
  if (!args.empty() && (args[0] == "prefs" || args[0] == "tuning" || args[0] == "simulate")) {
    o.subcommand = args[0];
    o.subcommandArgs.assign(args.begin() + 1, args.end());
    return result;
  }
  auto fail = [&](std::string message) {
    result.error = std::move(message);
    return result;
  };
  // Flags that take one value, and how each value is read.
  using Reader = std::function<std::string(const std::string&)>;
  const std::map<std::string, Reader> valued = {
      {"--data-dir", [&](const std::string& v) { o.dataDir = v; return std::string(); }},
      {"--assets", [&](const std::string& v) { o.assetsDir = v; return std::string(); }},
      {"--lang", [&](const std::string& v) {
         if (v != "en" && v != "ch") return std::string("--lang must be en or ch, not '" + v + "'");
         o.language = v;
         return std::string();
       }},
      {"--build", [&](const std::string& v) {
         if (v != "debug" && v != "release") return std::string("--build must be debug or release, not '" + v + "'");
         o.build = v;
         return std::string();
       }},
      {"--seed", [&](const std::string& v) {
         long long seed = 0;
         if (!ParseInt(v, 0, 4294967295LL, seed)) return std::string("--seed needs a number from 0 to 4294967295, not '" + v + "'");
         o.seed = static_cast<unsigned>(seed);
         return std::string();
       }},
      {"--ads", [&](const std::string& v) {
         if (v != "always" && v != "never") return std::string("--ads must be always or never, not '" + v + "'");
         o.ads = v;
         return std::string();
       }},
      {"--log", [&](const std::string& v) { o.logFile = v; return std::string(); }},
      {"--script", [&](const std::string& v) { o.scriptFile = v; return std::string(); }},
      {"--frames", [&](const std::string& v) {
         long long frames = 0;
         if (!ParseInt(v, 1, 1000000000LL, frames)) return std::string("--frames needs a positive number, not '" + v + "'");
         o.frames = static_cast<int>(frames);
         return std::string();
       }},
      {"--autoplay", [&](const std::string& v) {
         long long fights = 0;
         if (!ParseInt(v, 1, 100000000LL, fights)) return std::string("--autoplay needs a positive number of fights, not '" + v + "'");
         o.autoplay = static_cast<int>(fights);
         return std::string();
       }},
      {"--skill", [&](const std::string& v) {
         if (!ParseBotSkill(v)) return std::string("--skill must be perfect, good, casual or random, not '" + v + "'");
         o.skill = v;
         return std::string();
       }},
      {"--record", [&](const std::string& v) { o.recordFile = v; return std::string(); }},
      {"--multisamples", [&](const std::string& v) {
         if (v == "auto") return std::string();
         if (v != "0" && v != "2" && v != "4" && v != "8") {
           return std::string("--multisamples must be auto, 0, 2, 4 or 8, not '" + v + "'");
         }
         o.multisamples = std::stoi(v);
         return std::string();
       }},
      {"--scene", [&](const std::string& v) { o.scene = v; return std::string(); }},
      {"--screenshot", [&](const std::string& v) { o.screenshotFile = v; return std::string(); }},
      {"--at", [&](const std::string& v) {
         if (!ParseFloat(v, o.screenshotAt)) return std::string("--at needs seconds (a number >= 0), not '" + v + "'");
         return std::string();
       }},
  };
  for (; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--stats") {
      o.stats = true;
    } else if (arg == "--help" || arg == "-h") {
      result.help = true;
      return result;
    } else if (auto it = valued.find(arg); it != valued.end()) {
      if (i + 1 >= args.size()) return fail(arg + " needs a value");
      std::string problem = it->second(args[++i]);
      if (!problem.empty()) return fail(problem);
    } else {
      return fail("unknown option '" + arg + "'");
    }
  }
  if (!o.screenshotFile.empty() && o.headless) return fail("--screenshot needs a window: drop --headless");
  if (o.multisamples && o.headless) return fail("--multisamples sets the window's rendering: drop --headless");
  if (o.stats && o.headless) return fail("--stats counts what a window draws: drop --headless");
  if (!o.recordFile.empty() && o.autoplay == 0) return fail("--record writes the bot's taps: add --autoplay N");
  if (o.autoplay > 0 && !o.scriptFile.empty()) return fail("--autoplay and --script both tap: choose one");
  return result;
}

}  // namespace app
