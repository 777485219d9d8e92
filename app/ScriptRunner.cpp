/*
 * Turns a text script into checked steps and runs them between the game's frames. Commands must be
 * registered before loading, since a line is refused unless its name is known and its checker
 * accepts its arguments. BeforeFrame then runs handlers one after another until one leaves a
 * condition that does not hold yet, and keeps that condition in waiting_ for the next frame.
 * Handlers and conditions end the run through finished_, and a failure also sets the exit code.
 */
#include "app/ScriptRunner.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/ArgParser.h"
#include "app/ScriptWords.h"
#include "app/UiDump.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/shell/Messenger.h"

namespace app {
namespace {

// Splits on any whitespace, so repeated blanks, tabs and the carriage return of a CRLF line end
// never reach a word. There is no quoting: a command that takes text with spaces gets it as
// several arguments.
std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

std::string NeedArgs(const ScriptRunner::Step& step, std::size_t min, std::size_t max, const char* form) {
  if (step.args.size() < min || step.args.size() > max) return std::string("expected '") + form + "'";
  return "";
}

}  // namespace

ScriptRunner::ScriptRunner() { RegisterBuiltIns(); }

// The observer set in RegisterBuiltIns captures this, so it must not outlive the runner.
ScriptRunner::~ScriptRunner() { game::messenger::Messenger::SetObserver(nullptr); }

// A name registered again replaces the earlier command, built-ins included.
void ScriptRunner::RegisterCommand(const std::string& name, Checker check, Handler handler) {
  commands_[name] = {std::move(check), std::move(handler)};
}

// Sections are written in the order they were added, after the built-in entries; a repeated name,
// or one such as "time", overwrites the earlier value in the dump.
void ScriptRunner::AddDumpSection(const std::string& name, std::function<nlohmann::json()> section) {
  dumpSections_.emplace_back(name, std::move(section));
}

void ScriptRunner::RegisterBuiltIns() {
  // Waits count the virtual clock's unscaled seconds, so a paused game
  // (time scale 0) cannot stall a script forever.
  RegisterCommand(
      "wait",
      [](const Step& s) {
        std::string problem = NeedArgs(s, 1, 1, "wait SECONDS");
        if (problem.empty() && !ScriptWords::Seconds(s.args[0])) {
          problem = Refused("seconds", ScriptWords::kSecondsWanted, s.args[0]);
        }
        return problem;
      },
      [](const Step& s) {
        const double end = engine::Time::unscaledTime() + *ScriptWords::Seconds(s.args[0]);
        // The small tolerance keeps rounding in the summed frame times from costing an extra
        // frame: a wait ending at 10.5 is over from 10.4999.
        return Outcome::WaitUntil([end] { return engine::Time::unscaledTime() >= end - 1e-4; });
      });
  RegisterCommand(
      "frames",
      [](const Step& s) {
        std::string problem = NeedArgs(s, 1, 1, "frames N");
        if (problem.empty() && !ScriptWords::Whole(s.args[0], 0, ScriptWords::kMaxFrames)) {
          problem = Refused("N", WholeRange(0, ScriptWords::kMaxFrames), s.args[0]);
        }
        return problem;
      },
      [](const Step& s) {
        // Counted wide: the frame count plus N may lie beyond an int.
        const std::int64_t frames = *ScriptWords::Whole(s.args[0], 0, ScriptWords::kMaxFrames);
        // At frame 100, 'frames 5' holds from frame 105. 'frames 0' holds at once and lets no
        // frame run.
        const std::int64_t end = engine::Time::frameCount() + frames;
        return Outcome::WaitUntil([end] { return engine::Time::frameCount() >= end; });
      });
  RegisterCommand(
      "until",
      [](const Step& s) {
        std::string problem = NeedArgs(s, 1, 2, "until EVENT [SECONDS]");
        if (problem.empty() && s.args.size() == 2 && !ScriptWords::Seconds(s.args[1])) {
          problem = Refused("seconds", ScriptWords::kSecondsWanted, s.args[1]);
        }
        return problem;
      },
      [this](const Step& s) {
        // Only broadcasts made from here on count: the observer ignores names while nothing is
        // awaited, and the flag left by an earlier 'until' is cleared.
        awaitedEvent_ = s.args[0];
        eventSeen_ = false;
        const double limit = s.args.size() == 2 ? *ScriptWords::Seconds(s.args[1]) : kDefaultUntilSeconds;
        const double deadline = engine::Time::unscaledTime() + limit;
        const Step step = s;
        return Outcome::WaitUntil([this, deadline, step, limit] {
          // The event is looked at before the deadline, so one that arrives in the last frame
          // still passes.
          if (eventSeen_) {
            awaitedEvent_.reset();
            return true;
          }
          if (engine::Time::unscaledTime() >= deadline - 1e-4) {
            awaitedEvent_.reset();
            std::ostringstream why;
            why << "'" << step.args[0] << "' was not broadcast within " << limit << " s";
            Fail(step, why.str());
            return true;
          }
          return false;
        });
      });
  RegisterCommand(
      "dump", [](const Step& s) { return NeedArgs(s, 1, 1, "dump FILE"); },
      [this](const Step& s) {
        std::string problem = WriteDump(s.args[0]);
        return problem.empty() ? Outcome::Done() : Outcome::Fail(problem);
      });
  RegisterCommand(
      "quit", [](const Step& s) { return NeedArgs(s, 0, 0, "quit"); },
      [this](const Step&) {
        // Ends the run with the exit code unchanged; steps after this one are not run.
        finished_ = true;
        return Outcome::Done();
      });
  game::messenger::Messenger::SetObserver([this](const std::string& name) {
    if (awaitedEvent_ && *awaitedEvent_ == name) eventSeen_ = true;
  });
}

std::string ScriptRunner::Load(const std::string& path) {
  const std::string shown = ScriptWords::Printable(path);
  std::error_code error;
  // A folder opens as a stream with nothing in it: it would run as an empty script.
  if (std::filesystem::is_directory(path, error)) return "script '" + shown + "' is a folder, not a file";
  // Cleared so that a stale error from an earlier call is not given as the reason.
  errno = 0;
  std::ifstream in(path);
  if (!in) return "cannot read script '" + shown + "'" + (errno != 0 ? std::string(": ") + std::strerror(errno) : "");
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return "cannot read script '" + shown + "'";
  return LoadText(text.str(), path);
}

std::string ScriptRunner::LoadText(const std::string& text, const std::string& source) {
  steps_.clear();
  std::istringstream in(text);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    const std::string content = line.substr(0, line.find('#'));
    std::vector<std::string> words = Words(content);
    if (words.empty()) continue;
    Step step{number, words[0], {words.begin() + 1, words.end()}, content};
    auto it = commands_.find(step.command);
    const std::string at = ScriptWords::Printable(source) + ":" + std::to_string(number) + ": ";
    if (it == commands_.end()) return at + "unknown script command '" + ScriptWords::Printable(step.command) + "'";
    // A command registered without a checker accepts any arguments.
    if (std::string problem = it->second.check ? it->second.check(step) : ""; !problem.empty()) {
      return at + step.command + ": " + ScriptWords::Printable(problem);
    }
    steps_.push_back(std::move(step));
  }
  return "";
}

