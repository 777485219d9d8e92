/*
 * Checks how controller files become AnimatorController objects and what happens when a file or
 * something it refers to is missing or malformed. Load reports through the log and its return
 * value, while Require throws AssetJson::Error; both hand out the same cached controller for a
 * path. Each test writes its JSON into the fixture's asset root first, then loads it by a path
 * without the ".json" ending. Two tests go on to an Animator, to see a loaded controller played
 * and set from prefab fields.
 */
#include <nlohmann/json.hpp>

#include "engine/anim/AssetJson.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "tests/engine/anim/AnimFixture.h"

namespace anim_test {
namespace {

using engine::AnimatorController;

// Adds nothing to the fixture, but its name becomes part of the temporary folder, which
// AnimFixture builds from suite and test name.
class AnimatorControllerTest : public AnimFixture {};

TEST_F(AnimatorControllerTest, ReadsParametersStatesAndTransitions) {
  // Must exist before the controller is loaded, or the "idle" state would get an empty clip
  // instead.
  Write("clips/idle", R"({"loop": true, "length": 2})");
  Write("ctrl", R"({
    "parameters": [{"name": "attack", "type": "trigger"}, {"name": "guard", "type": "bool", "default": true},
                   {"name": "slow", "type": "float", "default": 0.5}, {"name": "pose", "type": "int", "default": 3}],
    "defaultState": "guarding",
    "states": [{"name": "idle", "clip": "clips/idle"}, {"name": "guarding", "speed": 2, "speedParameter": "slow"}],
    "transitions": [{"from": "Any State", "to": "idle", "conditions": [{"parameter": "attack"}]},
                    {"from": "guarding", "to": "idle", "exitTime": 0.5, "duration": 0.2,
                     "conditions": [{"parameter": "guard", "mode": "false"},
                                    {"parameter": "pose", "mode": "notEquals", "value": 3}]}]})");
  const auto controller = AnimatorController::Load("ctrl");
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller, AnimatorController::Load("ctrl"));
  ASSERT_EQ(controller->parameters().size(), 4u);
  EXPECT_TRUE(controller->parameters()[1].defaultBool);
  EXPECT_FLOAT_EQ(controller->parameters()[2].defaultFloat, 0.5f);
  EXPECT_EQ(controller->parameters()[3].defaultInt, 3);
  // Names in the file are resolved to indices on load: "guarding" is the second state, hence 1,
  // and "slow" the third parameter, hence 2 for the speed parameter below.
  EXPECT_EQ(controller->defaultState(), 1);
  EXPECT_EQ(controller->states()[0].clip->name(), "clips/idle");
  EXPECT_EQ(controller->states()[1].speedParameter, 2);
  // A state without a clip plays an empty one of 1 s.
  EXPECT_FLOAT_EQ(controller->states()[1].clip->length(), 1.0f);
  // Transitions from "Any State" are kept in a list of their own and not copied to the states,
  // which is why state 0 has none at the end of this test.
  ASSERT_EQ(controller->anyStateTransitions().size(), 1u);
  ASSERT_EQ(controller->TransitionsFrom(1).size(), 1u);
  const auto& transition = controller->TransitionsFrom(1)[0];
  EXPECT_FLOAT_EQ(transition.exitTime, 0.5f);
  EXPECT_FLOAT_EQ(transition.duration, 0.2f);
  EXPECT_EQ(transition.conditions[1].mode, AnimatorController::ConditionMode::NotEquals);
  EXPECT_TRUE(controller->TransitionsFrom(0).empty());
}

// Load stays silent about an absent controller and leaves the report to its caller;
// Animator::Load, for one, logs a line naming the object.
TEST_F(AnimatorControllerTest, MissingControllerIsNullWithoutError) {
  engine::Log::Capture log;
  EXPECT_EQ(AnimatorController::Load("animator/none"), nullptr);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AnimatorControllerTest, MissingClipLogsAndPlaysAnEmptySecond) {
  Write("ctrl", R"({"states": [{"name": "idle", "clip": "clips/gone"}]})");
  // The missing clip is reported while the controller loads, so capturing has to begin before
  // Load.
  engine::Log::Capture log;
  const auto controller = AnimatorController::Load("ctrl");
  ASSERT_NE(controller, nullptr);
  EXPECT_TRUE(log.Contains((root_ / "ctrl.json").string() + ": at /states/0/clip: clip 'clips/gone'"));

  engine::GameObject& fighter = MakeFighter("ctrl");
  Frames(5, 0.1f);
  EXPECT_NEAR(fighter.GetComponent<engine::Animator>()->normalizedTime(), 0.5f, 1e-5f);
}

