#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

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
  {
    Log::Capture capture;
    Log::Info("s3cr3tk3y at the start, s3cr3tk3ys3cr3tk3y twice, and at the end s3cr3tk3y");
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].text,
              "[redacted] at the start, [redacted][redacted] twice, and at the end [redacted]");
  }
  Log::Warn("plain line");
  Log::SetFile("");
  Log::SetEcho(std::getenv("TAPBRAWL_TEST_LOG") != nullptr);
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(),
            "[info] [redacted] at the start, [redacted][redacted] twice, and at the end [redacted]\n"
            "[warn] plain line\n");
}

}  // namespace
