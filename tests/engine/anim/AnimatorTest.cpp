/*
 * Drives an Animator with small controllers and clips and checks its states, its poses and the
 * moment those poses reach the nodes. Each fixture writes its JSON into the test's asset root
 * first, since MakeFighter and AnimatorController::Load read it from there. A test then sets
 * parameters, which take effect in the next frame, or calls Play, which switches at once, and
 * steps the application with Frames or RunFrame. Results are read from the state name, the
 * normalized time, the Recorder's calls, the transforms and the captured log. The time scale and
 * DeferPoses are static settings, so the code that changes them also puts them back.
 */
#include <algorithm>
#include <functional>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/engine/anim/AnimFixture.h"

namespace anim_test {
namespace {

using engine::Animator;

// idle (looping) → attack on the trigger, back after the clip; idle ⇄ guard
// on a bool; any state → down on a trigger; two number-guarded states.
constexpr const char* kFightController = R"({
  "parameters": [{"name": "attack", "type": "trigger"}, {"name": "guarding", "type": "bool"},
                 {"name": "down", "type": "trigger"}, {"name": "power", "type": "float"},
                 {"name": "pose", "type": "int"}],
  "states": [{"name": "idle", "clip": "clips/idle"}, {"name": "attack", "clip": "clips/attack"},
             {"name": "guard", "clip": "clips/hold"}, {"name": "down", "clip": "clips/down"},
             {"name": "charged", "clip": "clips/hold"}, {"name": "pose2", "clip": "clips/hold"}],
  "transitions": [
    {"from": "Any State", "to": "down", "conditions": [{"parameter": "down"}]},
    {"from": "idle", "to": "attack", "conditions": [{"parameter": "attack"}]},
    {"from": "attack", "to": "idle", "exitTime": 1},
    {"from": "idle", "to": "guard", "conditions": [{"parameter": "guarding"}]},
    {"from": "guard", "to": "idle", "conditions": [{"parameter": "guarding", "mode": "false"}]},
    {"from": "idle", "to": "charged", "conditions": [{"parameter": "power", "mode": "greater", "value": 0.5}]},
    {"from": "idle", "to": "pose2", "conditions": [{"parameter": "pose", "mode": "equals", "value": 2}]}]})";

// Clip events at time 0 call the Recorder, so entering "attack" or "down" leaves one mark per
// entry. "idle" loops and can mark again on each pass, and "hold" has no event, so "guard",
// "charged" and "pose2" leave no mark.
class AnimatorTest : public AnimFixture {
 protected:
  // The base constructor has already set the asset root, so these paths land in this test's own
  // folder.
  AnimatorTest() {
    Write("clips/idle", R"({"loop": true, "length": 1, "events": [{"time": 0, "function": "Mark", "arg": "idle"}]})");
    Write("clips/attack", R"({"length": 0.5, "events": [{"time": 0, "function": "Mark", "arg": "attack"}]})");
    Write("clips/down", R"({"length": 1, "events": [{"time": 0, "function": "Mark", "arg": "down"}]})");
    Write("clips/hold", R"({"length": 1})");
    Write("fight", kFightController);
  }

  // A fighter on the fight controller after its first frame, in "idle".
  Animator& Fighter() {
    // Each call makes another fighter and points fighter_ at it. A test that wants several in turn
    // destroys the old one first, as NumberConditions does.
    engine::GameObject& fighter = MakeFighter("fight");
    fighter_ = &fighter;
    Frames(1, 0.1f);
    return *fighter.GetComponent<Animator>();
  }
  int Marks(const std::string& label) const {
    // Needs a fighter from Fighter(), as fighter_ is null until then.
    const auto& calls = fighter_->GetComponent<Recorder>()->calls;
    return static_cast<int>(std::count(calls.begin(), calls.end(), label));
  }

