#include <gtest/gtest.h>

#include "engine/ui/RichText.h"
#include "engine/ui/UiColor.h"

namespace engine {
namespace {

glm::vec4 Rgb(int r, int g, int b, int a = 255) {
  return glm::vec4(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), static_cast<float>(a)) / 255.0f;
}

void ExpectColor(const std::optional<glm::vec4>& actual, glm::vec4 expected) {
  ASSERT_TRUE(actual.has_value());
  for (int i = 0; i < 4; ++i) EXPECT_NEAR((*actual)[i], expected[i], 1e-4f);
}

TEST(RichText, PlainTextIsOneRunInTheWidgetColour) {
  const auto runs = RichText::Parse("hello 你好");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].text, "hello 你好");
  EXPECT_FALSE(runs[0].color.has_value());
}

TEST(RichText, ColorTagsSplitTheTextIntoRuns) {
  const auto runs = RichText::Parse("120/<color=#01e2ff>95</color>");
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].text, "120/");
  EXPECT_FALSE(runs[0].color.has_value());
  EXPECT_EQ(runs[1].text, "95");
  ExpectColor(runs[1].color, Rgb(0x01, 0xe2, 0xff));
}

TEST(RichText, EightDigitColoursCarryAlpha) {
  const auto runs = RichText::Parse("<color=#FF000080>half</color>");
  ASSERT_EQ(runs.size(), 1u);
  ExpectColor(runs[0].color, Rgb(255, 0, 0, 0x80));
}

TEST(RichText, TagsNestAndNamedColoursWork) {
  const auto runs = RichText::Parse("a<color=red>b<color=#00ff00>c</color>d</color>e");
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(runs[0].text + runs[1].text + runs[2].text + runs[3].text + runs[4].text, "abcde");
  ExpectColor(runs[1].color, Rgb(255, 0, 0));
  ExpectColor(runs[2].color, Rgb(0, 255, 0));
  ExpectColor(runs[3].color, Rgb(255, 0, 0));
  EXPECT_FALSE(runs[4].color.has_value());
}

TEST(RichText, MalformedTagsAreShownAsText) {
  EXPECT_EQ(RichText::Strip("<color=#12>x</color>"), "<color=#12>x</color>");  // bad colour: both are text
  EXPECT_EQ(RichText::Strip("<color=#ff0000>never closed"), "<color=#ff0000>never closed");
  EXPECT_EQ(RichText::Strip("stray</color> close"), "stray</color> close");
  EXPECT_EQ(RichText::Strip("a < b > c"), "a < b > c");
  EXPECT_EQ(RichText::Strip("<colour=#ff0000>x</colour>"), "<colour=#ff0000>x</colour>");
  EXPECT_EQ(RichText::Strip("<color=#ff0000 x</color>"), "<color=#ff0000 x</color>");
  const auto runs = RichText::Parse("<color=#zzzzzz>x</color>");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_FALSE(runs[0].color.has_value());
}

TEST(RichText, AClosingTagClosesTheNearestOpenOne) {
  const auto runs = RichText::Parse("<color=#0000ff>x<color=#ff0000>y</color>");
  // The last </color> closes the inner tag; the outer one never closes.
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].text, "<color=#0000ff>x");
  EXPECT_FALSE(runs[0].color.has_value());
  EXPECT_EQ(runs[1].text, "y");
  ExpectColor(runs[1].color, Rgb(255, 0, 0));
}

TEST(RichText, BoldItalicAndSizeTagsAreDropped) {
  EXPECT_EQ(RichText::Strip("<b>bold</b> <i>it</i> <size=40>big</size>"), "bold it big");
  EXPECT_EQ(RichText::Strip("<b=1>x</b>"), "<b=1>x</b>");  // a valued <b> is no tag; its </b> has no partner
}

TEST(UiColorParse, HexNamesAndJunk) {
  ExpectColor(UiColor::ParseHex("#ffffff"), glm::vec4(1.0f));
  ExpectColor(UiColor::Parse("WHITE"), glm::vec4(1.0f));
  EXPECT_FALSE(UiColor::ParseHex("ffffff").has_value());
  EXPECT_FALSE(UiColor::ParseHex("#fff").has_value());
  EXPECT_FALSE(UiColor::Parse("chartreuse-ish").has_value());
}

}  // namespace
}  // namespace engine
