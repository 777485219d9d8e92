/*
 * Opens the player guide over a small stand-up main screen and checks what each of its five steps
 * highlights, writes, darkens and completes. The fixture lays out the widgets at known canvas
 * positions, then loads the panel and hands it a callback that records into the fixture's
 * counters. Each test reads the panel's parts by path or taps a canvas point, and compares
 * rectangles, texts and counts with what the layout predicts. A completing tap removes the panel
 * by the end of its frame; without one, Close has to run before another step opens, as parts are
 * looked up by name.
 */
#include "game/ui/panels/PlayerGuidePanel.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "game/data/ConfigUtil.h"
#include "game/shell/ClickListener.h"
#include "tests/game/ui/PanelTestSupport.h"

namespace game {
namespace {

using engine::RectTransform;
using util::Util;

// A rectangle given by its middle and its full size in canvas units. kStartButton, for example,
// spans x 160 to 560 and y 195 to 325.
struct Box {
  glm::vec2 centre;
  glm::vec2 size;
};

// Where the five highlighted widgets sit on the canvas. The attribute area
// has no width of its own (its buttons hang off its centre), so it is
// highlighted across the whole screen.
const Box kStartButton{{360, 260}, {400, 130}};
const Box kGauge{{360, 420}, {520, 290}};
const Box kAttributes{{360, 150}, {0, 200}};
const Box kAttributesHighlight{{360, 150}, {720, 200}};
const Box kBossBar{{360, 1120}, {480, 32}};
const glm::vec2 kStaminaButton{180, 150};
// Outside every highlight: the boss bar reaches highest of them and ends at y 1136. A step that
// completes from here therefore takes taps anywhere.
const glm::vec2 kFarCorner{40, 1240};

// A main screen with the five nodes the guide highlights and the stamina
// and power buttons, which a tap on the highlight also clicks.
class PlayerGuidePanelTest : public panel_test::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    // A skip in the base SetUp ends only that function, so this one has to stop itself before it
    // builds on the canvas.
    if (IsSkipped()) return;
    engine::GameObject& screen = Rect("mainuiPanel", &panelRoot->transform(), {}, {});
    Stretch(screen);
    engine::GameObject& startArea = Widget("toBattleTouch", screen, {360, 260}, {440, 150});
    // Child centres count from the parent's lower-left corner. The start area begins at (140,
    // 185), so (220, 75) puts this widget at (360, 260), the centre kStartButton expects.
    Widget("kaidou", startArea, {220, 75}, kStartButton.size);
    engine::GameObject& gauge = Widget("power", screen, kGauge.centre, kGauge.size);
    Stretch(Widget("powerTouch", gauge, {}, {}));
    engine::GameObject& attributes = Rect("attrRoot", &screen.transform(), kAttributes.centre, kAttributes.size);
    // With no width, attrRoot has its lower-left corner at (360, 50). The offsets -180 and 180
    // therefore put the two buttons at (180, 150), which is kStaminaButton, and (540, 150).
    Util::AddClickListener(&Widget("bottomLeftGroup", attributes, {-180, 100}, {300, 150}), [this] { ++staminaUps; });
    Util::AddClickListener(&Widget("bottomRightGroup", attributes, {180, 100}, {300, 150}), [this] { ++powerUps; });
    engine::GameObject& bossRoot = Widget("bossRoot", screen, {360, 1120}, {560, 80});
    // bossRoot begins at (80, 1080), so this lands on kBossBar's centre, (360, 1120).
    Widget("bossSlider", bossRoot, {280, 40}, kBossBar.size);
    // Kept well away from the boss bar, so a highlight placed by this anchor instead of the bar
    // would miss kBossBar.
    Widget("bossGuideGo", screen, {100, 900}, {60, 60});
  }

  engine::GameObject& Widget(const std::string& name, engine::GameObject& parent, glm::vec2 centre, glm::vec2 size) {
    engine::GameObject& node = Rect(name, &parent.transform(), centre, size);
    node.AddComponent<engine::Image>();
    return node;
  }