  engine::GameObject* fighter_ = nullptr;  // valid while the test runs
};

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionThatTestsIt) {
  Animator& animator = Fighter();
  ASSERT_EQ(animator.currentStateName(), "idle");
  animator.SetTrigger("attack");
  // GetBool reads triggers as well as bools, which is how the tests see whether a trigger is still
  // waiting.
  EXPECT_TRUE(animator.GetBool("attack"));
  Frames(1, 0.1f);
  EXPECT_EQ(animator.currentStateName(), "attack");
  EXPECT_FALSE(animator.GetBool("attack"));
  // The attack lasts five of these frames and idle plays for the other five. A trigger left set
  // would start a second attack there, and the count of marks would show it.
  Frames(10, 0.1f);  // the attack ends and idle plays on
  EXPECT_EQ(animator.currentStateName(), "idle");
  EXPECT_EQ(Marks("attack"), 1);
}

TEST_F(AnimatorTest, TriggerStaysSetUntilAStateCanUseIt) {
  Animator& animator = Fighter();
  animator.SetBool("guarding", true);
  Frames(1, 0.1f);
  ASSERT_EQ(animator.currentStateName(), "guard");
  animator.SetTrigger("attack");
  Frames(5, 0.1f);  // guard has no attack transition
  EXPECT_EQ(animator.currentStateName(), "guard");
  EXPECT_TRUE(animator.GetBool("attack"));
  animator.SetBool("guarding", false);
  // One frame takes one transition here: guard to idle now, and idle to attack only in the next
  // frame, although the trigger has been set all along.
  Frames(1, 0.1f);
  EXPECT_EQ(animator.currentStateName(), "idle");
  Frames(1, 0.1f);
  EXPECT_EQ(animator.currentStateName(), "attack");
  EXPECT_FALSE(animator.GetBool("attack"));
}

TEST_F(AnimatorTest, BoolTransitionsBothWays) {
  Animator& animator = Fighter();
  // The second round shows that a state can be left and entered again with nothing carried over
  // from the first.
  for (int round = 0; round < 2; ++round) {
    animator.SetBool("guarding", true);
    Frames(1, 0.1f);
    EXPECT_EQ(animator.currentStateName(), "guard");
    Frames(3, 0.1f);
    EXPECT_EQ(animator.currentStateName(), "guard");  // a bool holds, unlike a trigger
    animator.SetBool("guarding", false);
    Frames(1, 0.1f);
    EXPECT_EQ(animator.currentStateName(), "idle");
  }
}

TEST_F(AnimatorTest, AnyStateTransitionLeavesEveryStateButItsTarget) {
  Animator& animator = Fighter();
  animator.SetTrigger("attack");
  Frames(1, 0.1f);
  ASSERT_EQ(animator.currentStateName(), "attack");
  animator.SetTrigger("down");
  Frames(1, 0.1f);
  EXPECT_EQ(animator.currentStateName(), "down");
  EXPECT_FALSE(animator.GetBool("down"));

  // Already down: the any-state transition does not restart its own target,
  // so the trigger waits.
  animator.SetTrigger("down");
  Frames(3, 0.1f);
  EXPECT_EQ(Marks("down"), 1);
  // "down" was entered at time 0 and has played 3 x 0.1 s of its 1 s clip. A restart would have
  // put the time back and added a mark.
  EXPECT_NEAR(animator.normalizedTime(), 0.3f, 1e-5f);
  EXPECT_TRUE(animator.GetBool("down"));
  // Being in another state is all the waiting trigger needs: the next frame goes from guard to
  // down, which makes the second mark.
  animator.Play("guard");
  Frames(1, 0.1f);
  EXPECT_EQ(animator.currentStateName(), "down");
  EXPECT_EQ(Marks("down"), 2);
}

TEST_F(AnimatorTest, ExitTimeWaitsForTheEndOfTheClip) {
  Animator& animator = Fighter();
  animator.SetTrigger("attack");
  Frames(1, 0.1f);  // enters attack at its time 0
  Frames(4, 0.1f);
  EXPECT_EQ(animator.currentStateName(), "attack");
  // Exit time is a fraction of the clip: 0.4 s of 0.5 s is 0.8, short of the 1 that the transition
  // asks for. The next frame reaches 0.5 s and leaves attack in that same step.
  EXPECT_NEAR(animator.normalizedTime(), 0.8f, 1e-5f);
  Frames(1, 0.1f);
  EXPECT_EQ(animator.currentStateName(), "idle");
}

