#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

namespace {

// Every case starts from the process-wide state of a fresh process (managers,
// preferences, clock, asset root, event bus, slots), whatever the case before
// it left behind; only the log's echo switch is this run's.
class FreshProcessState : public testing::EmptyTestEventListener {
 public:
  explicit FreshProcessState(bool echo) : echo_(echo) {}
  void OnTestStart(const testing::TestInfo&) override {
    engine::ProcessState::ResetAll();
    engine::Log::SetEcho(echo_);
  }

 private:
  bool echo_;
};

}  // namespace

// Tests that read the build's assets find them through TAPBRAWL_ASSETS; run
// straight from the build tree they use the folder this build writes them
// to. A run that cannot find them fails at once instead of skipping what
// needs them. Tests built without TAPBRAWL_BUILD_ASSETS make their own files.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
#ifdef TAPBRAWL_BUILD_ASSETS
  setenv("TAPBRAWL_ASSETS", TAPBRAWL_BUILD_ASSETS, /*overwrite=*/0);
  std::error_code error;
  if (!std::filesystem::is_directory(std::getenv("TAPBRAWL_ASSETS"), error)) {
    std::fprintf(stderr, "no assets at '%s': build the tapbrawl_assets target (make build) first\n",
                 std::getenv("TAPBRAWL_ASSETS"));
    return 1;
  }
#endif
  // Tests capture the lines they check; echoing every line to stderr would
  // bury the failures, so it is on only when TAPBRAWL_TEST_LOG is set.
  const bool echo = std::getenv("TAPBRAWL_TEST_LOG") != nullptr;
  engine::Log::SetEcho(echo);
  testing::UnitTest::GetInstance()->listeners().Append(new FreshProcessState(echo));
  return RUN_ALL_TESTS();
}