// What the plain load logs and carries on past, a required load refuses,
// naming the file at fault.
TEST_F(AnimatorControllerTest, ARequiredControllerNeedsItselfAndEveryClip) {
  Write("clips/ok", R"({"length": 1})");
  Write("clips/broken", R"({"length": -1})");
  // State "b" names no clip at all, which even a required load accepts; only a clip that is named
  // and cannot be loaded is refused.
  Write("good", R"({"states": [{"name": "a", "clip": "clips/ok"}, {"name": "b"}]})");
  Write("lostClip", R"({"states": [{"name": "a", "clip": "clips/ok"}, {"name": "b", "clip": "clips/gone"}]})");
  Write("brokenClip", R"({"states": [{"name": "a", "clip": "clips/broken"}]})");
  Write("broken", R"({"states": 3})");
  // When a clip is at fault, the message must name the clip's file and not the controller that
  // refers to it.
  const std::pair<const char*, std::string> refused[] = {
      {"lostClip", (root_ / "clips/gone.json").string() + ": the file is missing"},
      {"brokenClip", (root_ / "clips/broken.json").string() + ": at /length"},
      {"broken", (root_ / "broken.json").string() + ": at /states"},
      {"absent", (root_ / "absent.json").string() + ": the file is missing"},
  };
  for (const auto& [path, message] : refused) {
    try {
      AnimatorController::Require(path);
      // Reached only if Require did not throw. It records a failure without ending the test, so
      // the remaining rows still run.
      ADD_FAILURE() << path << " was accepted";
    } catch (const engine::AssetJson::Error& error) {
      EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
    }
  }
  const auto good = AnimatorController::Require("good");
  ASSERT_NE(good, nullptr);
  EXPECT_EQ(good, AnimatorController::Load("good"));  // one cached controller either way
}

// The animator is in its starting state as soon as the fields are loaded, before any frame has
// run. With no "defaultState" in the file, the sole state "idle" is taken.
TEST_F(AnimatorControllerTest, PrefabFieldsLoadTheControllerAndSpeed) {
  Write("ctrl", R"({"states": [{"name": "idle"}]})");
  engine::GameObject& object = engine::GameObject::Create("fighter");
  auto& animator = object.AddComponent<engine::Animator>();
  const nlohmann::json fields = nlohmann::json::parse(R"({"controller": "ctrl", "speed": 0.5})");
  animator.Load(engine::Fields(fields, object, "test"));
  EXPECT_EQ(animator.runtimeAnimatorController(), AnimatorController::Load("ctrl"));
  EXPECT_FLOAT_EQ(animator.speed(), 0.5f);
  EXPECT_EQ(animator.currentStateName(), "idle");

  engine::Log::Capture log;
  const nlohmann::json missing = nlohmann::json::parse(R"({"controller": "animator/none"})");
  // A second Animator on the same object, so the controller given to the first has no part in this
  // check.
  object.AddComponent<engine::Animator>().Load(engine::Fields(missing, object, "test"));
  EXPECT_TRUE(log.Contains("Animator on 'fighter': no controller at 'animator/none'"));
}

// Syntax errors are located by line, column and byte offset, errors of content by a path into the
// JSON. In the first case the stray brace is the 13th character: column 13 counting from one,
// offset 12 counting from zero. A repeated state name is blamed on the second state, and a
// transition with neither exit time nor conditions on the transition as a whole.
TEST_F(AnimatorControllerTest, MalformedControllerLogsFileAndPosition) {
  const std::vector<Malformed> cases = {
      {R"({"states": [})", "line 1, column 13 (byte offset 12): not valid JSON"},
      {R"({"parameters": [{"name": "x", "type": "int", "default": 3000000000}], "states": [{"name": "a"}]})",
       "at /parameters/0/default: the integer is beyond the int range"},
      {R"({"states": []})", "at /states"},
      {R"({"states": [{"name": "a"}, {"name": "a"}]})", "at /states/1/name"},
      {R"({"states": [{"name": "a", "speed": "fast"}]})", "at /states/0/speed"},
      {R"({"states": [{"name": "a", "speedParameter": "x"}]})", "at /states/0/speedParameter"},
      {R"({"parameters": [{"name": "x", "type": "number"}], "states": [{"name": "a"}]})", "at /parameters/0/type"},
      {R"({"states": [{"name": "a"}], "defaultState": "b"})", "at /defaultState"},
      {R"({"states": [{"name": "a"}], "transitions": [{"from": "a", "to": "b", "exitTime": 1}]})",
       "at /transitions/0/to"},
      {R"({"states": [{"name": "a"}], "transitions": [{"from": "b", "to": "a", "exitTime": 1}]})",
       "at /transitions/0/from"},
      {R"({"states": [{"name": "a"}], "transitions": [{"from": "a", "to": "a"}]})",
       "at /transitions/0: a transition needs"},
      {R"({"states": [{"name": "a"}], "transitions": [{"from": "a", "to": "a", "conditions": [{"parameter": "x"}]}]})",
       "at /transitions/0/conditions/0/parameter"},
      {R"({"parameters": [{"name": "x", "type": "bool"}], "states": [{"name": "a"}],
           "transitions": [{"from": "a", "to": "a", "conditions": [{"parameter": "x", "mode": "greater", "value": 1}]}]})",
       "at /transitions/0/conditions/0/mode"},
      {R"({"parameters": [{"name": "x", "type": "float"}], "states": [{"name": "a"}],
           "transitions": [{"from": "a", "to": "a", "conditions": [{"parameter": "x", "mode": "less"}]}]})",
       "at /transitions/0/conditions/0: missing \"value\""},
  };
  // Each case gets a path of its own, "bad0", "bad1" and so on, so no cache needs emptying between
  // them.
  ExpectEachRefused("bad", cases, [](const std::string& path) { return AnimatorController::Load(path); });
}

}  // namespace
}  // namespace anim_test