  PlayerGuidePanel& Open() {
    engine::GameObject* loaded = Util::LoadUi("PlayerGuidePanel");
    // A fatal gtest assertion needs a void function. This one returns a reference, so it throws to
    // end the test.
    if (!loaded) throw std::runtime_error("the guide panel did not load");
    // The reference turns false once the panel is destroyed, which is how the tests see that it
    // has gone.
    guide = engine::RefTo(loaded);
    return *loaded->GetComponent<PlayerGuidePanel>();
  }
  // Opens step `step` as its opener does, with a completion that records.
  PlayerGuidePanel& Show(int step) {
    PlayerGuidePanel& panel = Open();
    if (step == 5) {
      panel.ShowBoss(5, &Node("mainuiPanel/bossRoot/bossSlider"), &Node("mainuiPanel/bossGuideGo"), Done());
    } else if (step == 2 || step == 3) {
      // Steps 2 and 3 complete with a strike strength, so their callback takes a double and keeps
      // the values in order; the other steps only count.
      panel.LoadDataAndShow(step, std::function<void(double)>([this](double per) { strengths.push_back(per); }));
    } else {
      panel.LoadDataAndShow(step, Done());
    }
    return panel;
  }
  std::function<void()> Done() {
    return [this] { ++completions; };
  }
  // Adds both records, so a test looping over the steps need not know which kind of callback a
  // step was given.
  int Completions() const { return completions + static_cast<int>(strengths.size()); }
  // Closes the open panel, so the next one is the only one.
  void Close() {
    // A completing tap may have removed the panel already, hence the check. The frame that follows
    // lets the destruction take effect.
    if (guide) engine::Destroy(*guide);
    Frame();
  }

  engine::GameObject& Part(const std::string& name) { return Node("PlayerGuidePanel/" + name); }
  RectTransform::CanvasRect RectOfPart(const std::string& name) { return RectOf(Part(name)).WorldRect(); }
  std::string StepText() { return Part("msgTxt").GetComponent<engine::Text>()->text(); }
  static std::string Entry(const std::string& id, bool english) {
    auto entry = util::ConfigUtil::GetLanguageConfigById(GameConfigMgr::getInstance().CurrLanguageConfigs(), id);
    // An unknown id gives a readable marker instead of reading an empty entry, so a failed
    // comparison names the id, as in "<missing 22>".
    return entry ? (english ? entry->english : entry->chinese) : "<missing " + id + ">";
  }
  // Whether the topmost thing under `point` is one of the backdrop's panes.
  bool Darkened(glm::vec2 point) {
    engine::Ref<engine::GameObject> top = engine::EventSystem::Current().Raycast(point);
    // The panes are children of huiBg, so the parent is compared, not the hit object itself. A
    // point with nothing under it counts as not darkened.
    return top && top->transform().parent() == &Part("huiBg").transform();
  }

  engine::Ref<engine::GameObject> guide;
  int completions = 0;
  std::vector<double> strengths;
  int staminaUps = 0;
  int powerUps = 0;
};

void ExpectRect(const RectTransform::CanvasRect& rect, const Box& box, const std::string& what) {
  EXPECT_NEAR(rect.Center().x, box.centre.x, 0.01f) << what;
  EXPECT_NEAR(rect.Center().y, box.centre.y, 0.01f) << what;
  EXPECT_NEAR(rect.size.x, box.size.x, 0.01f) << what;
  EXPECT_NEAR(rect.size.y, box.size.y, 0.01f) << what;
}

// The comparisons are strict, so rectangles that only share an edge do not overlap: one ending at
// x 10 and another starting at x 10 are apart.
bool Overlap(const RectTransform::CanvasRect& a, const RectTransform::CanvasRect& b) {
  return a.min.x < b.min.x + b.size.x && b.min.x < a.min.x + a.size.x && a.min.y < b.min.y + b.size.y &&
         b.min.y < a.min.y + a.size.y;
}

