/*
 * Checks how colour and style tags in a string are turned into coloured runs or removed, and how
 * colour strings are parsed. Tables of inputs drive the tests. Parsing is run twice per case, once
 * into a new vector and once into a vector reused from the cases before, and both results must
 * match the same expectation. Malformed tags are expected to come back as visible text, not as
 * errors.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/RichText.h"
#include "engine/ui/UiColor.h"

namespace engine {
namespace {

// Turns 0 to 255 channels into 0 to 1, alpha included: 0x80 becomes 128 / 255, about 0.502.
glm::vec4 Rgb(int r, int g, int b, int a = 255) {
  return glm::vec4(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), static_cast<float>(a)) / 255.0f;
}

void ExpectColor(const std::optional<glm::vec4>& actual, glm::vec4 expected) {
  // Stops before the empty optional is dereferenced. ASSERT leaves only this helper; the calling
  // test goes on.
  ASSERT_TRUE(actual.has_value());
  for (int i = 0; i < 4; ++i) EXPECT_NEAR((*actual)[i], expected[i], 1e-4f);
}

// A run as the test expects it: its text and, for tagged text, its colour.
struct ExpectedRun {
  std::string text;
  // Empty means that the run has no colour of its own and takes the widget's.
  std::optional<glm::vec4> color;
};

TEST(RichText, ParseSplitsTheTextIntoRunsOfOneColour) {
  const glm::vec4 red = Rgb(255, 0, 0);
  const struct {
    const char* name;
    const char* text;
    std::vector<ExpectedRun> runs;
  } cases[] = {
      {"plain text is one run in the widget colour", "hello 你好", {{"hello 你好", {}}}},
      {"colour tags split the text into runs",
       "120/<color=#01e2ff>95</color>",
       {{"120/", {}}, {"95", Rgb(0x01, 0xe2, 0xff)}}},
      {"eight-digit colours carry alpha", "<color=#FF000080>half</color>", {{"half", Rgb(255, 0, 0, 0x80)}}},
      {"tags nest and named colours work",
       "a<color=red>b<color=#00ff00>c</color>d</color>e",
       {{"a", {}}, {"b", red}, {"c", Rgb(0, 255, 0)}, {"d", red}, {"e", {}}}},
      // The last </color> closes the inner tag; the outer one never closes.
      {"a closing tag closes the nearest open one",
       "<color=#0000ff>x<color=#ff0000>y</color>",
       {{"<color=#0000ff>x", {}}, {"y", red}}},
      {"a colour that is no colour is text", "<color=#zzzzzz>x</color>", {{"<color=#zzzzzz>x</color>", {}}}},
  };
  // Parsed afresh, and into runs that the cases before left behind, longer
  // or shorter: what they held shows nowhere.
  std::vector<RichText::Run> kept;
  // The order of the cases matters for the reused vector: a one-run case after a five-run case
  // would reveal old runs. In the nested case "d" must be red again, because closing the green tag
  // returns to the colour around it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto fresh = RichText::Parse(c.text);
    // The returned count says how many entries of kept are valid. The vector's own size is not
    // compared, and entries past the count are not read.
    const std::size_t count = RichText::ParseInto(c.text, kept);
    // These two must be ASSERT: the loop below indexes both results and the expected runs with one
    // index.
    ASSERT_EQ(fresh.size(), c.runs.size());
    ASSERT_EQ(count, c.runs.size());
    for (std::size_t i = 0; i < fresh.size(); ++i) {
      const RichText::Run* both[] = {&fresh[i], &kept[i]};
      for (const RichText::Run* run : both) {
        EXPECT_EQ(run->text, c.runs[i].text) << "run " << i;
        if (c.runs[i].color) {
          ExpectColor(run->color, *c.runs[i].color);
        } else {
          EXPECT_FALSE(run->color.has_value()) << "run " << i;
        }
      }
    }
  }
}

TEST(RichText, StripShowsMalformedTagsAsTextAndDropsStyleTags) {
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {
      {"<color=#12>x</color>", "<color=#12>x</color>"},  // bad colour: both are text
      {"<color=#ff0000>never closed", "<color=#ff0000>never closed"},
      {"stray</color> close", "stray</color> close"},
      {"a < b > c", "a < b > c"},
      {"<colour=#ff0000>x</colour>", "<colour=#ff0000>x</colour>"},
      {"<color=#ff0000 x</color>", "<color=#ff0000 x</color>"},
      {"<b>bold</b> <i>it</i> <size=40>big</size>", "bold it big"},
      {"<b=1>x</b>", "<b=1>x</b>"},  // a valued <b> is no tag; its </b> has no partner
  };
  // Style tags vanish but their content stays. A tag that is not accepted is kept literally
  // together with its closing tag, so a typing mistake is visible on screen.
  for (const auto& c : cases) EXPECT_EQ(RichText::Strip(c.text), c.shown) << c.text;
}

TEST(UiColorParse, HexNamesAndJunk) {
  const struct {
    // A function pointer lets a row choose its parser: ParseHex is tested on the # form, Parse on
    // names regardless of case.
    std::optional<glm::vec4> (*parse)(std::string_view);
    const char* text;
    std::optional<glm::vec4> color;
  } cases[] = {
      {UiColor::ParseHex, "#ffffff", glm::vec4(1.0f)},
      {UiColor::Parse, "WHITE", glm::vec4(1.0f)},
      {UiColor::ParseHex, "ffffff", {}},
      {UiColor::ParseHex, "#fff", {}},
      {UiColor::Parse, "chartreuse-ish", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // A row without a colour expects rejection. That covers a missing #, the three-digit short
    // form and an unknown name.
    if (c.color) {
      ExpectColor(c.parse(c.text), *c.color);
    } else {
      EXPECT_FALSE(c.parse(c.text).has_value());
    }
  }
}

}  // namespace
}  // namespace engine
