#include <gtest/gtest.h>

#include "engine/core/Log.h"

// Tests capture the lines they check; echoing every line to stderr would
// bury the failures, so it is on only when TAPBRAWL_TEST_LOG is set.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  engine::Log::SetEcho(std::getenv("TAPBRAWL_TEST_LOG") != nullptr);
  return RUN_ALL_TESTS();
}
