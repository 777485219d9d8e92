/*
 * Checks the measuring and wrapping of UI text, and the fields that give it an outline and a
 * shadow. Tests that need real glyph metrics use a fixture that loads a font and skips when none
 * is installed; the effect fields and the estimating layout are tested without one. Most layout
 * tests set text on a label of known width, then compare its lines, glyphs and preferred size.
 * Further tests cover balanced wrapping, measuring a line again at another size, and rebuilding a
 * layout in place.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Fields.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine {
namespace {

using test::MakeUi;
using test::Rect;

class TextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    font = Font::Get(28);
    // Skipping in SetUp also keeps the test body from running, so the tests may use font without a
    // null check.
    if (!font) GTEST_SKIP() << "no CJK font installed (fonts-noto-cjk)";
  }
  // The width is what the text wraps at. The height of 100 does not cap the preferred height: four
  // lines of more than 28 each already exceed it.
  Text& MakeText(const std::string& content, float width, int size = 28) {
    GameObject& node = MakeUi("label", nullptr, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {width, 100}});
    Text& text = node.AddComponent<Text>();
    text.fontSize(size);
    text.text(content);
    return text;
  }
  test::UiWorld world;
  std::shared_ptr<const Font> font;
};

TEST_F(TextTest, TheFontIsTheCjkFaceWithRealMetrics) {
  EXPECT_FALSE(Font::FileFor(false).empty());
  EXPECT_TRUE(font->HasGlyph(U'中'));
  EXPECT_TRUE(font->HasGlyph(U'A'));
  EXPECT_GT(font->lineSkip(), 28);
  EXPECT_EQ(font->Advance(U'中'), 28);  // ideographs are one em wide
  EXPECT_GT(font->Advance(U'W'), font->Advance(U'i'));
}

TEST_F(TextTest, PreferredHeightIsOneLineSkipPerWrappedLine) {
  Text& text = MakeText("Tap", 400.0f);
  EXPECT_EQ(text.Layout().lines().size(), 1u);
  // Compared with the fixture's font, which holds only because the default size here is the same
  // 28.
  EXPECT_FLOAT_EQ(text.preferredHeight(), static_cast<float>(font->lineSkip()));
}

TEST_F(TextTest, PreferredHeightGrowsWithWrappedLines) {
  Text& text = MakeText("", 240.0f);
  float previous = 0.0f;
  std::size_t previousLines = 0;
  std::string content;
  for (int words = 1; words <= 24; ++words) {
    // The std::string on the right makes the + a string concatenation; the separator is left out
    // before the first word.
    content += (words > 1 ? " " : "") + std::string("punch");
    text.text(content);
    const float height = text.preferredHeight();
    const std::size_t lines = text.Layout().lines().size();
    EXPECT_GE(height, previous) << content;
    // A new line must make the text strictly taller, while a word that still fits may leave the
    // height as it was.
    if (lines > previousLines) {
      EXPECT_GT(height, previous);
    }
    EXPECT_FLOAT_EQ(height, static_cast<float>(lines) * static_cast<float>(font->lineSkip()));
    // The small allowance covers rounding in the summed advances.
    for (const auto& line : text.Layout().lines()) EXPECT_LE(line.width, 240.0f + 0.01f) << content;
    previous = height;
    previousLines = lines;
  }
  EXPECT_GE(previousLines, 4u);
}

TEST_F(TextTest, ANarrowerRectWrapsIntoMoreLines) {
  Text& text = MakeText("The opponent strikes back with a heavy blow", 600.0f);
  const float wide = text.preferredHeight();
  // The rect is changed directly, with no call on the text. The next measurement must notice the
  // new width and not return a height kept from the old one.
  Rect(text.gameObject()).sizeDelta.x = 150.0f;
  EXPECT_GT(text.preferredHeight(), wide);
}

TEST_F(TextTest, ChineseWrapsBetweenCharactersButNotBeforeClosingPunctuation) {
  // Seven ideographs of 28 px each fit into 200 px; the comma may not start a line.
  Text& text = MakeText("一二三四五六七，八九十", 200.0f);
  // Seven ideographs take 196 of the 200 px, so the comma would come eighth and start the second
  // line. It pulls 七 down with it, which leaves six glyphs above.
  const auto& lines = text.Layout().lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].glyphs.size(), 6u);
  EXPECT_EQ(lines[1].glyphs.front().codepoint, U'七');
  EXPECT_EQ(lines[1].glyphs[1].codepoint, U'，');
}

TEST_F(TextTest, NewlinesBreakAndWrapOffKeepsOneLineEach) {
  Text& text = MakeText("first line that is long enough to wrap\nsecond", 120.0f);
  // With wrapping off the only break left is the newline, however narrow the rect is.
  text.wrap(false);
  EXPECT_EQ(text.Layout().lines().size(), 2u);
  text.wrap(true);
  EXPECT_GT(text.Layout().lines().size(), 2u);
}

TEST_F(TextTest, AWordLongerThanTheRectBreaksWhereItMust) {
  Text& text = MakeText("Supercalifragilistic", 100.0f);
  const auto& lines = text.Layout().lines();
  EXPECT_GE(lines.size(), 2u);
  // There is no space to break at, so the word is split between letters; no piece may stick out of
  // the rect.
  for (const auto& line : lines) EXPECT_LE(line.width, 100.01f);
}

TEST_F(TextTest, TagsTakeNoRoomAndColourTheirGlyphs) {
  Text& plain = MakeText("120/95", 400.0f);
  Text& tagged = MakeText("120/<color=#01e2ff>95</color>", 400.0f);
  EXPECT_FLOAT_EQ(tagged.preferredWidth(), plain.preferredWidth());
  // Only the six visible characters become glyphs. The colour index is -1 for the widget's own
  // colour, otherwise a position in the layout's colors().
  const auto& glyphs = tagged.Layout().lines()[0].glyphs;
  ASSERT_EQ(glyphs.size(), 6u);
  EXPECT_EQ(glyphs[0].colorIndex, -1);
  EXPECT_EQ(glyphs[5].colorIndex, 0);
  EXPECT_NEAR(tagged.Layout().colors()[0].b, 1.0f, 1e-4f);
  // With rich text off the tags are ordinary characters and take up room.
  tagged.richText(false);
  EXPECT_GT(tagged.preferredWidth(), plain.preferredWidth());
}

TEST_F(TextTest, RemeasuringAtAnotherSizeKeepsTheGlyphsAndTakesThatSizesAdvances) {
  Text& text = MakeText("<color=#ff0000>Tap</color> 中\tW，  ", 600.0f);
  // The glyph indices used below follow from the text without its tags: T, a, p are 0 to 2, a
  // space 3, 中 4, the tab 5, W 6, the comma 7 and the two trailing spaces 8 and 9.
  const TextLayout::Line& laidOut = text.Layout().lines().at(0);

  TextLayout::Line same;
  // Measuring again with the same font must reproduce the layout exactly, which shows that both
  // use the same rules for advances and hanging spaces.
  TextLayout::Remeasure(laidOut, *font, same);
  ASSERT_EQ(same.glyphs.size(), laidOut.glyphs.size());
  for (std::size_t i = 0; i < same.glyphs.size(); ++i) {
    EXPECT_FLOAT_EQ(same.glyphs[i].x, laidOut.glyphs[i].x) << i;
    EXPECT_FLOAT_EQ(same.glyphs[i].advance, laidOut.glyphs[i].advance) << i;
  }
  EXPECT_FLOAT_EQ(same.width, laidOut.width);

  const std::shared_ptr<const Font> large = Font::Get(42);
  ASSERT_NE(large, nullptr);
  // The target starts out filled with ten glyphs. If the call appended instead of replacing, the
  // count below would be twenty.
  TextLayout::Line remeasured = same;  // reused: nothing of the old contents stays
  TextLayout::Remeasure(laidOut, *large, remeasured);
  ASSERT_EQ(remeasured.glyphs.size(), laidOut.glyphs.size());
  for (std::size_t i = 0; i < remeasured.glyphs.size(); ++i) {
    const TextLayout::Glyph& glyph = remeasured.glyphs[i];
    EXPECT_EQ(glyph.codepoint, laidOut.glyphs[i].codepoint) << i;
    EXPECT_EQ(glyph.colorIndex, laidOut.glyphs[i].colorIndex) << i;
    if (i > 0) {
      // Positions must be built up from the new advances, so they rise strictly from glyph to
      // glyph.
      EXPECT_GT(glyph.x, remeasured.glyphs[i - 1].x) << i;
    }
  }
  EXPECT_EQ(remeasured.glyphs[0].colorIndex, 0);
  EXPECT_FLOAT_EQ(remeasured.glyphs[4].advance, 42.0f);  // the ideograph is one em at that size
  EXPECT_FLOAT_EQ(remeasured.glyphs[5].advance, static_cast<float>(large->Advance(U' ')));  // a tab is a space
  // The trailing spaces hang: the width ends at the comma.
  const TextLayout::Glyph& comma = remeasured.glyphs[7];
  ASSERT_EQ(comma.codepoint, U'，');
  EXPECT_FLOAT_EQ(remeasured.width, comma.x + comma.advance);
  // The size grows by 42 / 28 = 1.5. The lower bound of 1.3 leaves room for advances that do not
  // scale exactly.
  EXPECT_GT(remeasured.width, laidOut.width * 1.3f);
}

struct BalanceCase {
  std::string text;
  float width;
};

// Balanced text keeps its line count and wraps at the narrowest width that
// does, so the last line is no lone word ("我一拳就能把你打下" / "台！").
TEST_F(TextTest, BalancedLinesComeOutEvenWithoutAddingALine) {
  const std::vector<BalanceCase> cases = {
      {"我一拳就能把你打下台！", 206.0f},
      {"观众已经坐满了，今天谁能站到最后？", 206.0f},
      {"The crowd is packed. Who will be the last one standing?", 206.0f},
      {"助力：本回合力量×1.5", 196.0f},
  };
  for (const BalanceCase& c : cases) {
    SCOPED_TRACE(c.text);
    Text& text = MakeText(c.text, c.width, 24);
    // Count and height are stored as plain values before balancing is switched on, since they
    // serve as the reference for the new layout.
    const std::size_t lines = text.Layout().lines().size();
    const float height = text.preferredHeight();
    // A text that fits on one line has nothing to balance and would make the checks below
    // meaningless.
    ASSERT_GT(lines, 1u) << "a case that wraps";
    text.balanced(true);
    const TextLayout& even = text.Layout();
    EXPECT_EQ(even.lines().size(), lines);
    EXPECT_FLOAT_EQ(text.preferredHeight(), height) << "as tall as before";
    float widest = 0.0f;
    for (const auto& line : even.lines()) widest = std::max(widest, line.width);
    // The widest line is the width that balancing settled on. If two pixels less still gave the
    // same number of lines, a narrower wrap would have been possible.
    EXPECT_GT(text.LayoutFor(widest - 2.0f).lines().size(), lines) << "no narrower width keeps the count";
    // Sets a floor relative to the widest line: if that is 200 wide, the last line must reach 90.
    EXPECT_GE(even.lines().back().width, widest * 0.45f) << "the last line is no lone word";
  }
}

TEST_F(TextTest, BalancingLeavesOneLineAndUnwrappedTextAlone) {
  Text& oneLine = MakeText("Hi!", 206.0f, 24);
  oneLine.balanced(true);
  EXPECT_EQ(oneLine.Layout().lines().size(), 1u);
  Text& unwrapped = MakeText("The crowd is packed. Who will be the last one standing?", 206.0f, 24);
  unwrapped.wrap(false);
  unwrapped.balanced(true);
  // The sentence is far wider than 206, so balancing must not bring wrapping back once it is off.
  EXPECT_EQ(unwrapped.Layout().lines().size(), 1u);
}

TEST_F(TextTest, EmptyTextHasNoHeight) {
  Text& text = MakeText("", 200.0f);
  // No text means no height at all, not the height of one blank line.
  EXPECT_FLOAT_EQ(text.preferredHeight(), 0.0f);
}

TEST_F(TextTest, LargerFontsAreTaller) {
  Text& small = MakeText("Hit points 生命", 600.0f, 20);
  Text& large = MakeText("Hit points 生命", 600.0f, 40);
  // Twice the font size should give about twice the extent; 1.8 leaves room for metrics rounded at
  // each size.
  EXPECT_GT(large.preferredHeight(), small.preferredHeight() * 1.8f);
  EXPECT_GT(large.preferredWidth(), small.preferredWidth() * 1.8f);
}

// Both the joined and the hyphenated style are understood. A name that gives only one direction is
// centred in the other: "bottom" is LowerCenter. An unknown name yields an empty optional, not a
// default.
TEST(TextAlignment, NamesInBothStyles) {
  EXPECT_EQ(Text::ParseAlignment("MiddleCenter"), TextAnchor::MiddleCenter);
  EXPECT_EQ(Text::ParseAlignment("center"), TextAnchor::MiddleCenter);
  EXPECT_EQ(Text::ParseAlignment("top-left"), TextAnchor::UpperLeft);
  EXPECT_EQ(Text::ParseAlignment("LowerRight"), TextAnchor::LowerRight);
  EXPECT_EQ(Text::ParseAlignment("bottom"), TextAnchor::LowerCenter);
  EXPECT_FALSE(Text::ParseAlignment("diagonal").has_value());
}

// The outline and shadow fields need no font.
class TextEffectFields : public ::testing::Test {
 protected:
  // Loads the data into a newly made Text, so fields that are absent keep their defaults. A
  // PrefabError thrown by Load passes through to the caller.
  Text& Loaded(const nlohmann::json& data) {
    Text& text = MakeUi("label", nullptr).AddComponent<Text>();
    text.Load(Fields(data, text.gameObject(), "test"));
    return text;
  }
  test::UiWorld world;
};

TEST_F(TextEffectFields, NeitherOutlineNorShadowUnlessAsked) {
  Text& text = Loaded({{"text", "12"}, {"outlineColor", "#ff0000"}, {"shadowColor", "#00ff00"}});
  EXPECT_FLOAT_EQ(text.outlineWidth(), 0.0f);
  EXPECT_EQ(text.shadowOffset(), glm::vec2(0.0f));
  // Colours alone switch nothing on: the outline also needs a width above zero and the shadow an
  // offset other than zero.
  EXPECT_FALSE(text.hasOutline());
  EXPECT_FALSE(text.hasShadow());
}

TEST_F(TextEffectFields, ReadsColoursInBothFormsWidthAndOffset) {
  Text& text = Loaded({{"outlineColor", "#10203080"}, {"outlineWidth", 2.5}, {"shadowColor", {0.1, 0.2, 0.3, 0.4}},
                       {"shadowOffset", {3, -4}}});
  // The eight hex digits give red 0x10 / 255 and alpha 0x80 / 255, while the shadow's array
  // already holds values from 0 to 1.
  EXPECT_NEAR(text.outlineColor().r, 0x10 / 255.0f, 1e-4f);
  EXPECT_NEAR(text.outlineColor().a, 0x80 / 255.0f, 1e-4f);
  EXPECT_FLOAT_EQ(text.outlineWidth(), 2.5f);
  EXPECT_EQ(text.shadowColor(), glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_EQ(text.shadowOffset(), glm::vec2(3.0f, -4.0f));
  EXPECT_TRUE(text.hasOutline());
  EXPECT_TRUE(text.hasShadow());
}

TEST_F(TextEffectFields, DefaultColoursAreBlackOutlineAndHalfBlackShadow) {
  Text& text = Loaded({{"outlineWidth", 1}, {"shadowOffset", {2, -2}}});
  EXPECT_EQ(text.outlineColor(), glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
  // The data gives no colour, so these come from the defaults; the shadow's alpha of 0.5 lets the
  // background show through.
  EXPECT_EQ(text.shadowColor(), glm::vec4(0.0f, 0.0f, 0.0f, 0.5f));
}

TEST_F(TextEffectFields, AnInvisibleColourDrawsNothing) {
  Text& text = Loaded({{"outlineWidth", 3}, {"outlineColor", "#00000000"}, {"shadowOffset", {1, 1}},
                       {"shadowColor", {0, 0, 0, 0}}});
  // Width and offset are set here, so it is the zero alpha alone that turns both effects off.
  EXPECT_FALSE(text.hasOutline());
  EXPECT_FALSE(text.hasShadow());
}

TEST_F(TextEffectFields, BadValuesNameTheField) {
  const struct {
    nlohmann::json data;
    // The field that the error message must name, so that whoever wrote the data can find the
    // mistake.
    const char* field;
  } cases[] = {
      {{{"outlineWidth", -1}}, "outlineWidth"},
      {{{"outlineWidth", "2"}}, "outlineWidth"},
      {{{"outlineWidth", std::numeric_limits<double>::infinity()}}, "outlineWidth"},
      {{{"outlineColor", "#12345"}}, "outlineColor"},
      {{{"shadowColor", "dark"}}, "shadowColor"},
      {{{"shadowOffset", {1}}}, "shadowOffset"},
      {{{"shadowOffset", {1, "2"}}}, "shadowOffset"},
      {{{"shadowOffset", {1, -std::numeric_limits<double>::infinity()}}}, "shadowOffset"},
  };
  for (const auto& c : cases) {
    try {
      Loaded(c.data);
      // Reached only when loading did not throw. An exception of another type is not caught below
      // and fails the test as well.
      ADD_FAILURE() << c.data.dump() << " was accepted";
    } catch (const PrefabError& error) {
      // The search includes the quotes, so a longer name that merely contains the field's name
      // does not count as a match.
      EXPECT_NE(std::string(error.what()).find(std::string("'") + c.field + "'"), std::string::npos) << error.what();
    }
  }
}

TEST_F(TextEffectFields, ANegativeOrNonFiniteWidthSetIsNoOutline) {
  // Starting from 2 shows that the first bad value resets the width and is not simply ignored. The
  // setter replaces bad values with 0, whereas loading them from data throws.
  Text& text = Loaded({{"outlineWidth", 2}});
  for (float width : {-2.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
    text.outlineWidth(width);
    EXPECT_EQ(text.outlineWidth(), 0.0f) << width;
    EXPECT_FALSE(text.hasOutline());
  }
}

TEST(TextLayoutWithoutFont, EstimatesFromTheSize) {
  TextLayout::Options options;
  options.wrapWidth = 100.0f;
  const TextLayout layout = TextLayout::Build("中中中中中中", nullptr, 20, options);
  // Without a font an ideograph is taken to be as wide as the size: 100 / 20 = 5 fit, and the
  // sixth goes to a second line.
  EXPECT_EQ(layout.lines().size(), 2u);  // five 20 px ideographs per line
  EXPECT_GT(layout.lineHeight(), 20.0f);
}

// A layout rebuilt in place, after texts of more or fewer lines and other
// colours, is the one a fresh build gives: nothing of the texts before stays.
TEST(TextLayoutWithoutFont, ARebuildInPlaceMatchesAFreshBuild) {
  TextLayout::Options options;
  options.wrapWidth = 100.0f;
  const char* texts[] = {
      "中中中中中中中中中中中中",  // three lines
      "<color=#ff0000>中</color>中",
      "a b c d e f g h i j k l m n o p",
      "",
      "中\n中\n<color=#00ff00>ab</color>",
      "x",
  };
  // One object goes through all the texts in turn. The order alternates between many and few
  // lines, with and without colours, so leftovers of either kind would show.
  TextLayout kept;
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    const TextLayout fresh = TextLayout::Build(text, nullptr, 20, options);
    kept.Rebuild(text, nullptr, 20, options);
    // Equal line counts are required before the loop indexes both layouts.
    ASSERT_EQ(kept.lines().size(), fresh.lines().size());
    // Stale colours from an earlier text would show here even if no glyph referred to them.
    EXPECT_EQ(kept.colors(), fresh.colors());
    EXPECT_EQ(kept.lineHeight(), fresh.lineHeight());
    for (std::size_t l = 0; l < fresh.lines().size(); ++l) {
      const TextLayout::Line& a = kept.lines()[l];
      const TextLayout::Line& b = fresh.lines()[l];
      // Exact equality is intended: both layouts come from the same input, so their arithmetic
      // should agree to the last bit.
      EXPECT_EQ(a.width, b.width) << "line " << l;
      ASSERT_EQ(a.glyphs.size(), b.glyphs.size()) << "line " << l;
      for (std::size_t g = 0; g < b.glyphs.size(); ++g) {
        EXPECT_EQ(a.glyphs[g].codepoint, b.glyphs[g].codepoint);
        EXPECT_EQ(a.glyphs[g].x, b.glyphs[g].x);
        // Compared per glyph, since a wrong index would pick another colour even when the colour
        // lists agree.
        EXPECT_EQ(a.glyphs[g].colorIndex, b.glyphs[g].colorIndex);
      }
    }
  }
}

}  // namespace
}  // namespace engine
