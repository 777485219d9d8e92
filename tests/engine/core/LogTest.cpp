#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/TempDir.h"

namespace {

using engine::Log;

// A secret is redacted in what the capture sees and in what the sink
// receives, wherever it stands in the line and however often.
TEST(LogSecrets, AreRedactedInCapturesAndInTheFileSink) {
  tapbrawl_test::TempDir dir;
  const std::string file = (dir.Path() / "run.log").string();
  Log::AddSecret("s3cr3tk3y");
  Log::AddSecret("");  // ignored: an empty secret would redact nothing or everything
  ASSERT_TRUE(Log::SetFile(file));
  Log::SetEcho(true);  // the test runner keeps lines from the sink unless asked
  const std::string redacted = "[redacted] at the start, [redacted][redacted] twice, and at the end [redacted]";
  // A line given whole or in pieces, a secret split between two of them included.
  const std::vector<std::function<void()>> ways = {
      [] { Log::Info("s3cr3tk3y at the start, s3cr3tk3ys3cr3tk3y twice, and at the end s3cr3tk3y"); },
      [] { Log::Info({"s3cr3tk3y at the start, s3cr3", "tk3ys3cr3tk3y twice, ", "", "and at the end s3cr3tk3y"}); },
  };
  for (const auto& write : ways) {
    Log::Capture capture;
    write();
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].text, redacted);
  }
  Log::Info({"s3cr3tk3y", " uncaptured"});  // the sink redacts without a capture too
  Log::Warn("plain line");
  Log::Warn({"plain ", "pieces"});
  Log::SetEcho(false);
  {
    Log::Capture capture;  // captured, not written
    Log::Info({"quiet ", "line"});
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].text, "quiet line");
  }
  Log::SetFile("");
  Log::SetEcho(std::getenv("TAPBRAWL_TEST_LOG") != nullptr);
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "[info] " + redacted + "\n[info] " + redacted +
                            "\n[info] [redacted] uncaptured\n[warn] plain line\n[warn] plain pieces\n");
}

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Restores the sink and the echo the test runner chose.
struct SinkToFile {
  explicit SinkToFile(const std::string& path) {
    Log::SetEcho(true);
    ok = Log::SetFile(path);
  }
  ~SinkToFile() {
    Log::SetFile("");
    Log::SetEcho(std::getenv("TAPBRAWL_TEST_LOG") != nullptr);
  }
  bool ok = false;
};

// A frame's lines are written in one go when the frame ends, not one by one;
// an error line goes at once.
TEST(LogSink, HoldsLinesUntilFlushedButWritesAnErrorAtOnce) {
  tapbrawl_test::TempDir dir;
  const auto file = dir.Path() / "run.log";
  SinkToFile sink(file.string());
  ASSERT_TRUE(sink.ok);
  Log::Info("one");
  Log::Warn("two");
  EXPECT_EQ(ReadAll(file), "");
  Log::Flush();
  EXPECT_EQ(ReadAll(file), "[info] one\n[warn] two\n");
  Log::Info("three");
  Log::Error("four");
  EXPECT_EQ(ReadAll(file), "[info] one\n[warn] two\n[info] three\n[error] four\n");
}

struct Ending {
  const char* name;
  std::function<void()> end;
};

// However the process ends (an abort, a crash, a kill, an exit that skips the
// frame's end), the lines it held before are in the file: a crash loses at
// most the frame it happened in, never the frames before.
TEST(LogSink, HeldLinesSurviveEveryEndOfTheProcess) {
  const std::vector<Ending> endings = {
      {"abort", [] { std::abort(); }},
      {"a segmentation fault", [] { std::raise(SIGSEGV); }},
      {"SIGTERM", [] { std::raise(SIGTERM); }},
      {"exit", [] { std::exit(0); }},
      {"an exception nobody catches", [] { std::terminate(); }},
  };
  for (const Ending& ending : endings) {
    tapbrawl_test::TempDir dir;
    const std::string file = (dir.Path() / "run.log").string();
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Whatever the ending says about itself is not the test's.
      ::dup2(::open("/dev/null", O_WRONLY), STDERR_FILENO);
      Log::SetEcho(true);
      if (!Log::SetFile(file)) ::_exit(99);
      Log::Info("the last frame's line");
      ending.end();
      ::_exit(98);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) >= 98) << ending.name;
    EXPECT_EQ(ReadAll(file), "[info] the last frame's line\n") << ending.name;
  }
}

// A sink that refuses its lines (a full disk) is told once on stderr, not
// once a frame, and not at all in the file's lines.
TEST(LogSink, AFullSinkIsReportedOnceOnStderr) {
  tapbrawl_test::TempDir dir;
  const auto err = dir.Path() / "err.txt";
  std::fflush(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(fd, STDERR_FILENO);
    Log::SetEcho(true);
    if (!Log::SetFile("/dev/full")) ::_exit(99);
    for (int frame = 0; frame < 3; ++frame) {
      Log::Info("a frame's line");
      Log::Flush();
    }
    Log::Error("an error");
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(ReadAll(err), "log: cannot write to '/dev/full': No space left on device; its lines are lost\n");
}

}  // namespace
