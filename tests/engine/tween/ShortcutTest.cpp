/*
 * Runs the tween shortcuts on a staged UI node through real application frames, then compares the
 * driven property, and where it matters its neighbours, with fixed values. The table pairs a
 * function that starts a tween with one that checks the result; the parameterised test builds a
 * new Stage, starts the tween, runs past its duration and calls the check. The fixture creates the
 * scene before a Stage creates its objects. A separate test lets two tweens of different length
 * share one transform.
 */
#include "engine/tween/Tweens.h"

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

void ExpectVec(const glm::vec3& actual, const glm::vec3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// A UI node under a parent placed at (10, 0, 0) with scale 2, carrying a
// Graphic, so every shortcut has something to drive.
struct Stage {
  // Members are initialised in the order they are declared: node needs parent's transform, and the
  // three references below need node, so the order must stay.
  GameObject& parent = GameObject::Create("parent");
  GameObject& node = GameObject::Create("node", std::make_unique<RectTransform>(), &parent.transform());
  Graphic& graphic = node.AddComponent<Graphic>();
  Transform& transform = node.transform();
  // The unchecked cast holds because node was created with a RectTransform as its transform.
  RectTransform& rect = static_cast<RectTransform&>(node.transform());
  Stage() {
    parent.transform().localPosition({10.0f, 0.0f, 0.0f});
    // Three different coordinates, so a single-axis tween that writes a wrong axis shows up in the
    // check.
    transform.localPosition({1.0f, 2.0f, 3.0f});
    transform.localScale({1.0f, 1.0f, 1.0f});
    graphic.color({0.2f, 0.4f, 0.6f, 1.0f});
  }
};

// Each shortcut, run to its end: what it must have set and what it must
// have left alone.
struct ShortcutCase {
  const char* name;
  std::function<TweenHandle(Stage&)> start;
  std::function<void(Stage&)> check;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ShortcutCase. Failures then show the case's name instead of the raw bytes of the struct.
void PrintTo(const ShortcutCase& c, std::ostream* os) { *os << c.name; }

class ShortcutTest : public testing::TestWithParam<ShortcutCase> {
 protected:
  ShortcutTest() { app.Scenes().CreateScene("t"); }
  Application app;
};

TEST_P(ShortcutTest, DrivesItsPropertyToTheEndValue) {
  Stage stage;
  const TweenHandle tween = GetParam().start(stage);
  // Thirty steps of 1/60 s make up the 0.5 s the shortcuts take. The 31st absorbs rounding in the
  // summed time, which could otherwise leave the tween just short of its end.
  for (int i = 0; i < 31; ++i) app.RunFrame(1.0f / 60.0f);
  EXPECT_FALSE(tween.IsPlaying());
  GetParam().check(stage);
}

// The table is built before any test runs, so its lambdas capture nothing and receive the Stage as
// an argument.
const ShortcutCase kShortcuts[] = {
    {"MoveIsInWorldSpace", [](Stage& s) { return Tweens::DOMove(s.transform, {12.0f, 1.0f, 0.0f}, 0.5f); },
     [](Stage& s) {
       ExpectVec(s.transform.position(), {12.0f, 1.0f, 0.0f});
       // The parent's offset separates the two spaces: world (12, 1, 0) less (10, 0, 0) is local
       // (2, 1, 0). A tween that wrote the target as a local position would fail here.
       ExpectVec(s.transform.localPosition(), {2.0f, 1.0f, 0.0f});
     }},
    {"LocalMove", [](Stage& s) { return Tweens::DOLocalMove(s.transform, {4.0f, 5.0f, 6.0f}, 0.5f); },
     [](Stage& s) { ExpectVec(s.transform.localPosition(), {4.0f, 5.0f, 6.0f}); }},
    {"LocalMoveXOnlyTouchesX", [](Stage& s) { return Tweens::DOLocalMoveX(s.transform, -1.0f, 0.5f); },
     [](Stage& s) { ExpectVec(s.transform.localPosition(), {-1.0f, 2.0f, 3.0f}); }},
    {"LocalMoveYOnlyTouchesY", [](Stage& s) { return Tweens::DOLocalMoveY(s.transform, 20.0f, 0.5f); },
     [](Stage& s) { ExpectVec(s.transform.localPosition(), {1.0f, 20.0f, 3.0f}); }},
    {"LocalMoveZOnlyTouchesZ", [](Stage& s) { return Tweens::DOLocalMoveZ(s.transform, 0.0f, 0.5f); },
     [](Stage& s) { ExpectVec(s.transform.localPosition(), {1.0f, 2.0f, 0.0f}); }},
    {"ScaleByVector", [](Stage& s) { return Tweens::DOScale(s.transform, glm::vec3(1.0f, 2.0f, 3.0f), 0.5f); },
     [](Stage& s) { ExpectVec(s.transform.localScale(), {1.0f, 2.0f, 3.0f}); }},
    {"ScaleByFactor", [](Stage& s) { return Tweens::DOScale(s.transform, 1.2f, 0.5f); },
     [](Stage& s) { ExpectVec(s.transform.localScale(), {1.2f, 1.2f, 1.2f}); }},
    {"ScaleXOnlyTouchesX", [](Stage& s) { return Tweens::DOScaleX(s.transform, 0.3f, 0.5f); },
     [](Stage& s) { ExpectVec(s.transform.localScale(), {0.3f, 1.0f, 1.0f}); }},
    {"LocalRotate", [](Stage& s) { return Tweens::DOLocalRotate(s.transform, {0.0f, 0.0f, -108.0f}, 0.5f); },
     [](Stage& s) { EXPECT_NEAR(s.transform.localEulerAngles().z, -108.0f, 1e-2f); }},
    {"FadeKeepsTheColour", [](Stage& s) { return Tweens::DOFade(s.graphic, 0.01f, 0.5f); },
     [](Stage& s) {
       EXPECT_FLOAT_EQ(s.graphic.alpha(), 0.01f);
       ExpectVec(glm::vec3(s.graphic.color()), {0.2f, 0.4f, 0.6f});
     }},
    {"Colour", [](Stage& s) { return Tweens::DOColor(s.graphic, {1.0f, 0.0f, 0.0f, 0.5f}, 0.5f); },
     [](Stage& s) {
       ExpectVec(glm::vec3(s.graphic.color()), {1.0f, 0.0f, 0.0f});
       EXPECT_FLOAT_EQ(s.graphic.alpha(), 0.5f);
     }},
    {"AnchorPos", [](Stage& s) { return Tweens::DOAnchorPos(s.rect, {-70.0f, 80.0f}, 0.5f); },
     [](Stage& s) {
       EXPECT_FLOAT_EQ(s.rect.anchoredPosition.x, -70.0f);
       EXPECT_FLOAT_EQ(s.rect.anchoredPosition.y, 80.0f);
     }},
};

// The case name becomes part of the test name, so it must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Shortcuts, ShortcutTest, testing::ValuesIn(kShortcuts),
                         [](const testing::TestParamInfo<ShortcutCase>& info) { return std::string(info.param.name); });

TEST(ShortcutAxesTest, TweensOnDifferentAxesOfOneObjectDoNotUndoEachOther) {
  Application app;
  app.Scenes().CreateScene("t");
  Transform& transform = GameObject::Create("effect").transform();
  Tweens::DOLocalMoveX(transform, 10.0f, 0.5f);
  Tweens::DOLocalMoveY(transform, 200.0f, 1.0f);
  // The X tween ends at 0.5 s while Y runs on to 1 s. If Y wrote back a whole position remembered
  // from its start, X would be pulled away from 10 in the second half.
  for (int i = 0; i < 61; ++i) app.RunFrame(1.0f / 60.0f);
  ExpectVec(transform.localPosition(), {10.0f, 200.0f, 0.0f});
}

}  // namespace
}  // namespace engine