TEST_F(PlayerGuidePanelTest, EachStepShowsItsOwnTapAreasAndBackdrop) {
  struct Row {
    int step;
    bool target, huiBg, djpmTarget, djpmGo, bossTarget, bossClick;
  };
  const Row rows[] = {
      {1, true, true, false, false, false, false},   // start button, greyed around
      {2, false, false, true, true, false, false},   // tap anywhere, with the hint
      {3, true, false, true, false, false, false},   // the gauge, tap anywhere
      {4, true, true, false, false, false, false},   // attributes, greyed around
      {5, false, true, false, false, true, true},    // boss bar, its own frame and tap area
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("step " + std::to_string(row.step));
    Show(row.step);
    EXPECT_EQ(Shown("PlayerGuidePanel/target"), row.target);
    EXPECT_EQ(Shown("PlayerGuidePanel/huiBg"), row.huiBg);
    EXPECT_EQ(Shown("PlayerGuidePanel/djpmTarget"), row.djpmTarget);
    EXPECT_EQ(Shown("PlayerGuidePanel/djpmGo"), row.djpmGo);
    EXPECT_EQ(Shown("PlayerGuidePanel/bossTarget"), row.bossTarget);
    EXPECT_EQ(Shown("PlayerGuidePanel/bossClick"), row.bossClick);
    EXPECT_TRUE(Shown("PlayerGuidePanel/maskImg"));
    EXPECT_TRUE(Shown("PlayerGuidePanel/msgTxt"));
    Close();
  }
}

