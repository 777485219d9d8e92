// The script parser: any text is a list of steps or one line saying what is
// wrong, and that line never carries a raw control byte.
#include "app/GameCommands.h"
#include "app/ScriptRunner.h"
#include "tests/fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tapbrawl_fuzz::Quiet();
  app::ScriptRunner script;
  app::RegisterGameCommands(script);
  const std::string problem = script.LoadText(tapbrawl_fuzz::Text(data, size), "fuzz.txt");
  for (unsigned char c : problem) FUZZ_EXPECT(c >= 0x20 && c != 0x7f);
  return 0;
}