TEST_F(AnimatorTest, NumberConditions) {
  struct Case {
    std::function<void(Animator&)> below;
    std::function<void(Animator&)> meets;
    const char* target;
  };
  // The first case sits exactly on the limit: 0.5 is not greater than 0.5, so idle must hold, and
  // 0.6 passes. The second needs the exact number, so 1 fails and 2 passes.
  const Case cases[] = {
      {[](Animator& a) { a.SetFloat("power", 0.5f); }, [](Animator& a) { a.SetFloat("power", 0.6f); }, "charged"},
      {[](Animator& a) { a.SetInteger("pose", 1); }, [](Animator& a) { a.SetInteger("pose", 2); }, "pose2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    Animator& animator = Fighter();
    c.below(animator);
    Frames(2, 0.1f);
    EXPECT_EQ(animator.currentStateName(), "idle");
    c.meets(animator);
    Frames(1, 0.1f);
    EXPECT_EQ(animator.currentStateName(), c.target);
    // Removes this round's fighter from the scene. fighter_ must not be used again until Fighter()
    // sets it anew.
    fighter_->DestroyNow();
  }
}

TEST_F(AnimatorTest, SpeedScalesPlayback) {
  Write("clips/long", R"({"length": 2})");
  Write("run", R"({"parameters": [{"name": "pace", "type": "float", "default": 1}],
                   "states": [{"name": "run", "clip": "clips/long", "speed": 1, "speedParameter": "pace"}]})");
  struct Case {
    float speed;
    float pace;
    float timeScale;
    // Worked out as 0.5 s x speed x pace x timeScale / 2 s of clip. Speed 2 with pace 0.5 gives
    // 0.5 x 2 x 0.5 / 2 = 0.25. A negative speed does not run below the start, so its row stays at
    // 0.
    float normalized;  // after 0.5 s of frames
  };
  const Case cases[] = {
      {1.0f, 1.0f, 1.0f, 0.25f}, {0.0f, 1.0f, 1.0f, 0.0f},  {2.0f, 1.0f, 1.0f, 0.5f}, {1.0f, 0.5f, 1.0f, 0.125f},
      {2.0f, 0.5f, 1.0f, 0.25f}, {-1.0f, 1.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 0.5f, 0.125f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "speed " << c.speed << " pace " << c.pace << " timeScale " << c.timeScale);
    engine::Time::timeScale(c.timeScale);
    engine::GameObject& runner = MakeFighter("run");
    Animator& animator = *runner.GetComponent<Animator>();
    // Set before the first frame, so all ten frames of 0.05 s play at the case's rate.
    animator.speed(c.speed);
    animator.SetFloat("pace", c.pace);
    Frames(10, 0.05f);
    EXPECT_NEAR(animator.normalizedTime(), c.normalized, 1e-5f);
    runner.DestroyNow();
  }
  // The scale belongs to no object that the test destroys, so it is set back to 1 by hand.
  engine::Time::timeScale(1.0f);
}

TEST_F(AnimatorTest, PlayJumpsToAStateAndAnUnknownOneWarns) {
  Animator& animator = Fighter();
  animator.Play("guard");
  // No frame has run since Play, so the state and its time of 0 must already be readable here.
  EXPECT_EQ(animator.currentStateName(), "guard");
  EXPECT_FLOAT_EQ(animator.normalizedTime(), 0.0f);
  engine::Log::Capture log;
  animator.Play("flying");
  EXPECT_EQ(animator.currentStateName(), "guard");
  EXPECT_TRUE(log.Contains("Animator on 'fighter': Play('flying'): 'fight' has no such state"));
}

