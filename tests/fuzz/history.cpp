// The opponent history kept in the player's preferences: any stored text is
// read as some history, and what is read is written back and read again
// unchanged.
#include "game/data/GameHistory.h"
#include "tests/fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tapbrawl_fuzz::Quiet();
  using game::config::GameHistory;
  const std::vector<GameHistory> entries = GameHistory::ListFromText(tapbrawl_fuzz::Text(data, size));
  FUZZ_EXPECT(GameHistory::ListFromText(GameHistory::ListToText(entries)) == entries);
  return 0;
}
