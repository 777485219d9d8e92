// The deployment settings: any text is settings or one std::runtime_error.
#include <stdexcept>

#include "game/sdk/DeploymentSettings.h"
#include "tests/fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tapbrawl_fuzz::Quiet();
  try {
    const game::DeploymentSettings settings = game::DeploymentSettings::Parse(tapbrawl_fuzz::Text(data, size), "fuzz");
    FUZZ_EXPECT(settings.analyticsKey.size() == 24);
  } catch (const std::runtime_error&) {
  }
  return 0;
}