TEST_F(AnimatorTest, ParameterOfAnotherNameOrTypeWarnsAndChangesNothing) {
  Animator& animator = Fighter();
  engine::Log::Capture log;
  animator.SetBool("nope", true);
  animator.SetFloat("attack", 1.0f);
  // A getter of the wrong type logs and gives 0 and does not convert the value.
  EXPECT_EQ(animator.GetInteger("guarding"), 0);
  EXPECT_TRUE(log.Contains("Animator on 'fighter': SetBool('nope'): 'fight' has no such parameter"));
  EXPECT_TRUE(log.Contains("SetFloat('attack'): the parameter is a trigger, not a float"));
  EXPECT_TRUE(log.Contains("GetInteger('guarding'): the parameter is a bool, not a int"));
  EXPECT_FALSE(animator.GetBool("attack"));
  // Had SetFloat set the trigger after all, this frame would go to attack.
  Frames(1, 0.1f);
  EXPECT_EQ(animator.currentStateName(), "idle");
}

// Both clips hold the arm still, at x = 0 and at x = 10, so during a fade x / 10 is the weight of
// the new state.
class AnimatorPoseTest : public AnimFixture {
 protected:
  AnimatorPoseTest() {
    Write("clips/left", R"({"curves": [{"path": "body/arm", "property": "position", "keys": [{"t": 0, "v": [0, 0, 0]}]}]})");
    Write("clips/right", R"({"curves": [{"path": "body/arm", "property": "position", "keys": [{"t": 0, "v": [10, 0, 0]}]}]})");
    Write("sway", R"({"parameters": [{"name": "go", "type": "trigger"}, {"name": "flag", "type": "bool", "default": true}],
                      "states": [{"name": "left", "clip": "clips/left"}, {"name": "right", "clip": "clips/right"}],
                      "transitions": [{"from": "left", "to": "right", "duration": 0.4,
                                       "conditions": [{"parameter": "go"}]}]})");
  }
};

TEST_F(AnimatorPoseTest, CrossfadeBlendsFromTheShownPose) {
  engine::GameObject& fighter = MakeFighter("sway");
  Animator& animator = *fighter.GetComponent<Animator>();
  const engine::Transform& arm = *fighter.transform().Find("body/arm");
  Frames(1, 0.1f);
  animator.SetTrigger("go");
  // The frame that takes the transition already names the target state, but its fade starts at
  // weight 0, so the arm still shows the old pose.
  Frames(1, 0.1f);
  EXPECT_EQ(animator.currentStateName(), "right");
  EXPECT_TRUE(animator.isInTransition());
  EXPECT_NEAR(arm.localPosition().x, 0.0f, 1e-5f);
  // Each frame adds 0.1 of 0.4 s, a quarter of the weight: x goes 2.5, 5, 7.5 and reaches 10 as
  // the fade ends.
  for (float expected : {2.5f, 5.0f, 7.5f, 10.0f}) {
    Frames(1, 0.1f);
    EXPECT_NEAR(arm.localPosition().x, expected, 1e-4f);
  }
  EXPECT_FALSE(animator.isInTransition());
}

TEST_F(AnimatorPoseTest, ANodeTheCurrentClipLeavesShowsItsRestPose) {
  // "lift" moves the body and the arm, "reach" only the arm: once reach
  // plays, the body is back where it stood before anything moved it.
  Write("clips/lift", R"({"curves": [{"path": "body", "property": "position", "keys": [{"t": 0, "v": [0, 5, 0]}]},
                                     {"path": "body/arm", "property": "position", "keys": [{"t": 0, "v": [1, 0, 0]}]}]})");
  Write("clips/reach",
        R"({"curves": [{"path": "body/arm", "property": "position", "keys": [{"t": 0, "v": [2, 0, 0]}]}]})");
  Write("lifter", R"({"states": [{"name": "lift", "clip": "clips/lift"}, {"name": "reach", "clip": "clips/reach"}]})");
  engine::GameObject& fighter = MakeFighter("");
  engine::Transform& body = *fighter.transform().Find("body");
  const engine::Transform& arm = *fighter.transform().Find("body/arm");
  // Placed before the lifter controller is given, so 0.5 is the height the animator has to
  // remember as the rest pose, distinct from both 0 and the clip's 5.
  body.localPosition({0.0f, 0.5f, 0.0f});
  Animator& animator = *fighter.GetComponent<Animator>();
  animator.runtimeAnimatorController(engine::AnimatorController::Load("lifter"));
  Frames(1, 0.1f);
  ASSERT_EQ(body.localPosition(), glm::vec3(0.0f, 5.0f, 0.0f));
  animator.Play("reach");
  Frames(1, 0.1f);
  EXPECT_EQ(body.localPosition(), glm::vec3(0.0f, 0.5f, 0.0f));
  EXPECT_EQ(arm.localPosition(), glm::vec3(2.0f, 0.0f, 0.0f));
}

