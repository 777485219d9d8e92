/*
 * Exercises the shell's static helpers, from money text and random ranges to loading panels,
 * effects and enemy models and binding listeners. The money and random tests need no engine set-up
 * and use no fixture, while the rest run on the shell fixture with its own asset root and scene.
 * Those that load write their template first, call the helper, then inspect the resulting node's
 * parent, placement and components. Failures are expected to give null or leave the target
 * unchanged, with a log line as evidence. The enemy tests also need a registered behaviour name
 * and a controller file before a model is loaded.
 */
#include "game/shell/Util.h"

#include <set>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "tests/game/shell/ShellTestSupport.h"

namespace game::util {
namespace {

using shell_test::ShellTest;

// Compares each component with a small tolerance, so rounding in transform arithmetic does not
// fail a placement check.
void ExpectVec(const glm::vec3& actual, const glm::vec3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(GetMoneyShowTest, AbbreviatesToFiveCharactersAndAUnit) {
  // The number is cut, not rounded: 12345 / 1000 is 12.345, whose first five characters give
  // "12.34K", and 999999 gives "999.9K" rather than 1000K. Values below 1000, negative ones
  // included, are shown whole. The last row is the largest 32-bit int.
  const struct {
    int money;
    const char* text;
  } cases[] = {
      {999, "999"},        {1000, "1K"},        {1500, "1.5K"},       {12345, "12.34K"},
      {999999, "999.9K"},  {1234567, "1.234M"}, {2500000, "2.5M"},    {-5, "-5"},
      {0, "0"},            {-5000, "-5000"},    {1000000, "1M"},      {2147483647, "2.147B"},
  };
  for (const auto& c : cases) EXPECT_EQ(Util::GetMoneyShow(c.money), c.text) << c.money;
}

TEST(GetMoneyShowTest, LogsTheQuotientUnitAndCutText) {
  engine::Log::Capture log;
  // The returned text is ignored here; the log shows the quotient 1.234567 before the cut and
  // 1.234 after it.
  Util::GetMoneyShow(1234567);
  EXPECT_TRUE(log.Contains("money=1234567"));
  EXPECT_TRUE(log.Contains("_val=1.234567,unit=M,moneyStr=1.234"));
}

TEST(RandomTest, IntExcludesItsMaximumAndFloatStaysInsideBothEnds) {
  // A fixed seed makes the draws the same on every run, so the test cannot fail by chance now and
  // then.
  engine::Random::Seed(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    seen.insert(Util::GetRandomInt(1, 5));
    const float f = Util::GetRandomFloat(0.25f, 0.5f);
    ASSERT_GE(f, 0.25f);
    ASSERT_LE(f, 0.5f);
  }
  // Comparing the whole set proves two things: 5 was never drawn, and each of 1 to 4 was. With
  // 2000 draws over four values, leaving one out is practically impossible.
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4}));
}

class UtilTest : public ShellTest {};

TEST_F(UtilTest, SetSpriteLoadsOnceAndAMissLeavesTheImageAsItWas) {
  assets.Png("ui/atlas/icon/mainui_jinbi");
  engine::GameObject& node = engine::GameObject::Create("coin", std::make_unique<engine::RectTransform>(), nullptr);
  auto& image = node.AddComponent<engine::Image>();
  const int before = engine::Sprite::LoadCount();
  // The name comes first and the folder second; together they lead to
  // "ui/atlas/icon/mainui_jinbi".
  Util::SetSprite(image, "mainui_jinbi", "icon");
  Util::SetSprite(image, "mainui_jinbi", "icon");
  EXPECT_EQ(engine::Sprite::LoadCount() - before, 1);
  const auto shown = image.sprite();
  ASSERT_NE(shown, nullptr);

  Util::SetSprite(image, "mainui_nothing", "head");
  // A failed lookup must not clear the picture, so the image still holds the very same sprite
  // object as before.
  EXPECT_EQ(image.sprite(), shown);
  EXPECT_TRUE(log.Contains("spriteName=mainui_nothing,folder=head/"));
}

