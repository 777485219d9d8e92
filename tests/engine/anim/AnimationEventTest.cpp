/*
 * Plays small clips frame by frame and checks which events reach a Recorder, in which order and in
 * which frame. Every test builds its object through FighterPlaying, which writes the clips and
 * controllers to the test's asset root and then loads them; Frames drives playback and the
 * Recorder's call list is the result. The first tests cover timing: entry at time 0, passes of a
 * loop, long frames, speed and events without a receiver. The EventReceiverTest cases use one clip
 * whose first event runs a test-supplied action, to see what becomes of the second event when that
 * action destroys, swaps, retriggers or deactivates things in the middle of the step.
 */
#include <vector>

#include "engine/core/Log.h"
#include "tests/engine/anim/AnimFixture.h"

namespace anim_test {
namespace {

using engine::Animator;
using Calls = std::vector<std::string>;

class AnimationEventTest : public AnimFixture {
 protected:
  // A fighter whose controller plays `clip` in its only state; "other" is a
  // second controller whose state marks "other" on entry.
  engine::GameObject& FighterPlaying(const std::string& clip) {
    // All files must be on disk before MakeFighter, which loads "main" at once and with it the
    // clips of both states.
    Write("clips/main", clip);
    Write("clips/other", R"({"events": [{"time": 0, "function": "Mark", "arg": "other"}]})");
    // The transition has no exit time, so the trigger alone decides when "main" is left; a test
    // that never sets "go" stays in the first state.
    Write("main", R"({"parameters": [{"name": "go", "type": "trigger"}],
                      "states": [{"name": "main", "clip": "clips/main"}, {"name": "other", "clip": "clips/other"}],
                      "transitions": [{"from": "main", "to": "other", "conditions": [{"parameter": "go"}]}]})");
    Write("other", R"({"states": [{"name": "other", "clip": "clips/other"}]})");
    return MakeFighter("main");
  }
};

// A step counts an event it lands on exactly as crossed. In the second case 20 frames of 0.125 s
// end at 2.5 s, so "mid" comes at 0.5, 1.5 and 2.5. In the long-frame case 2.5 s reaches "x" at
// 0.2, 1.2 and 2.2 but "y" only at 0.6 and 1.6.
TEST_F(AnimationEventTest, EachEventFiresOncePerCrossing) {
  // `frames` lists the length of each frame in seconds. The whole call list is compared, so an
  // extra, a missing or a misplaced call fails the case.
  struct Case {
    const char* name;
    const char* clip;
    std::vector<float> frames;
    Calls expected;
  };
  const Case cases[] = {
      {"one-shot, start to end",
       R"({"length": 1, "events": [{"time": 0, "function": "Mark", "arg": "a"}, {"time": 0.5, "function": "Mark", "arg": "b"},
                                   {"time": 1, "function": "Mark", "arg": "c"}]})",
       std::vector<float>(15, 0.1f), {"a", "b", "c"}},
      {"loop: time 0 on entry and at every pass",
       R"({"loop": true, "length": 1, "events": [{"time": 0, "function": "Mark", "arg": "start"},
                                                 {"time": 0.5, "function": "Mark", "arg": "mid"}]})",
       std::vector<float>(20, 0.125f), {"start", "mid", "start", "mid", "start", "mid"}},
      {"loop: an event at the end, then the start of the next pass",
       R"({"loop": true, "length": 1, "events": [{"time": 0, "function": "Mark", "arg": "start"},
                                                 {"time": 1, "function": "Mark", "arg": "end"}]})",
       std::vector<float>(8, 0.25f), {"start", "end", "start", "end", "start"}},
      {"one long frame over several passes keeps the order",
       R"({"loop": true, "length": 1, "events": [{"time": 0.2, "function": "Mark", "arg": "x"},
                                                 {"time": 0.6, "function": "Mark", "arg": "y"}]})",
       {2.5f}, {"x", "y", "x", "y", "x"}},
      {"a long frame after entry fires every pass start",
       R"({"loop": true, "length": 1, "events": [{"time": 0, "function": "Mark", "arg": "s"}]})",
       {0.1f, 3.0f}, {"s", "s", "s", "s"}},
      {"events at one time keep their file order",
       R"({"length": 1, "events": [{"time": 0.5, "function": "Mark", "arg": "first"}, {"time": 0.5, "function": "Mark", "arg": "second"},
                                   {"time": 0.25, "function": "Mark", "arg": "early"}]})",
       {0.3f, 0.3f}, {"early", "first", "second"}},
      {"a one-shot long past its end fires nothing more",
       R"({"length": 0.5, "events": [{"time": 0.5, "function": "Speed", "arg": 0.3}]})",
       {0.2f, 0.2f, 0.2f, 5.0f, 0.2f}, {"speed 0.30"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::GameObject& fighter = FighterPlaying(c.clip);
    for (float seconds : c.frames) Frames(1, seconds);
    EXPECT_EQ(fighter.GetComponent<Recorder>()->calls, c.expected);
    // Every case writes its clip to the same paths, and loads are cached by path. Without emptying
    // both caches the next case would play this case's clip again.
    fighter.DestroyNow();
    engine::AnimationClip::ClearCache();
    engine::AnimatorController::ClearCache();
  }
}