TEST_F(AnimatorPoseTest, SwappingTheControllerRestoresTheRestPoseAndResetsParameters) {
  // "rest" has no clip, so nothing moves the arm after the swap and the position found there is
  // the restored one.
  Write("still", R"({"parameters": [{"name": "flag", "type": "bool"}], "states": [{"name": "rest"}]})");
  engine::GameObject& fighter = MakeFighter("");
  engine::Transform& arm = *fighter.transform().Find("body/arm");
  arm.localPosition({1.0f, 2.0f, 3.0f});
  Animator& animator = *fighter.GetComponent<Animator>();
  animator.runtimeAnimatorController(engine::AnimatorController::Load("sway"));
  animator.Play("right");
  Frames(1, 0.1f);
  ASSERT_NEAR(arm.localPosition().x, 10.0f, 1e-5f);
  // Turned away from the default of true in "sway", so the last check tells a real reset from a
  // value kept across the swaps.
  animator.SetBool("flag", false);

  // The checks that follow run without a frame between: the swap itself must put the arm back,
  // enter the first state and load the new parameters.
  animator.runtimeAnimatorController(engine::AnimatorController::Load("still"));
  EXPECT_EQ(arm.localPosition(), glm::vec3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(animator.currentStateName(), "rest");
  EXPECT_FALSE(animator.GetBool("flag"));
  animator.runtimeAnimatorController(engine::AnimatorController::Load("sway"));
  EXPECT_TRUE(animator.GetBool("flag"));  // the controller's default again
}

TEST_F(AnimatorPoseTest, RebindFindsNodesAddedLater) {
  Write("late", R"({"states": [{"name": "s", "clip": "clips/late"}]})");
  Write("clips/late", R"({"curves": [{"path": "body/glove", "property": "scale", "keys": [{"t": 0, "v": [3, 3, 3]}]}]})");
  // Capturing starts before the fighter is made, so the warning is caught whether binding happens
  // on setting the controller or in the first frame.
  engine::Log::Capture log;
  engine::GameObject& fighter = MakeFighter("late");
  Frames(1, 0.1f);
  EXPECT_TRUE(log.Contains("Animator on 'fighter': clip 'clips/late' animates 'body/glove', which is not below it"));
  engine::GameObject& glove = engine::GameObject::Create("glove", fighter.transform().Find("body"));
  // Curve paths have to be looked up again for the new node. After this the clip reaches
  // "body/glove" and the next frame gives it the scale 3.
  fighter.GetComponent<Animator>()->Rebind();
  Frames(1, 0.1f);
  EXPECT_EQ(glove.transform().localScale(), glm::vec3(3.0f));
}


// Poses wait until a node is looked at. Every way of looking (a receiver
// mid-step, game code between steps, a write over an animated node, a swap,
// a second crossfade begun mid-fade, a removed animator) must see exactly
// what writing each pose at the end of its step showed.
class DeferredPoseTest : public AnimFixture {
 protected:
  DeferredPoseTest() {
    // This event fires in the middle of a pass, while the one in "lift" sits at time 0 and fires
    // as the state is entered. Together they let the receiver look both while a clip plays and as
    // a crossfade begins.
    Write("clips/swing", R"({"loop": true, "length": 1,
        "curves": [{"path": "body", "property": "rotation", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [0, 90, 30]}]},
                   {"path": "body/arm", "property": "position", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [4, 2, 0]}]}],
        "events": [{"time": 0.35, "function": "Act"}]})");
    Write("clips/lift", R"({"length": 0.5,
        "curves": [{"path": "body/arm", "property": "scale", "keys": [{"t": 0, "v": [1, 1, 1]}, {"t": 0.5, "v": [2, 3, 1]}]},
                   {"path": "body/arm", "property": "position", "keys": [{"t": 0, "v": [1, 1, 1]}, {"t": 0.5, "v": [-3, 0, 2]}]}],
        "events": [{"time": 0, "function": "Act"}]})");
    Write("swinger", R"({"parameters": [{"name": "go", "type": "trigger"}, {"name": "back", "type": "trigger"}],
        "states": [{"name": "swing", "clip": "clips/swing"}, {"name": "lift", "clip": "clips/lift"}],
        "transitions": [{"from": "swing", "to": "lift", "duration": 0.3, "conditions": [{"parameter": "go"}]},
                        {"from": "lift", "to": "swing", "duration": 0.25, "conditions": [{"parameter": "back"}]}]})");
    Write("still", R"({"states": [{"name": "rest"}]})");
    // The same without events: its steps wait until something looks.
    Write("clips/drift", R"({"loop": true, "length": 1,
        "curves": [{"path": "body", "property": "rotation", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [0, 90, 30]}]},
                   {"path": "body/arm", "property": "position", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [4, 2, 0]}]}]})");
    Write("clips/raise", R"({"length": 0.5,
        "curves": [{"path": "body/arm", "property": "scale", "keys": [{"t": 0, "v": [1, 1, 1]}, {"t": 0.5, "v": [2, 3, 1]}]},
                   {"path": "body/arm", "property": "position", "keys": [{"t": 0, "v": [1, 1, 1]}, {"t": 0.5, "v": [-3, 0, 2]}]}]})");
    // Here "lift" goes back by itself at 0.8 of its 0.5 s clip, 0.4 s after it began, and needs no
    // trigger. The "pace" parameter exists only on this controller, not on "swinger".
    Write("drifter", R"({"parameters": [{"name": "go", "type": "trigger"}, {"name": "back", "type": "trigger"},
                                        {"name": "pace", "type": "float", "default": 1}],
        "states": [{"name": "swing", "clip": "clips/drift", "speedParameter": "pace"}, {"name": "lift", "clip": "clips/raise"}],
        "transitions": [{"from": "swing", "to": "lift", "duration": 0.3, "conditions": [{"parameter": "go"}]},
                        {"from": "lift", "to": "swing", "duration": 0.25, "exitTime": 0.8}]})");
  }
  // DeferPoses is a static switch and a test may stop in either setting, so it is turned on again
  // here and not at the end of a test.
  ~DeferredPoseTest() override { Animator::DeferPoses(true); }

  struct Case {
    const char* name;
    // Done after the given frame's step, as game code between steps would.
    std::function<void(int frame, engine::GameObject& fighter, Animator& animator)> between;
    // Done by the clip's event receiver, in the middle of a step.
    std::function<void(engine::GameObject& fighter)> inStep;
  };

  // Where the arm is seen: by the receiver and after every third step.
  std::vector<glm::mat4> Run(const Case& c, bool defer, const char* controller) {
    // Set before the fighter exists, so its whole life runs in one mode.
    Animator::DeferPoses(defer);
    engine::GameObject& fighter = MakeFighter(controller);
    Animator& animator = *fighter.GetComponent<Animator>();
    std::vector<glm::mat4> seen;
    const engine::Transform& arm = *fighter.transform().Find("body/arm");
    // Captures `seen`, `arm` and `c` by reference, which holds because the fighter is destroyed
    // before Run returns. The look comes before `inStep`, so it records the animator's own pose
    // and not the change made by the case.
    fighter.GetComponent<Recorder>()->action = [&] {
      seen.push_back(arm.localToWorldMatrix());
      if (c.inStep) c.inStep(fighter);
    };
    for (int frame = 0; frame < 40; ++frame) {
      // Uneven steps keep the looks from falling on round clip times. Ten frames make 0.42 s, so
      // the 40 frames cover 1.68 s and an undisturbed swing loops past its end.
      app_->RunFrame(frame % 10 < 6 ? 0.05f : 0.03f);
      if (c.between) c.between(frame, fighter, animator);
      // Leaves two steps out of three unread, so that more than one step can be waiting when the
      // next look comes.
      if (frame % 3 != 0) continue;  // steps that nobody looks at between
      seen.push_back(arm.localToWorldMatrix());
      // Packs the local scale and the world position into a matrix, so these getters are compared
      // in the same list as the full transform.
      seen.push_back(glm::mat4(glm::vec4(arm.localScale(), 0.0f), glm::vec4(arm.position(), 0.0f), {}, {}));
    }
    fighter.DestroyNow();
    return seen;
  }
};

