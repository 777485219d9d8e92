#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"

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
  engine::Log::SetEcho(std::getenv("TAPBRAWL_TEST_LOG") != nullptr);
  return RUN_ALL_TESTS();
}