// The event sits at 0.5 s of clip time. At speed 2 a 0.125 s frame plays 0.25 s, so one quiet
// frame passes and the second fires; at speed 0.5 it plays 0.0625 s and the eighth fires.
TEST_F(AnimationEventTest, SpeedMovesEventsInTime) {
  struct Case {
    float speed;
    int framesBeforeEvent;  // frames of 0.125 s with no event yet; -1: it never comes
  };
  const Case cases[] = {{1.0f, 3}, {2.0f, 1}, {0.5f, 7}, {0.0f, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    engine::GameObject& fighter =
        FighterPlaying(R"({"length": 1, "events": [{"time": 0.5, "function": "Mark", "arg": "hit"}]})");
    fighter.GetComponent<Animator>()->speed(c.speed);
    // A reference into the Recorder, so it shows calls made by later frames; it must not be read
    // after DestroyNow below.
    const Calls& calls = fighter.GetComponent<Recorder>()->calls;
    // At speed 0 the event must stay away, so 40 frames, 5 s of real time, stand in for "never".
    const int quiet = c.framesBeforeEvent < 0 ? 40 : c.framesBeforeEvent;
    Frames(quiet, 0.125f);
    EXPECT_TRUE(calls.empty());
    if (c.framesBeforeEvent >= 0) {
      Frames(1, 0.125f);
      EXPECT_EQ(calls, Calls{"hit"});
    }
    fighter.DestroyNow();
  }
}

TEST_F(AnimationEventTest, MissingReceiverLogsOneLineAndOthersStillFire) {
  engine::GameObject& fighter = FighterPlaying(
      R"({"length": 1, "events": [{"time": 0.2, "function": "OnNothing"}, {"time": 0.4, "function": "Mark", "arg": "ok"}]})");
  // Capturing starts after the set-up, so the count of one covers just the frame that crosses both
  // events.
  engine::Log::Capture log;
  Frames(1, 0.5f);
  EXPECT_EQ(fighter.GetComponent<Recorder>()->calls, Calls{"ok"});
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, engine::Log::Level::Error);
  EXPECT_EQ(log.Lines()[0].text, "AnimationEvent 'OnNothing' on 'fighter' in clip 'clips/main' has no receiver");
}

// What a receiver does to the animator or its object mid-step.
class EventReceiverTest : public AnimationEventTest {
 protected:
  // The clip calls Act at 0.1 s and marks "after" at 0.2 s; one 0.25 s frame
  // crosses both.
  static constexpr const char* kClip =
      R"({"length": 1, "events": [{"time": 0.1, "function": "Act"}, {"time": 0.2, "function": "Mark", "arg": "after"}]})";
};

// engine::Destroy takes effect at the end of the frame, so "after" is still delivered in the step
// that asked for it. The Recorder is gone by the time of the checks, which is why they read the
// journal.
TEST_F(EventReceiverTest, DestroyAtFrameEndLetsTheStepFinish) {
  engine::GameObject& fighter = FighterPlaying(kClip);
  engine::Ref<engine::GameObject> ref(fighter);
  Calls seen;
  Recorder& recorder = *fighter.GetComponent<Recorder>();
  recorder.journal = &seen;
  recorder.action = [&] { engine::Destroy(fighter); };
  Frames(1, 0.25f);
  EXPECT_FALSE(ref);
  EXPECT_EQ(seen, (Calls{"act", "after"}));
  // Further frames must run through with the fighter gone.
  Frames(3, 0.25f);
}