TEST_F(DeferredPoseTest, EveryLookSeesWhatWritingAtOnceShows) {
  const std::vector<Case> cases = {
      {"looked at only by the receiver", nullptr, nullptr},
      {"crossfades there and back, the second begun mid-fade",
       [](int frame, engine::GameObject&, Animator& animator) {
         if (frame == 3) animator.SetTrigger("go");
         // On "swinger" the fade to lift began in frame 4 at weight 0 and is 0.08 s into its 0.3 s
         // here, so the way back starts from a half-blended pose. The third trigger, one frame
         // later, interrupts that fade in turn.
         if (frame == 6) animator.SetTrigger("back");
         if (frame == 7) animator.SetTrigger("go");
       },
       nullptr},
      {"game code moves an animated node between steps",
       [](int frame, engine::GameObject& fighter, Animator&) {
         engine::Transform& body = *fighter.transform().Find("body");
         if (frame % 5 == 2) body.Find("arm")->localPosition({0.0f, static_cast<float>(frame), 0.0f});
         // Setting a world position has to go through the parent's current transform, so a
         // rotation the body is still owed must count before the local position is worked out.
         if (frame % 7 == 4) body.Find("arm")->position({1.0f, 2.0f, 3.0f});
         if (frame % 4 == 1) body.rotation(glm::quat(glm::vec3(0.0f, 0.0f, 0.1f * static_cast<float>(frame))));
       },
       nullptr},
      {"the receiver moves an animated node mid-step",
       nullptr, [](engine::GameObject& fighter) { fighter.transform().Find("body/arm")->localScale({5.0f, 5.0f, 5.0f}); }},
      {"Play and a controller swap between steps",
       [](int frame, engine::GameObject&, Animator& animator) {
         if (frame == 4) animator.Play("lift");
         if (frame == 9) animator.runtimeAnimatorController(engine::AnimatorController::Load("still"));
         // From here on a run that began on "drifter" is on "swinger" too, events included.
         if (frame == 12) animator.runtimeAnimatorController(engine::AnimatorController::Load("swinger"));
       },
       nullptr},
      {"parameters, speed and state read and set between steps",
       [](int frame, engine::GameObject&, Animator& animator) {
         if (frame == 5) animator.speed(0.5f);
         if (frame == 9) animator.SetFloat("pace", 1.5f);
         if (frame == 13) animator.speed(2.0f);
         // Time in a looping state keeps counting past 1. On "drifter" the rate is 0.5 after frame
         // 5, 0.75 after frame 9 and 3 after frame 13, so the time comes to 1.32 in frame 20 and
         // the trigger is set there. These reads must give the same answers in both modes, or the
         // runs part ways.
         if (animator.normalizedTime() > 1.2f && !animator.isInTransition() && animator.currentStateName() == "swing") {
           animator.SetTrigger("go");
         }
         if (frame == 30 && animator.GetFloat("pace") > 1.0f) animator.Play("swing");
       },
       nullptr},
      {"the animator is disabled, then removed",
       [](int frame, engine::GameObject&, Animator& animator) {
         if (frame == 5) animator.enabled(false);
         if (frame == 8) animator.enabled(true);
         // The reference is still passed in for later frames, so this case must not touch the
         // animator after frame 11.
         if (frame == 11) engine::Destroy(animator);
       },
       nullptr},
  };
  for (const char* controller : {"swinger", "drifter"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " on " + controller);
      // Writing at once is the reference run, and the deferred run repeats the same frames and
      // changes on a fighter of its own.
      const std::vector<glm::mat4> atOnce = Run(c, false, controller);
      const std::vector<glm::mat4> deferred = Run(c, true, controller);
      // Fourteen of the 40 frames are looked at, with two matrices each, so 28 entries come even
      // without a receiver.
      ASSERT_GT(atOnce.size(), 20u);
      ASSERT_NE(atOnce[2], atOnce[8]) << "the arm moves";
      // Stops here on a mismatch, since the loop below indexes both lists and a receiver called
      // once more or less would shift every later entry.
      ASSERT_EQ(deferred.size(), atOnce.size());
      for (std::size_t i = 0; i < atOnce.size(); ++i) {
        EXPECT_EQ(deferred[i], atOnce[i]) << "look " << i;  // bit for bit
      }
    }
  }
}