TEST_F(UtilTest, LoadUiPutsThePanelUnderTheRootWithZeroedPlacement) {
  // Position, rotation, scale and size are all set away from their defaults, so a placement value
  // the helper forgot to reset would show up below.
  assets.Json("ui/panel/ResultPanel",
              {{"name", "ResultPanel"},
               {"position", {30, 40, 5}},
               {"rotation", {0, 0, 45}},
               {"scale", {2, 2, 2}},
               {"rect", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"size", {-20, 64}}}}});
  engine::GameObject& root = engine::GameObject::Create("panelRoot", std::make_unique<engine::RectTransform>(), nullptr);
  // The root is moved and scaled as well: a panel attached so as to keep its world placement would
  // end up with local values other than zero and one.
  root.transform().localPosition({100.0f, 200.0f, 0.0f});
  root.transform().localScale({0.5f, 0.5f, 0.5f});
  // The root has to be set before the load, because it is the parent that the new panel is put
  // under.
  Util::SetRootPanel(engine::RefTo(&root.transform()));

  engine::GameObject* panel = Util::LoadUi("ResultPanel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->transform().parent(), &root.transform());
  ExpectVec(panel->transform().localPosition(), glm::vec3(0.0f));
  ExpectVec(panel->transform().localScale(), glm::vec3(1.0f));
  // The quaternion constructor takes w first, so this is the identity, and the template's 45
  // degree turn is gone.
  EXPECT_EQ(panel->transform().localRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  auto* rect = dynamic_cast<engine::RectTransform*>(&panel->transform());
  ASSERT_NE(rect, nullptr);
  // With anchors at 0 and 1 the size is a difference from the parent's, so zero instead of (-20,
  // 64) makes the panel exactly as large as the root.
  EXPECT_EQ(rect->sizeDelta, glm::vec2(0.0f));
  EXPECT_EQ(rect->rectSize(), root.GetComponent<engine::RectTransform>()->rectSize());
}

TEST_F(UtilTest, LoadUiOfAMissingPanelLogsAndGivesNothing) {
  EXPECT_EQ(Util::LoadUi("NoSuchPanel"), nullptr);
  EXPECT_TRUE(log.Contains("panel is null"));
}

TEST_F(UtilTest, LoadEffectOffsetsItAndTakesUnitScaleForZero) {
  // The template's own position and scale must both be replaced by the values passed to the
  // helper.
  assets.Json("eff/effects/hit_eff", {{"name", "hit_eff"}, {"position", {9, 9, 9}}, {"scale", {3, 3, 3}}});
  engine::GameObject& fighter = engine::GameObject::Create("fighter");
  fighter.transform().localPosition({5.0f, 0.0f, 0.0f});
  // Only a scale that is zero in all three components is taken as one. The third row, (0, 0, 1),
  // is kept as given, which shows that the test is on the whole vector and not on each component.
  const struct {
    glm::vec3 scale;
    glm::vec3 expected;
  } cases[] = {{glm::vec3(0.0f), glm::vec3(1.0f)}, {glm::vec3(2.0f), glm::vec3(2.0f)},
               {glm::vec3(0.0f, 0.0f, 1.0f), glm::vec3(0.0f, 0.0f, 1.0f)}};
  for (const auto& c : cases) {
    engine::GameObject* effect = Util::LoadEffect(&fighter.transform(), "hit_eff", {0.0f, 1.5f, 0.0f}, c.scale);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->transform().parent(), &fighter.transform());
    ExpectVec(effect->transform().localPosition(), {0.0f, 1.5f, 0.0f});
    ExpectVec(effect->transform().localScale(), c.expected);
  }
  EXPECT_EQ(Util::LoadEffect(&fighter.transform(), "no_eff", glm::vec3(0.0f), glm::vec3(0.0f)), nullptr);
  // One child for each of the three rows; the failed load added none.
  EXPECT_EQ(fighter.transform().childCount(), 3);
}

// Stands in for the battle layer's opponent behaviour, which the shell
// knows only by its registered name.
class FakeEnemyAI : public engine::Component {};

class EnemyModelTest : public UtilTest {
 protected:
  // Registering the fake under "EnemyAI" lets both the templates and the helper create it by name.
  // The controller declares a trigger and a bool because the animator helper test sets one of
  // each.
  void SetUp() override {
    UtilTest::SetUp();
    engine::ComponentRegistry::Register<FakeEnemyAI>("EnemyAI");
    assets.Json("animator/player/enemy_animator",
                {{"parameters", {{{"name", "attack1"}, {"type", "trigger"}}, {{"name", "win"}, {"type", "bool"}}}},
                 {"states", {{{"name", "idle"}}}}});
  }
  // Makes a new root in the scene at each call, so a test that needs the same parent twice has to
  // keep the reference.
  engine::GameObject& Stage() { return engine::GameObject::Create("enemyRoot"); }
};

