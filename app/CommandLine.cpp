/*
 * Turns the program's words into an Options value, an error text or a request for help. A
 * subcommand in first place ends the work early, with the words after it kept unread for that
 * subcommand. Otherwise GameOptions builds a parser whose callbacks write straight into the
 * Options, ParseCommandLine adds the help words and runs it, and CheckCombinations judges the
 * finished result, since options may come in any order. OptionNames builds the same table just to
 * list its names. The usage text is written by hand, so a new option has to be added there as
 * well.
 */
#include "app/CommandLine.h"

#include "app/ArgParser.h"
#include "app/ScriptWords.h"

namespace app {
namespace {

// The options of a run, one a line, each with how its value is read into `o`.
ArgParser GameOptions(Options& o, bool& atGiven) {
  // The callbacks hold references to `o` and `atGiven`, so both must outlive the returned parser.
  // A repeated option runs its callback again; for most of them the later value replaces the
  // earlier.
  ArgParser parser;
  parser.Flag("--headless", [&o] { o.headless = true; });
  parser.Flag("--stats", [&o] { o.stats = true; });
  parser.Value("--data-dir", [&o](const std::string& v) { return ReadPath("--data-dir", v, o.dataDir); });
  parser.Value("--assets", [&o](const std::string& v) { return ReadPath("--assets", v, o.assetsDir); });
  // emplace gives the reader a string to write into before the value is checked. After a refusal
  // the optional therefore holds an empty string, and the options must not be used without looking
  // at the error first.
  parser.Value("--lang", [&o](const std::string& v) { return ReadChoice("--lang", v, {"en", "ch"}, o.language.emplace()); });
  parser.Value("--build", [&o](const std::string& v) {
    return ReadChoice("--build", v, {"debug", "release"}, o.build.emplace());
  });
  parser.Value("--seed", [&o](const std::string& v) {
    std::int64_t seed = 0;
    // The upper bound is the largest 32-bit unsigned number. Reading into 64 bits first lets the
    // range check see a larger value and refuse it, where a direct cast would wrap it round.
    std::string problem = ReadWhole("--seed", v, 0, 4294967295LL, seed);
    if (problem.empty()) o.seed = static_cast<unsigned>(seed);
    return problem;
  });
  parser.Value("--ads", [&o](const std::string& v) { return ReadChoice("--ads", v, {"always", "never"}, o.ads); });
  parser.Value("--log", [&o](const std::string& v) { return ReadPath("--log", v, o.logFile); });
  parser.Value("--script", [&o](const std::string& v) { return ReadPath("--script", v, o.scriptFile); });
  parser.Value("--frames", [&o](const std::string& v) {
    std::int64_t frames = 0;
    // The bound of 1000000000 fits a 32-bit int, so the cast below loses nothing. The minimum of 1
    // leaves 0 free to mean that no limit was given; a refused value also stores that 0, next to
    // the error.
    std::string problem = ReadWhole("--frames", v, 1, 1000000000LL, frames);
    o.frames = static_cast<int>(frames);
    return problem;
  });
  parser.Value("--scene", [&o](const std::string& v) { return ReadPath("--scene", v, o.scene); });
  parser.Value("--screenshot", [&o](const std::string& v) { return ReadPath("--screenshot", v, o.screenshotFile); });
  parser.Value("--at", [&o, &atGiven](const std::string& v) {
    const std::optional<double> seconds = ScriptWords::Decimal(v, 0.0, ScriptWords::kMaxSeconds);
    if (!seconds) return Refused("--at", "a number of seconds from 0 to 86400", v);
    o.screenshotAt = static_cast<float>(*seconds);
    // The time itself cannot show whether the option was used, because "--at 0" stores the same 0
    // as the default.
    atGiven = true;
    return std::string();
  });
  parser.Value("--autoplay", [&o](const std::string& v) {
    std::int64_t fights = 0;
    // At least one fight is required, which lets the rest of the code read 0 as "no bot".
    std::string problem = ReadWhole("--autoplay", v, 1, 100000000LL, fights);
    o.autoplay = static_cast<int>(fights);
    return problem;
  });
  parser.Value("--skill", [&o](const std::string& v) {
    return ReadChoice("--skill", v, {"perfect", "good", "casual", "random"}, o.skill);
  });
  parser.Value("--record", [&o](const std::string& v) { return ReadPath("--record", v, o.recordFile); });
  parser.Value("--multisamples", [&o](const std::string& v) {
    std::string samples;
    std::string problem = ReadChoice("--multisamples", v, {"auto", "0", "2", "4", "8"}, samples);
    // "auto" leaves the optional unset, while "0" sets it to 0, an explicit request for no
    // samples. stoi cannot fail here, as only the listed digits get this far.
    if (problem.empty() && samples != "auto") o.multisamples = std::stoi(samples);
    return problem;
  });
  return parser;
}

// Options that make no sense together, or one without the other it needs.
std::string CheckCombinations(const Options& o, bool atGiven) {
  // Rules are tried from top to bottom and the first broken one is reported. "--screenshot a.png
  // --headless --stats" breaks two of them, but only the screenshot message appears.
  if (!o.screenshotFile.empty() && o.headless) return "--screenshot needs a window: drop --headless";
  if (atGiven && o.screenshotFile.empty()) return "--at says when --screenshot is taken: add --screenshot FILE";
  if (!o.screenshotFile.empty() && o.autoplay > 0) {
    return "--screenshot ends the run before the bot has played its fights: choose one";
  }
  // Tests whether a number was given, not its size: "--multisamples 0 --headless" is refused,
  // while "--multisamples auto --headless" passes.
  if (o.multisamples && o.headless) return "--multisamples sets the window's rendering: drop --headless";
  if (o.stats && o.headless) return "--stats counts what a window draws: drop --headless";
  if (!o.recordFile.empty() && o.autoplay == 0) return "--record writes the bot's taps: add --autoplay N";
  if (o.autoplay > 0 && !o.scriptFile.empty()) return "--autoplay and --script both tap: choose one";
  return "";
}

}  // namespace

std::string UsageText() {
  return "usage: tapbrawl [--headless] [options]\n"
         "       tapbrawl prefs [--data-dir D] [set [--force] KEY int|float|string VALUE]\n"
         "       tapbrawl tuning [--assets DIR] [--levels [A-B] | --attributes [A-B]]\n"
         "       tapbrawl simulate [--fights N] [--skill S] [--seed N] [--ads always|never] [--data-dir D] [--assets DIR]\n"
         "options:\n"
         "  --help               this text\n"
         "  --headless           no window: the virtual clock, as fast as the machine allows\n"
         "  --data-dir DIR       preferences, analytics and a window's log (default $XDG_DATA_HOME/tapbrawl)\n"
         "  --assets DIR         asset root (default: assets beside the binary)\n"
         "  --lang en|ch         language of this run\n"
         "  --build debug|release\n"
         "  --seed N             seed of the shared random generator\n"
         "  --ads always|never   whether the advert host has videos\n"
         "  --log FILE           write the log to FILE (- for stderr)\n"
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

std::vector<std::string> OptionNames() {
  // Stand only as targets for the references in the callbacks. No callback runs, because the names
  // are read without parsing anything.
  Options ignored;
  bool atGiven = false;
  std::vector<std::string> names = GameOptions(ignored, atGiven).Names();
  // Help is not in the shared table, as its callback needs the ParseResult, so its name is added
  // by hand and comes last, outside the map's sorted order.
  names.push_back("--help");
  return names;
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult result;
  Options& o = result.options;
  // Only the first word can name a subcommand. In "--headless prefs" the second word reaches the
  // plain-word callback and is refused as unexpected.
  if (!args.empty() && (args[0] == "prefs" || args[0] == "tuning" || args[0] == "simulate")) {
    o.subcommand = args[0];
    o.subcommandArgs.assign(args.begin() + 1, args.end());
    return result;
  }
  bool atGiven = false;
  ArgParser parser = GameOptions(o, atGiven);
  parser.Flag("--help", [&result] { result.help = true; });
  parser.Words([&result](const std::string& word) {
    // "-h" has a single dash, so the parser hands it over as a plain word; it is the one such word
    // accepted.
    if (word != "-h") return "unexpected '" + ScriptWords::Printable(word) + "'";
    result.help = true;
    return std::string();
  });
  result.error = parser.Parse(args);
  // Help wins over a problem found after it: "--help --bogus" shows the help. Parsing stops at the
  // first problem, so in "--bogus --help" the help word is not reached and the error stands.
  if (result.help) {
    result.error.clear();
    return result;
  }
  // Combinations are checked only after a clean parse, since a walk that stopped early leaves
  // later options unread and could blame a missing partner that was in fact given.
  if (result.error.empty()) result.error = CheckCombinations(o, atGiven);
  return result;
}

}  // namespace app