TEST_F(PlayerGuidePanelTest, TheHighlightFitsTheStepsWidgetAndTheTextSitsBesideIt) {
  struct Row {
    int step;
    Box highlight;
    const char* textId;
  };
  // Step 2 is left out because it moves no highlight and writes no text; it has a test of its own.
  const Row rows[] = {
      {1, kStartButton, "22"},
      {3, kGauge, "17"},
      {4, kAttributesHighlight, "23"},  // no width of its own: the screen's width, its own height
      {5, kBossBar, "50"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("step " + std::to_string(row.step));
    Show(row.step);
    ExpectRect(RectOfPart("maskImg"), row.highlight, "maskImg");
    ExpectRect(RectOfPart("huiBg"), row.highlight, "the backdrop's window");
    // Step 5 draws its frame with bossTarget and keeps target hidden, so the frame to measure
    // depends on the step.
    ExpectRect(RectOfPart(row.step == 5 ? "bossTarget" : "target"), row.highlight, "the frame");
    EXPECT_EQ(StepText(), Entry(row.textId, false));
    EXPECT_TRUE(Shown("PlayerGuidePanel/msgRoot"));
    EXPECT_FALSE(Overlap(RectOfPart("msgRoot"), RectOfPart("maskImg"))) << "the text box covers the highlight";
    EXPECT_FALSE(Overlap(RectOfPart("msgTxt"), RectOfPart("maskImg"))) << "the text covers the highlight";
    Close();
  }
}

TEST_F(PlayerGuidePanelTest, TheBackdropDarkensEverythingButTheWindowAndCatchesTapsThere) {
  Show(1);
  Frame();
  EXPECT_FALSE(Darkened(kStartButton.centre));
  // Two points near opposite corners and two close to the window: (360, 340) is 15 above its top
  // edge at 325, and (100, 260) is 60 left of its edge at 160.
  for (const glm::vec2 outside : {glm::vec2{40, 40}, glm::vec2{360, 340}, glm::vec2{100, 260}, glm::vec2{680, 1240}}) {
    EXPECT_TRUE(Darkened(outside)) << outside.x << "," << outside.y;
  }
  TapAt({360, 900});
  EXPECT_EQ(Completions(), 0) << "a tap beside the highlight does not complete the step";
  EXPECT_TRUE(guide);
  TapAt(kStartButton.centre);
  EXPECT_EQ(Completions(), 1);
}

TEST_F(PlayerGuidePanelTest, StepTwoMovesAndWritesNothingAndATapAnywhereStrikesAtSevenTenths) {
  // Open and LoadDataAndShow are called apart here, where Show would join them, so the panel's
  // state as loaded can be recorded in between.
  PlayerGuidePanel& panel = Open();
  const RectTransform::CanvasRect maskBefore = RectOfPart("maskImg");
  const RectTransform::CanvasRect targetBefore = RectOfPart("target");
  const std::string textBefore = StepText();
  // Drops what was logged before, so the count below covers this one call.
  log.Clear();
  panel.LoadDataAndShow(2, std::function<void(double)>([this](double per) { strengths.push_back(per); }));

  ExpectRect(RectOfPart("maskImg"), {maskBefore.Center(), maskBefore.size}, "maskImg");
  ExpectRect(RectOfPart("target"), {targetBefore.Center(), targetBefore.size}, "target");
  EXPECT_EQ(StepText(), textBefore);
  EXPECT_FALSE(Shown("PlayerGuidePanel/msgRoot")) << "no empty text box";
  EXPECT_EQ(log.Count("LoadDataAndShow"), 0);

  TapAt(kFarCorner);
  ASSERT_EQ(strengths.size(), 1u);
  // The strength is the float 0.7 widened to double, compared exactly. A double 0.7 would differ
  // by about 0.00000001 and fail both checks.
  EXPECT_EQ(strengths[0], 0.699999988079071);
  EXPECT_EQ(strengths[0], static_cast<double>(0.7f));
  EXPECT_EQ(completions, 0);
}

TEST_F(PlayerGuidePanelTest, StepThreeStrikesAtExactlyTwoWhereverTheTapLands) {
  for (const glm::vec2 at : {kGauge.centre, kFarCorner}) {
    strengths.clear();
    // No Close is needed between the passes: each tap completes the step, and that removes the
    // panel.
    Show(3);
    TapAt(at);
    EXPECT_EQ(strengths, std::vector<double>{2.0}) << at.x << "," << at.y;
  }
}

TEST_F(PlayerGuidePanelTest, OneTapCompletesAStepOnceAndTheNextTapFindsNothing) {
  const struct {
    int step;
    glm::vec2 at;
  } rows[] = {{1, kStartButton.centre}, {2, kFarCorner}, {3, kGauge.centre}, {4, kStaminaButton}, {5, kFarCorner}};
  for (const auto& row : rows) {
    SCOPED_TRACE("step " + std::to_string(row.step));
    completions = 0;
    strengths.clear();
    staminaUps = 0;
    Show(row.step);
    TapAt(row.at);  // press, release and click in one frame
    EXPECT_EQ(Completions(), 1);
    // Checked before the second tap, because with the guide gone that tap is free to reach the
    // button itself.
    EXPECT_EQ(staminaUps, row.step == 4 ? 1 : 0) << "one upgrade through the step-4 highlight";
    EXPECT_FALSE(guide) << "the panel is gone at the end of the tap's frame";
    TapAt(row.at);
    EXPECT_EQ(Completions(), 1);
  }
  // Never reset in the loop, so it covers all five steps: no tap may upgrade power.
  EXPECT_EQ(powerUps, 0);
}

TEST_F(PlayerGuidePanelTest, TheStepFourTapUpgradesTheButtonUnderTheFingerOnce) {
  Show(4);
  // Both taps are queued before a frame runs, so the second is handled while the panel still
  // exists. It must neither complete the step again nor pass another click to the button.
  engine::EventSystem::Current().QueueTap(kStaminaButton);
  engine::EventSystem::Current().QueueTap(kStaminaButton);  // a second tap before the panel is gone
  Frame();
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(staminaUps, 1);
  EXPECT_EQ(powerUps, 0);
}

TEST_F(PlayerGuidePanelTest, CompletingByHandTwiceRunsTheCompletionOnce) {
  PlayerGuidePanel& panel = Show(3);
  // Calling the handler directly skips the event system, so the panel's own guard against a second
  // completion is what gets tested.
  panel.OnNextClick();
  panel.OnNextClick();
  EXPECT_EQ(strengths, std::vector<double>{2.0});
  TapAt(kGauge.centre);  // the same frame's leftovers: the panel is not gone yet
  EXPECT_EQ(strengths.size(), 1u);
}

TEST_F(PlayerGuidePanelTest, TheBossStepHighlightsTheBarWhateverItsGuideAnchor) {
  // The cast gives both list elements one type; a bare nullptr would stop the loop's list type
  // from being deduced.
  for (engine::GameObject* anchor : {&Node("mainuiPanel/bossGuideGo"), static_cast<engine::GameObject*>(nullptr)}) {
    // Cleared on each pass, so lines logged with the first anchor cannot satisfy the checks for
    // the null one.
    log.Clear();
    Open().ShowBoss(5, &Node("mainuiPanel/bossRoot/bossSlider"), anchor, Done());
    ExpectRect(RectOfPart("maskImg"), kBossBar, "maskImg");
    EXPECT_FALSE(Shown("PlayerGuidePanel/target"));
    EXPECT_TRUE(log.Contains("ShowBoss.idx=5"));
    EXPECT_TRUE(log.Contains("bossTarget.true"));
    EXPECT_TRUE(log.Contains("LoadDataAndShow.idx=5,ui=mainuiPanel/bossRoot/bossSlider"));
    Close();
  }
}

TEST_F(PlayerGuidePanelTest, LogsTheStepAndWhatItHighlights) {
  Show(1);
  EXPECT_TRUE(log.Contains("LoadDataAndShow.idx=1"));
  EXPECT_TRUE(log.Contains("LoadDataAndShow.idx=1,ui=mainuiPanel/toBattleTouch/kaidou"));
  // The logged position is the widget's canvas centre, not its (220, 75) inside the start area.
  EXPECT_TRUE(log.Contains("LoadDataAndShow.uipos=(360.0, 260.0)"));
  EXPECT_TRUE(log.Contains("LoadDataAndShow.sizeDelta=(400.0, 130.0)"));
}

TEST_F(PlayerGuidePanelTest, TextsAndTheTapHintFollowTheLanguage) {
  for (const bool english : {false, true}) {
    SCOPED_TRACE(english ? "English" : "Chinese");
    // Set before the panel opens, since the text and the hint picture are read straight after
    // opening.
    progress().CurrLanguageType(english ? LanguageType::en : LanguageType::ch);
    for (const int step : {1, 3, 4, 5}) {
      Show(step);
      EXPECT_EQ(StepText(), Entry(PlayerGuidePanel::GetEnglishId(step), english)) << "step " << step;
      Close();
    }
    // Step 2 writes no text, so its language shows in the picture of the tap hint.
    Show(2);
    const auto& hint = Part("djpmGo/tip").GetComponent<engine::Image>()->sprite();
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->name(), english ? "ui/atlas/icon/mainui_dianjipingmu_en" : "ui/atlas/icon/mainui_dianjipingmu");
    Close();
  }
}

