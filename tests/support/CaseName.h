#pragma once

#include <cctype>
#include <string>

#include <gtest/gtest.h>

namespace tapbrawl_test {

// A gtest name for a case described in words: "a read-only file" becomes
// "a_read_only_file".
inline std::string CaseName(const char* text) {
  std::string name;
  for (const char* c = text; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
}

// The name generator of a parameterised suite whose cases have a `name`.
struct NamedCase {
  template <class Case>
  std::string operator()(const testing::TestParamInfo<Case>& info) const {
    return CaseName(info.param.name);
  }
};

}  // namespace tapbrawl_test
