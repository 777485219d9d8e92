/*
 * Checks JsonText's limits on what it parses and the errors it reports. Texts that must fail go
 * through ErrorOf, which hands back the thrown error so that its place, problem and full message
 * can be compared. Other cases pin down the accepted side: nesting exactly at the bound, brackets
 * inside strings, tiny numbers, and which JSON values fit a float or an int.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"

namespace engine {
namespace {

using nlohmann::json;

// Nested(2) gives [[1]]. The bracket of level n stands at offset n - 1, so the first one past a
// bound of 128 is at offset 128, column 129.
std::string Nested(int levels) {
  const auto count = static_cast<std::size_t>(levels);
  return std::string(count, '[') + "1" + std::string(count, ']');
}

// Each level opens with five characters, so the brace of level n stands at offset 5 * (n - 1):
// level 129 is at 640, the place expected in the table below.
std::string NestedObjects(int levels) {
  std::string text;
  for (int i = 0; i < levels; ++i) text += "{\"a\":";
  return text + "1" + std::string(static_cast<std::size_t>(levels), '}');
}

// The error Parse throws for `text`; fails the test when there is none.
JsonText::Error ErrorOf(const std::string& text) {
  try {
    JsonText::Parse(text, "config/x.json");
  } catch (const JsonText::Error& error) {
    return error;
  }
  // ADD_FAILURE records the failure without leaving the function, so a blank error is still
  // returned. The text is cut to 60 characters because some inputs run to thousands.
  ADD_FAILURE() << "accepted: " << text.substr(0, 60);
  return JsonText::Error("", "", "");
}

// One text that must be refused. `place` and `problem` are fragments to be found in the error, not
// whole messages, so a case may give just the byte offset.
struct Hostile {
  const char* what;
  std::string text;
  std::string place;
  std::string problem;
};

TEST(JsonTextTest, EveryWayTextFailsNamesTheFilePlaceAndProblem) {
  const Hostile cases[] = {
      {"syntax", "{\n  \"hp\": ,\n}", "line 2, column 9 (byte offset 10)", "not valid JSON: syntax error"},
      {"empty", "", "line 1, column 1 (byte offset 0)", "not valid JSON"},
      {"number beyond a double", "{\n  \"hp\": 1e309\n}", "line 2, column 9 (byte offset 10)",
       "a number too large for a double"},
      {"negative number beyond a double", "[1, \"1e999\", -1e400]", "line 1, column 14 (byte offset 13)",
       "a number too large for a double"},
      {"an integer of 400 digits", "[" + std::string(400, '9') + "]", "line 1, column 2 (byte offset 1)",
       "a number too large for a double"},
      {"one level too deep", Nested(JsonText::kMaxDepth + 1), "line 1, column 129 (byte offset 128)",
       "nest deeper than 128 levels"},
      {"objects too deep", NestedObjects(300), "line 1, column 641 (byte offset 640)", "nest deeper"},
      {"nesting that once overflowed the stack", Nested(20000), "byte offset 128", "nest deeper"},
      // Of two problems, the one met first is named.
      {"a syntax error before too deep a nesting", "[1 2, " + Nested(300) + "]", "byte offset 3", "syntax error"},
      {"too deep a nesting before a syntax error", "[" + Nested(300) + ", 1 2]", "byte offset 128", "nest deeper"},
  };
  for (const Hostile& c : cases) {
    const JsonText::Error error = ErrorOf(c.text);
    const std::string what = error.what();
    // Searching backwards from position 0 can match only at the start, so the file name must lead
    // the message.
    EXPECT_EQ(what.rfind("config/x.json: ", 0), 0u) << c.what << ": " << what;
    EXPECT_NE(error.place().find(c.place), std::string::npos) << c.what << ": " << what;
    EXPECT_NE(error.problem().find(c.problem), std::string::npos) << c.what << ": " << what;
    // A message stays on one line even when the text it complains about has several.
    EXPECT_EQ(what.find('\n'), std::string::npos) << c.what << ": " << what;
  }
}

TEST(JsonTextTest, NestingUpToTheBoundIsRead) {
  // 128 opening brackets, the digit and 128 closing ones make 257 characters, so the dump shows
  // that no level was lost.
  EXPECT_EQ(JsonText::Parse(Nested(JsonText::kMaxDepth), "f").dump().size(), 2u * JsonText::kMaxDepth + 1);
  // Brackets inside strings are text, however many.
  EXPECT_EQ(JsonText::Parse("[\"" + std::string(500, '[') + "\\\"{\"]", "f")[0].get<std::string>().size(), 502u);
  // Tiny numbers round to zero rather than fail.
  EXPECT_EQ(JsonText::Parse("[1e-400]", "f")[0].get<double>(), 0.0);
}

// The parser library's own messages repeat the last token read, so they can't be passed on as they
// are. The second text holds raw control characters, which JSON forbids inside strings; the escape
// byte would act on a terminal that shows the log.
TEST(JsonTextTest, MessagesNeverQuoteTheText) {
  for (const std::string& text : {std::string("{\"key\": c41d7e02}"), std::string("[\"a\x01\x1b[2J\"]")}) {
    const std::string what = ErrorOf(text).what();
    EXPECT_EQ(what.find("c41d7e02"), std::string::npos) << what;
    EXPECT_EQ(what.find('\x1b'), std::string::npos) << what;
    EXPECT_EQ(what.find('\x01'), std::string::npos) << what;
  }
}

// Whole numbers count as floats, but 1.0 does not count as an int, whatever its value. The bounds
// are tried one step to either side, and 18446744073709551615 would turn into -1 if it were
// narrowed before the comparison.
TEST(JsonTextTest, FloatsAndIntsWithinTheirTypes) {
  const std::pair<json, bool> floats[] = {
      {1.5, true}, {-3.4e38, true}, {3.5e38, false}, {-1e300, false}, {7, true}, {"1", false}, {nullptr, false},
  };
  for (const auto& [value, fits] : floats) EXPECT_EQ(JsonText::IsFloat(value), fits) << value;
  const std::pair<json, bool> ints[] = {
      {2147483647, true}, {-2147483648LL, true}, {2147483648LL, false}, {-2147483649LL, false},
      {18446744073709551615ULL, false}, {1.0, false}, {true, false},
  };
  for (const auto& [value, fits] : ints) EXPECT_EQ(JsonText::IsInt(value), fits) << value;
}

}  // namespace
}  // namespace engine
