/*
 * Feeds script text to a ScriptRunner and checks the two points where it can fail. Loading returns
 * an empty string or a problem that starts with the script's name, line number and command.
 * Running hands BeforeFrame to the headless loop, and a failed step ends with exit code 3 and a
 * message on stderr. The tests of game commands must call RegisterGameCommands before LoadText;
 * the dump tests do without it, as dump and quit are known to the runner itself.
 */
#include <cstdio>
#include <fstream>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/GameCommands.h"
#include "app/ScriptRunner.h"
#include "app/ScriptWords.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"

namespace app {
namespace {

// A script line and a piece of text that its refusal must contain.
struct Refused {
  const char* line;
  const char* mentions;
};

// Every number a command takes is read whole and within its range before
// the run; these once ran forever, overflowed or ran nothing.
TEST(ScriptRunnerTest, NumbersOutsideTheirRangesAreRefusedBeforeTheRun) {
  // "inf", "nan", "0x10" and "1e308" are all forms strtod accepts, so a successful conversion is
  // not enough. 2147483647 fits an int but lies above the limit for frames, while "+3" and "1.0"
  // are refused for their spelling, not their value.
  const Refused cases[] = {
      {"wait inf", "above 0 and at most 86400"},
      {"wait 1e308", "above 0 and at most 86400"},
      {"wait nan", "seconds"},
      {"wait 0", "seconds"},
      {"wait -1", "seconds"},
      {"wait 86400.5", "seconds"},
      {"wait 0x10", "seconds"},
      {"wait 2s", "seconds"},
      {"until game.start inf", "above 0 and at most 86400"},
      {"until game.start 0", "seconds"},
      {"frames 99999999999999999999", "from 0 to 10000000"},
      {"frames 2147483647", "from 0 to 10000000"},
      {"frames -1", "N must"},
      {"frames 1.5", "N must"},
      {"frames +3", "N must"},
      {"video 99999999999999999999", "from 0 to 7"},
      {"video 8", "from 0 to 7"},
      {"video -1", "KIND"},
      {"video 1.0", "KIND"},
  };
  for (const Refused& refused : cases) {
    ScriptRunner script;
    RegisterGameCommands(script);
    const std::string problem = script.LoadText(std::string("frames 1\n") + refused.line + "\n", "s.txt");
    const std::string command = std::string(refused.line).substr(0, std::string(refused.line).find(' '));
    EXPECT_EQ(problem.rfind("s.txt:2: " + command + ": ", 0), 0u) << refused.line << " → " << problem;
    EXPECT_NE(problem.find(refused.mentions), std::string::npos) << refused.line << " → " << problem;
  }
}

TEST(ScriptRunnerTest, NumbersAtTheirBoundsAreAccepted) {
  ScriptRunner script;
  RegisterGameCommands(script);
  // 86400 is included and 0 is not, so the lower end is tried just above it. For frames, 0 itself
  // is allowed. Exponents such as 1e-3 are accepted.
  const char* bounds = "wait 86400\nwait 0.001\nuntil a.b 1e-3\nframes 0\nframes 10000000\nvideo 0\nvideo 7\n";
  EXPECT_EQ(script.LoadText(bounds, "s"), "");
}

TEST(ScriptRunnerTest, RefusalsShowControlBytesEscaped) {
  ScriptRunner script;
  // The literal is split after \x9b because a hex escape takes in every hex digit that follows,
  // and the "1" would become part of it.
  const std::string problem = script.LoadText("ju\x1b[2Jmp\x9b" "1\n", "s");
  EXPECT_NE(problem.find("unknown script command 'ju\\x1b[2Jmp\\x9b1'"), std::string::npos) << problem;
}

TEST(ScriptWordsTest, PrintableKeepsTextAndEscapesControls) {
  // Printable UTF-8 stays as it is, also outside ASCII. Escaping goes byte by byte: a control
  // character encoded in two bytes becomes two \x groups, and a byte that is not valid UTF-8
  // becomes one. Tabs and line ends are escaped too, which keeps a message on one line.
  const std::pair<std::string, std::string> cases[] = {
      {"tap Canvas/按钮 ok", "tap Canvas/按钮 ok"},
      {"a\tb\r\n\x7f", "a\\x09b\\x0d\\x0a\\x7f"},
      {"c1 \xc2\x9b[31m", "c1 \\xc2\\x9b[31m"},  // U+009B, the one-byte CSI
      {"lone \xff byte", "lone \\xff byte"},
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(ScriptWords::Printable(text), shown);
}

// A headless run of a script over a small UI: a text field and a plain node
// below the UI root.
class ScriptRunTest : public ::testing::Test {
 protected:
  // Scripts name these nodes by their path below panelRoot, so `field` is enough and
  // Canvas/panelRoot is left out.
  ScriptRunTest() {
    app_.Scenes().CreateScene("ui");
    auto ui = [](const char* name, engine::Transform* parent) -> engine::GameObject& {
      return engine::GameObject::Create(name, std::make_unique<engine::RectTransform>(), parent);
    };
    engine::GameObject& root = ui("panelRoot", &ui("Canvas", nullptr).transform());
    field_ = &ui("field", &root.transform()).AddComponent<engine::InputField>();
    ui("plain", &root.transform());
  }

  // Runs `text` to its end; the exit status, with what it wrote to stderr.
  int Play(const std::string& text) {
    // Each call gets a new runner, so exit codes do not carry over, but the UI does: text typed by
    // one Play is still there in the next.
    ScriptRunner script;
    RegisterGameCommands(script);
    EXPECT_EQ(script.LoadText(text, "s"), "");
    ::testing::internal::CaptureStderr();
    engine::HeadlessApp(app_).Run([&] { return script.BeforeFrame(); }, 1000);
    err_ = ::testing::internal::GetCapturedStderr();
    return script.exitCode();
  }

  engine::Application app_;
  engine::InputField* field_ = nullptr;
  // What the latest Play wrote to stderr; each call replaces it.
  std::string err_;
};

TEST_F(ScriptRunTest, TypeGoesIntoATextFieldAndFailsOnAnythingElse) {
  EXPECT_EQ(Play("type field 12 级\n"), 0) << err_;
  // Everything after the path is typed, including the space and the non-ASCII character.
  EXPECT_EQ(field_->text(), "12 级");
  EXPECT_EQ(Play("type plain 12\n"), 3);
  EXPECT_NE(err_.find("script step failed: line 1 'type plain 12': 'plain' is not a text field"), std::string::npos)
      << err_;
  // A disabled field refuses text as well. It still holds what the first Play typed, so the failed
  // steps changed nothing.
  field_->enabled(false);
  EXPECT_EQ(Play("type field 3\n"), 3);
  EXPECT_EQ(field_->text(), "12 级");
}

TEST_F(ScriptRunTest, AFailedStepNeverEchoesRawControlBytes) {
  // ESC ] 0 ; text BEL is the sequence that sets a terminal's window title, so echoed raw it would
  // act on the terminal showing the error.
  EXPECT_EQ(Play("tap no\x1b]0;owned\x07where\n"), 3);
  EXPECT_EQ(err_.find('\x1b'), std::string::npos) << err_;
  EXPECT_EQ(err_.find('\x07'), std::string::npos) << err_;
  EXPECT_NE(err_.find("no\\x1b]0;owned\\x07where"), std::string::npos) << err_;
}

TEST(ScriptDumpTest, ADumpThatCannotBeWrittenFailsTheStep) {
  engine::Application app;
  app.Scenes().CreateScene("empty");
  ScriptRunner script;
  // On Linux /dev/full opens normally and fails on writing, so checking only that the file opened
  // would miss this error. The exit code must be 3 even though a quit follows.
  ASSERT_EQ(script.LoadText("dump /dev/full\nquit\n", "s"), "");
  ::testing::internal::CaptureStderr();
  engine::HeadlessApp(app).Run([&] { return script.BeforeFrame(); }, 10);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(script.exitCode(), 3);
  EXPECT_NE(err.find("'dump /dev/full': cannot write '/dev/full': No space left on device"), std::string::npos) << err;
}

// What the host sends may be any bytes; the dump shows them replaced rather
// than stopping the run.
TEST(ScriptDumpTest, TextThatIsNotUtf8IsShownReplaced) {
  engine::Application app;
  app.Scenes().CreateScene("empty");
  ScriptRunner script;
  // \xff and \xfe can never occur in UTF-8. By default the JSON library throws when it serialises
  // such a string, so the dump has to ask for replacement.
  script.AddDumpSection("ads", [] { return nlohmann::json{{"name", "pangle\xff\xfe"}}; });
  const std::string file = ::testing::TempDir() + "dump-not-utf8.json";
  ASSERT_EQ(script.WriteDump(file), "");
  std::ifstream in(file);
  // Each of the two bad bytes turns into its own U+FFFD, and the result parses as ordinary JSON.
  EXPECT_EQ(nlohmann::json::parse(in)["ads"]["name"], "pangle\ufffd\ufffd");
  std::remove(file.c_str());
}

}  // namespace
}  // namespace app
