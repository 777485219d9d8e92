#include "app/ScriptRunner.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/UiDump.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/shell/Messenger.h"

namespace app {
namespace {

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

bool IsNumber(const std::string& text, bool integer) {
  if (text.empty()) return false;
  char* end = nullptr;
  if (integer) {
    long value = std::strtol(text.c_str(), &end, 10);
    return *end == '\0' && value >= 0;
  }
  float value = std::strtof(text.c_str(), &end);
  return *end == '\0' && value >= 0.0f;
}

std::string NeedArgs(const ScriptRunner::Step& step, std::size_t min, std::size_t max, const char* form) {
  if (step.args.size() < min || step.args.size() > max) return std::string("expected '") + form + "'";
  return "";
}

}  // namespace

ScriptRunner::ScriptRunner() { RegisterBuiltIns(); }

ScriptRunner::~ScriptRunner() { game::messenger::Messenger::SetObserver(nullptr); }

void ScriptRunner::RegisterCommand(const std::string& name, Checker check, Handler handler) {
  commands_[name] = {std::move(check), std::move(handler)};
}

void ScriptRunner::AddDumpSection(const std::string& name, std::function<std::string()> section) {
  dumpSections_.emplace_back(name, std::move(section));
}

void ScriptRunner::RegisterBuiltIns() {
  // Waits count the virtual clock's unscaled seconds, so a paused game
  // (time scale 0) cannot stall a script forever.
  RegisterCommand(
      "wait",
      [](const Step& s) {
        std::string problem = NeedArgs(s, 1, 1, "wait SECONDS");
        if (problem.empty() && !IsNumber(s.args[0], false)) problem = "seconds must be a number >= 0";
        return problem;
      },
      [](const Step& s) {
        const float end = engine::Time::unscaledTime() + std::strtof(s.args[0].c_str(), nullptr);
        return Outcome::WaitUntil([end] { return engine::Time::unscaledTime() >= end - 1e-4f; });
      });
  RegisterCommand(
      "frames",
      [](const Step& s) {
        std::string problem = NeedArgs(s, 1, 1, "frames N");
        if (problem.empty() && !IsNumber(s.args[0], true)) problem = "N must be a whole number >= 0";
        return problem;
      },
      [](const Step& s) {
        const int end = engine::Time::frameCount() + std::atoi(s.args[0].c_str());
        return Outcome::WaitUntil([end] { return engine::Time::frameCount() >= end; });
      });
  RegisterCommand(
      "until",
      [](const Step& s) {
        std::string problem = NeedArgs(s, 1, 2, "until EVENT [SECONDS]");
        if (problem.empty() && s.args.size() == 2 && !IsNumber(s.args[1], false)) problem = "seconds must be a number";
        return problem;
      },
      [this](const Step& s) {
        awaitedEvent_ = s.args[0];
        eventSeen_ = false;
        const float limit = s.args.size() == 2 ? std::strtof(s.args[1].c_str(), nullptr) : kDefaultUntilSeconds;
        const float deadline = engine::Time::unscaledTime() + limit;
        const Step step = s;
        return Outcome::WaitUntil([this, deadline, step, limit] {
          if (eventSeen_) {
            awaitedEvent_.reset();
            return true;
          }
          if (engine::Time::unscaledTime() >= deadline - 1e-4f) {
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
        finished_ = true;
        return Outcome::Done();
      });
  game::messenger::Messenger::SetObserver([this](const std::string& name) {
    if (awaitedEvent_ && *awaitedEvent_ == name) eventSeen_ = true;
  });
}

std::string ScriptRunner::Load(const std::string& path) {
  std::ifstream in(path);
  if (!in) return "cannot read script '" + path + "'";
  std::ostringstream text;
  text << in.rdbuf();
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
    if (it == commands_.end()) {
      return source + ":" + std::to_string(number) + ": unknown script command '" + step.command + "'";
    }
    if (std::string problem = it->second.check ? it->second.check(step) : ""; !problem.empty()) {
      return source + ":" + std::to_string(number) + ": " + step.command + ": " + problem;
    }
    steps_.push_back(std::move(step));
  }
  return "";
}

void ScriptRunner::Fail(const Step& step, const std::string& why) {
  engine::Log::Error("script line " + std::to_string(step.line) + " (" + step.command + "): " + why);
  std::fprintf(stderr, "script step failed: line %d '%s': %s\n", step.line, step.text.c_str(), why.c_str());
  exitCode_ = 3;
  finished_ = true;
}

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
  for (const auto& [name, section] : dumpSections_) dump[name] = nlohmann::json::parse(section());
  std::ofstream out(path);
  if (!out) return "cannot write '" + path + "'";
  out << dump.dump(2) << '\n';
  return out ? "" : "cannot write '" + path + "'";
}

}  // namespace app
