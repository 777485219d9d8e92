#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace app {

// Runs a script of commands against the game, one command per line
// ('#' starts a comment). Built in: `wait S`, `frames N`, `until EVENT [S]`,
// `dump FILE`, `quit`; the game registers the rest (`tap`, `until-shown`, `host`,
// `video`…).
// A step that cannot be done stops the run with exit status 3 and one line
// naming the step and why.
class ScriptRunner {
 public:
  struct Step {
    int line = 0;
    std::string command;
    std::vector<std::string> args;
    std::string text;  // the line as written, for messages
  };

  // What a command handler decided: done now, failed, or wait until `until`
  // holds (checked before each later frame).
  struct Outcome {
    std::string error;                 // non-empty: the step failed
    std::function<bool()> until;       // empty: the step is done
    static Outcome Done() { return {}; }
    static Outcome Fail(std::string why) { return {std::move(why), nullptr}; }
    static Outcome WaitUntil(std::function<bool()> condition) { return {"", std::move(condition)}; }
  };
  using Handler = std::function<Outcome(const Step&)>;
  // Checks a step's arguments at load time; returns a problem or "".
  using Checker = std::function<std::string(const Step&)>;

  // How long `until` and `until-shown` wait without a limit of their own,
  // in unscaled seconds.
  static constexpr float kDefaultUntilSeconds = 30.0f;

  ScriptRunner();
  ~ScriptRunner();
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;

  void RegisterCommand(const std::string& name, Checker check, Handler handler);
  // Adds a section to every dump: `name` → what `section()` returns.
  void AddDumpSection(const std::string& name, std::function<nlohmann::json()> section);

  // Reads and checks the whole script. Returns "" or the problem (bad usage).
  std::string Load(const std::string& path);
  std::string LoadText(const std::string& text, const std::string& source);

  // Before each frame: runs the steps that are due. False ends the run.
  bool BeforeFrame();
  // 0 done, 3 a step failed.
  int exitCode() const { return exitCode_; }
  bool finished() const { return finished_; }
  // Writes the dump JSON to `path`; returns "" or the problem.
  std::string WriteDump(const std::string& path) const;
  // Stops the run with exit status 3 and one line naming `step` and `why`;
  // a waiting condition that gives up calls it and returns true.
  void Fail(const Step& step, const std::string& why);

 private:
  struct Command {
    Checker check;
    Handler handler;
  };

  void RegisterBuiltIns();

  std::map<std::string, Command> commands_;
  std::vector<std::pair<std::string, std::function<nlohmann::json()>>> dumpSections_;
  std::vector<Step> steps_;
  std::size_t next_ = 0;
  std::function<bool()> waiting_;
  std::optional<std::string> awaitedEvent_;
  bool eventSeen_ = false;
  bool finished_ = false;
  int exitCode_ = 0;
};

}  // namespace app
