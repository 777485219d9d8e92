// The deployment settings: any text is settings in the documented forms or
// one std::runtime_error.
#include <algorithm>
#include <stdexcept>

#include "game/sdk/DeploymentSettings.h"
#include "tests/fuzz/FuzzTarget.h"

namespace {

bool LowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }
bool LowerAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); }

// Empty (the service is off) or exactly `size` characters that pass `allowed`.
template <class Allowed>
bool EmptyOr(const std::string& secret, std::size_t size, Allowed allowed) {
  return secret.empty() || (secret.size() == size && std::all_of(secret.begin(), secret.end(), allowed));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tapbrawl_fuzz::Quiet();
  try {
    const game::DeploymentSettings settings = game::DeploymentSettings::Parse(tapbrawl_fuzz::Text(data, size), "fuzz");
    FUZZ_EXPECT(EmptyOr(settings.analyticsKey, 24, LowerHex));
    FUZZ_EXPECT(EmptyOr(settings.attributionToken, 6, LowerAlnum));
    FUZZ_EXPECT(settings.AnalyticsOn() == !settings.analyticsKey.empty());
    FUZZ_EXPECT(!settings.analyticsChannel.empty());
  } catch (const std::runtime_error&) {
  }
  return 0;
}