TEST_F(EnemyModelTest, ModelGetsPlacedWithOneEnemyAIAndTheOpponentsController) {
  assets.Json("3d/player/player_op1", {{"name", "player_op1"},
                                       {"position", {1, 2, 3}},
                                       {"scale", {4, 4, 4}},
                                       {"components", {{{"type", "Animator"}}}}});
  // The first template has no "EnemyAI" and this one already lists it. Both must end up with
  // exactly one, so the helper may add the behaviour only where it is absent.
  assets.Json("3d/player/player_op2", {{"name", "player_op2"},
                                       {"components", {{{"type", "Animator"}}, {{"type", "EnemyAI"}}}}});
  engine::GameObject& root = Stage();
  for (const char* name : {"player_op1", "player_op2"}) {
    engine::GameObject* model = Util::LoadEnemyModel(&root.transform(), name);
    ASSERT_NE(model, nullptr) << name;
    EXPECT_EQ(model->transform().parent(), &root.transform());
    ExpectVec(model->transform().localPosition(), glm::vec3(0.0f));
    ExpectVec(model->transform().localScale(), glm::vec3(1.0f));
    EXPECT_EQ(model->GetComponents<FakeEnemyAI>().size(), 1u) << name;
    auto* animator = model->GetComponent<engine::Animator>();
    // Neither template names a controller, so the one found here was assigned by the helper.
    ASSERT_NE(animator->runtimeAnimatorController(), nullptr);
    EXPECT_EQ(animator->runtimeAnimatorController()->name(), "animator/player/enemy_animator");
  }
}

TEST_F(EnemyModelTest, ModelWithoutAnimatorIsLoggedAndKeptWithoutController) {
  assets.Json("3d/player/statue", {{"name", "statue"}});
  engine::GameObject* model = Util::LoadEnemyModel(&Stage().transform(), "statue");
  ASSERT_NE(model, nullptr);
  EXPECT_TRUE(log.Contains("animator is null,go=statue"));
  // The missing animator does not cut the load short: the model is returned and still gets its
  // behaviour.
  EXPECT_NE(model->GetComponent<FakeEnemyAI>(), nullptr);
}

TEST_F(EnemyModelTest, AnimatorHelpersSetBoolsAndFireTriggers) {
  assets.Json("3d/player/player_op1", {{"name", "player_op1"}, {"components", {{{"type", "Animator"}}}}});
  engine::GameObject* model = Util::LoadEnemyModel(&Stage().transform(), "player_op1");
  ASSERT_NE(model, nullptr);
  auto* animator = model->GetComponent<engine::Animator>();
  Util::DoAnimByName(engine::RefTo(animator), "win", true);
  EXPECT_TRUE(animator->GetBool("win"));
  Util::DoAttackAnimByName(engine::RefTo(animator), "attack1");
  // A trigger that has been fired reads as true here; no frame runs between firing and reading it.
  EXPECT_TRUE(animator->GetBool("attack1"));
  // The log line names the object that owns the animator, and has "null" in that place when there
  // is none.
  EXPECT_TRUE(log.Contains("UpdateEnemyAnimator.DamageCalculation=player_op1"));
  Util::DoAttackAnimByName(nullptr, "attack1");  // a lost animator is logged, not dereferenced
  EXPECT_TRUE(log.Contains("UpdateEnemyAnimator.DamageCalculation=null"));
}

TEST_F(UtilTest, CameraViewTweensThereAndBack) {
  engine::GameObject& node = engine::GameObject::Create("Main Camera");
  auto& camera = node.AddComponent<engine::Camera>();
  camera.fieldOfView(60.0f);
  // The duration covers one direction only. Thirty frames of 1/60 s make 0.5 s and reach 40
  // degrees, and the way back takes another 0.5 s.
  engine::TweenHandle tween = Util::DoCamViewAnim(engine::RefTo(&camera), 40.0f, 0.5f);
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_NEAR(camera.fieldOfView(), 40.0f, 0.1f);
  // The same tween carries the return, so it must still be playing at the turning point.
  EXPECT_TRUE(tween.IsPlaying());
  // One frame more than the 30 needed, so that summed rounding errors cannot leave the tween just
  // short of its end.
  for (int i = 0; i < 31; ++i) Frame();
  EXPECT_NEAR(camera.fieldOfView(), 60.0f, 0.1f);
  EXPECT_FALSE(tween.IsPlaying());
}

TEST_F(UtilTest, ChangeLayerGivesTheObjectOneOverridingCanvas) {
  engine::GameObject& node = engine::GameObject::Create("tip", std::make_unique<engine::RectTransform>(), nullptr);
  Util::ChangeLayer(&node, 5);
  // The second call must reuse the canvas made by the first and change only its order, from 5 to
  // 8.
  Util::ChangeLayer(&node, 8);
  ASSERT_EQ(node.GetComponents<engine::Canvas>().size(), 1u);
  EXPECT_TRUE(node.GetComponent<engine::Canvas>()->overrideSorting());
  EXPECT_EQ(node.GetComponent<engine::Canvas>()->sortingOrder(), 8);
}

TEST_F(UtilTest, BindingANullObjectIsLogged) {
  Util::AddClickListener(nullptr, [] {});
  Util::AddPermeateClickListener(nullptr, [] {});
  Util::AddUpDownListener(nullptr, [] {}, [] {});
  // One line for each of the three calls; the up and down pair counts as a single binding.
  EXPECT_EQ(log.Count("go is null"), 3);
}

}  // namespace
}  // namespace game::util