TEST_F(DeferredPoseTest, NothingIsWrittenUntilANodeIsLookedAt) {
  engine::GameObject& fighter = MakeFighter("swinger");
  engine::Transform& arm = *fighter.transform().Find("body/arm");
  // Three frames end at 0.3 s, before the event at 0.35 s, so no receiver has looked at the arm
  // yet.
  Frames(3, 0.1f);
  ASSERT_NE(arm.poseOwner(), nullptr);
  EXPECT_TRUE(arm.poseOwner()->owed()) << "three steps, no pose written";
  // This read is what makes the animator write the pose it owes. Checking owed() first is
  // therefore essential, and the order of these lines must stay.
  const glm::vec3 seen = arm.localPosition();
  EXPECT_FALSE(arm.poseOwner()->owed());
  // The x curve runs from 0 to 4 in 1 s, so 0.3 s gives 1.2: the latest step is shown, not the
  // first one that was put off.
  EXPECT_NEAR(seen.x, 4.0f * 0.3f, 1e-5f);

  // Once the animator is gone, no node points at it any more.
  engine::Destroy(*fighter.GetComponent<Animator>());
  // Destroy is given a frame to take effect before the nodes are checked.
  Frames(1, 0.1f);
  EXPECT_EQ(arm.poseOwner(), nullptr);
  EXPECT_EQ(fighter.transform().Find("body")->poseOwner(), nullptr);
}

TEST_F(DeferredPoseTest, TwoAnimatorsOnOneNodeWriteInTheOrderTheyStep) {
  // The fighter's animator and a second one on its body both move the arm:
  // the one stepped last wins, as when every pose was written at once.
  Write("clips/reach", R"({"curves": [{"path": "arm", "property": "position", "keys": [{"t": 0, "v": [7, 7, 7]}]}]})");
  Write("reacher", R"({"states": [{"name": "reach", "clip": "clips/reach"}]})");
  engine::GameObject& fighter = MakeFighter("swinger");
  engine::GameObject& body = fighter.transform().Find("body")->gameObject();
  // Paths start at the animator's own node, so "arm" here and "body/arm" from the fighter name the
  // same node.
  body.AddComponent<Animator>().runtimeAnimatorController(engine::AnimatorController::Load("reacher"));
  // Checked after every frame, because each look settles the owed poses and the next step makes
  // both animators owe again. If the fighter's animator won, x would be 0.4 after the first frame
  // instead of 7.
  for (int i = 0; i < 3; ++i) {
    Frames(1, 0.1f);
    EXPECT_EQ(fighter.transform().Find("body/arm")->localPosition(), glm::vec3(7.0f));
  }
}

}  // namespace
}  // namespace anim_test