// Does not leave the caller: a wait condition must still return true afterwards, and BeforeFrame
// then sees finished_ and stops.
void ScriptRunner::Fail(const Step& step, const std::string& why) {
  // Paths and texts come from the script: nothing of them reaches the
  // terminal raw.
  const std::string shownWhy = ScriptWords::Printable(why);
  engine::Log::Error("script line " + std::to_string(step.line) + " (" + step.command + "): " + shownWhy);
  std::fprintf(stderr, "script step failed: line %d '%s': %s\n", step.line, ScriptWords::Printable(step.text).c_str(),
               shownWhy.c_str());
  exitCode_ = 3;
  finished_ = true;
}

// Steps that finish at once run back to back in a single call, with no frame between them. A new
// condition is also tried in the call that created it, so one that already holds costs no frame.
bool ScriptRunner::BeforeFrame() {
  while (!finished_) {
    if (waiting_) {
      if (!waiting_()) return true;  // let another frame run
      waiting_ = nullptr;
      if (finished_) break;
    }
    if (next_ >= steps_.size()) {
      finished_ = true;
      break;
    }
    const Step& step = steps_[next_++];
    // LoadText stored only steps whose command it found, so at() finds the handler.
    Outcome outcome = commands_.at(step.command).handler(step);
    if (!outcome.error.empty()) {
      Fail(step, outcome.error);
      break;
    }
    waiting_ = std::move(outcome.until);
  }
  return false;
}

std::string ScriptRunner::WriteDump(const std::string& path) const {
  nlohmann::json dump;
  dump["time"] = engine::Time::time();
  dump["frame"] = engine::Time::frameCount();
  dump["ui"] = DumpUiTree();
  for (const auto& [name, section] : dumpSections_) dump[name] = section();
  // Reset after the sections have run, so that the reason given comes from writing the file.
  errno = 0;
  std::ofstream out(path);
  if (out) {
    // Texts the host sent may be any bytes: they are shown, not refused.
    out << dump.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // A full device takes the bytes into the buffer and refuses them only
    // when they are flushed.
    out.flush();
    out.close();
  }
  // Covers a failed open as well as a failed write, flush or close.
  if (out) return "";
  return "cannot write '" + path + "'" + (errno != 0 ? std::string(": ") + std::strerror(errno) : "");
}

}  // namespace app