// Act records its call before running the action, so "act" reaches the journal although the action
// destroys the object. The step must then end without delivering "after" and without logging an
// error.
TEST_F(EventReceiverTest, DestroyAtOnceStopsTheStep) {
  engine::GameObject& fighter = FighterPlaying(kClip);
  engine::Ref<engine::GameObject> ref(fighter);
  Calls seen;
  Recorder& recorder = *fighter.GetComponent<Recorder>();
  recorder.journal = &seen;
  recorder.action = [&] { fighter.DestroyNow(); };
  engine::Log::Capture log;
  Frames(1, 0.25f);
  EXPECT_FALSE(ref);
  EXPECT_EQ(seen, Calls{"act"});
  EXPECT_TRUE(log.Lines().empty());
  Frames(3, 0.25f);
}

// The swap ends the running step: "after" is dropped, and the new clip's event at time 0 waits for
// the next frame instead of firing in this one.
TEST_F(EventReceiverTest, SwappingTheControllerDropsTheRestOfTheOldClip) {
  engine::GameObject& fighter = FighterPlaying(kClip);
  Animator& animator = *fighter.GetComponent<Animator>();
  Recorder& recorder = *fighter.GetComponent<Recorder>();
  recorder.action = [&] { animator.runtimeAnimatorController(engine::AnimatorController::Load("other")); };
  Frames(1, 0.25f);
  EXPECT_EQ(recorder.calls, Calls{"act"});
  Frames(1, 0.25f);
  EXPECT_EQ(recorder.calls, (Calls{"act", "other"}));
}

TEST_F(EventReceiverTest, TheOldClipOutlivesTheStepWhenTheSwapDropsItsLastHolder) {
  // With the caches emptied, the animator holds the only reference to the
  // old controller and its clip: the step that swaps them must not read the
  // clip after the swap has freed it (the sanitizer build would say so).
  engine::GameObject& fighter = FighterPlaying(kClip);
  Animator& animator = *fighter.GetComponent<Animator>();
  Recorder& recorder = *fighter.GetComponent<Recorder>();
  // Both caches are emptied before the swap, so loading "other" reads its files again and nothing
  // but the animator still holds the old clip when it is replaced.
  recorder.action = [&] {
    engine::AnimatorController::ClearCache();
    engine::AnimationClip::ClearCache();
    animator.runtimeAnimatorController(engine::AnimatorController::Load("other"));
  };
  Frames(2, 0.25f);
  EXPECT_EQ(recorder.calls, (Calls{"act", "other"}));
}

// Play changes the current state immediately, as the name check after the first frame shows, but
// the entry event of "other" fires only in the following step. The rest of the old clip is
// dropped.
TEST_F(EventReceiverTest, PlayFromAReceiverStartsThatStateNextStep) {
  engine::GameObject& fighter = FighterPlaying(kClip);
  Animator& animator = *fighter.GetComponent<Animator>();
  Recorder& recorder = *fighter.GetComponent<Recorder>();
  recorder.action = [&] { animator.Play("other"); };
  Frames(1, 0.25f);
  EXPECT_EQ(recorder.calls, Calls{"act"});
  EXPECT_EQ(animator.currentStateName(), "other");
  Frames(1, 0.25f);
  EXPECT_EQ(recorder.calls, (Calls{"act", "other"}));
}

// Unlike Play, a trigger leaves the running clip's events alone: "after" still fires, then the
// transition is taken and "other" marks its entry, all in one frame. Taking the transition uses
// the trigger up, so "go" reads false again.
TEST_F(EventReceiverTest, TriggerFromAReceiverTransitionsInTheSameStep) {
  engine::GameObject& fighter = FighterPlaying(kClip);
  Animator& animator = *fighter.GetComponent<Animator>();
  Recorder& recorder = *fighter.GetComponent<Recorder>();
  recorder.action = [&] { animator.SetTrigger("go"); };
  Frames(1, 0.25f);
  EXPECT_EQ(recorder.calls, (Calls{"act", "after", "other"}));
  EXPECT_EQ(animator.currentStateName(), "other");
  EXPECT_FALSE(animator.GetBool("go"));
}

// Playback halts at the event that deactivated the object, not at the end of the frame. After
// reactivation it goes on from 0.1 s, so the next 0.25 s frame crosses 0.2 s and fires "after"
// without repeating "act".
TEST_F(EventReceiverTest, DeactivatingTheObjectStopsPlayback) {
  engine::GameObject& fighter = FighterPlaying(kClip);
  Recorder& recorder = *fighter.GetComponent<Recorder>();
  recorder.action = [&] { fighter.SetActive(false); };
  Frames(3, 0.25f);
  EXPECT_EQ(recorder.calls, Calls{"act"});
  recorder.action = nullptr;
  fighter.SetActive(true);
  Frames(1, 0.25f);
  EXPECT_EQ(recorder.calls, (Calls{"act", "after"}));
}

}  // namespace
}  // namespace anim_test
