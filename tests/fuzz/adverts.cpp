// The advert records the host sends ("type#name#id", one message a line):
// any bytes are stored or ignored, and the headless dump shows them.
#include <nlohmann/json.hpp>

#include "app/ScriptRunner.h"
#include "game/sdk/SDKMnager.h"
#include "tests/fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tapbrawl_fuzz::Quiet();
  const std::string text = tapbrawl_fuzz::Text(data, size);
  game::SDKMnager bridge;
  bridge.isLogOut(true);
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    bridge.SetADBase(text.substr(start, end - start));
    start = end + 1;
  }
  app::ScriptRunner dump;
  dump.AddDumpSection("ads", [&] { return bridge.DumpRecords(); });
  FUZZ_EXPECT(dump.WriteDump("/dev/null").empty());
  return 0;
}
