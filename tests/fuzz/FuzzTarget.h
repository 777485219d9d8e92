#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

// What every fuzz target shares. A target defines LLVMFuzzerTestOneInput:
// it feeds one input to the code under test and returns 0; an input the code
// refuses with its documented error is fine, anything else (a crash, a
// sanitizer report, an exception of another kind, a broken promise checked
// with FUZZ_EXPECT) is a finding.
namespace tapbrawl_fuzz {

// The input as text.
inline std::string Text(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// Log lines go nowhere (writing them would slow the fuzzer down) and the
// asset root holds nothing, so whatever an input names is missing.
inline void Quiet() {
  static const bool once = [] {
    engine::Log::SetFile("/dev/null");
    engine::Resources::SetRoot("/dev/null/no-assets");
    return true;
  }();
  (void)once;
}

}  // namespace tapbrawl_fuzz

// A promise the code under test makes about every input.
#define FUZZ_EXPECT(condition)                                                                    \
  do {                                                                                            \
    if (!(condition)) {                                                                           \
      std::fprintf(stderr, "%s:%d: broken promise: %s\n", __FILE__, __LINE__, #condition);        \
      std::abort();                                                                               \
    }                                                                                             \
  } while (false)