TEST_F(PlayerGuidePanelTest, EveryStepHasItsTextInBothLanguages) {
  // Numbers outside 1 to 5 answer "0". Step 2 has an id and an entry although the panel does not
  // write it.
  const std::pair<int, const char*> ids[] = {{1, "22"}, {2, "21"}, {3, "17"}, {4, "23"}, {5, "50"},
                                             {0, "0"},  {6, "0"},  {-1, "0"}};
  for (const auto& [step, id] : ids) EXPECT_EQ(PlayerGuidePanel::GetEnglishId(step), id) << step;
  for (int step = 1; step <= 5; ++step) {
    const auto entry = util::ConfigUtil::GetLanguageConfigById(progress().CurrLanguageConfigs(),
                                                               PlayerGuidePanel::GetEnglishId(step));
    ASSERT_TRUE(entry) << "step " << step;
    EXPECT_FALSE(entry->chinese.empty());
    EXPECT_FALSE(entry->english.empty());
  }
}

TEST_F(PlayerGuidePanelTest, AMissingWidgetLeavesTheTextAndTheTap) {
  // Removed at once, not at the end of a frame, so the panel opened next already finds no gauge.
  Node("mainuiPanel/power").DestroyNow();
  Show(3);
  EXPECT_TRUE(log.Contains("no widget to highlight at ui=mainuiPanel/power"));
  EXPECT_EQ(StepText(), Entry("17", false));
  // Far from where the gauge was: the tap area does not depend on the missing widget, and the
  // strength is still 2.
  TapAt(kFarCorner);
  EXPECT_EQ(strengths, std::vector<double>{2.0});
}

}  // namespace
}  // namespace game
