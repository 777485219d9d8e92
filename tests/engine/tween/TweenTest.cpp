/*
 * Tests the life of a tween: it is created through Tweens, advanced by RunFrame, steered through
 * its TweenHandle, and ended by completion, by Kill or by the loss of its target. The fixture's
 * value, sets and completions are shared by the tween lambdas and the checks, so a test can tell
 * whether a setter or callback ran and how often. Tweens take slots in a pool that are used again,
 * which is why several tests hold on to old handles. Loops, completing kills and time scale are
 * driven by tables.
 */
#include "engine/tween/Tweens.h"

#include <ostream>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

// An application with one scene and a float the tweens drive.
class TweenTest : public testing::Test {
 protected:
  TweenTest() { app.Scenes().CreateScene("t"); }

  // The default step is a sixtieth of a second. Tests that need exact sums pass 0.25, which a
  // float stores without error.
  void Run(int frames, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < frames; ++i) app.RunFrame(dt);
  }
  // A linear tween of `value` to `end`, counting setter calls and completions.
  TweenHandle TweenValue(float end, float seconds) {
    // Both lambdas capture the fixture, so several tweens from this helper in one test drive the
    // same value and share the counters.
    return Tweens::To([this] { return value; },
                      [this](float v) {
                        value = v;
                        ++sets;
                      },
                      end, seconds)
        .SetEase(Ease::Linear)
        .OnComplete([this] { ++completions; });
  }

  Application app;
  float value = 0.0f;
  int sets = 0;
  int completions = 0;
};

TEST_F(TweenTest, ReadsTheStartAtItsFirstStepAndLandsExactlyOnTheEnd) {
  value = 100.0f;
  const TweenHandle tween = TweenValue(20.0f, 1.0f);
  value = 0.0f;  // changed after creation: the tween starts from here
  Run(30);
  // 30 frames are half of the second: from 0 to 20 that is 10. Had the start been read at
  // creation, it would be 60.
  EXPECT_NEAR(value, 10.0f, 1e-3f);
  EXPECT_TRUE(tween.IsPlaying());
  // 61 frames in all, one beyond the full second, so rounding in the frame times cannot leave the
  // tween short of its end.
  Run(31);
  EXPECT_EQ(value, 20.0f);
  EXPECT_FALSE(tween.IsPlaying());
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, DefaultsToOutQuadOnOneLoop) {
  Tweens::To([this] { return value; }, [this](float v) { value = v; }, 1.0f, 1.0f);
  Run(2, 0.25f);
  // Half way in time, OutQuad gives 1 - 0.5^2 = 0.75, where a linear curve would give 0.5.
  EXPECT_FLOAT_EQ(value, 0.75f);
  Run(2, 0.25f);
  EXPECT_EQ(value, 1.0f);
  EXPECT_EQ(Tweens::Instance().playingCount(), 0);
}

// A linear tween from 0 to 1 lasting 1 s, stepped `frames` times by `dt`.
struct LoopCase {
  const char* name;
  // How often to play in all. Zero counts as one play.
  int loops;
  LoopType type;
  Ease ease;
  float dt;
  int frames;
  float expected;
  // Whether the tween should still be running after the given frames. The expected number of
  // completions follows from it.
  bool playing;
};
void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }

class TweenLoopTest : public TweenTest, public testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoopTest, PlaysEveryLoopAndCompletesOnceAfterTheLast) {
  const LoopCase& c = GetParam();
  // The later SetEase replaces the linear curve that TweenValue has chosen.
  const TweenHandle tween = TweenValue(1.0f, 1.0f).SetLoops(c.loops, c.type).SetEase(c.ease);
  Run(c.frames, c.dt);
  EXPECT_NEAR(value, c.expected, 1e-4f);
  EXPECT_EQ(tween.IsPlaying(), c.playing);
  EXPECT_EQ(completions, c.playing ? 0 : 1);
  // Ten more seconds outlast even the five plays of the longest row, so rows still playing
  // complete here and finished ones must not complete again.
  Run(10, 1.0f);  // long past the end: exactly one call in all
  EXPECT_EQ(completions, 1);
}

// The OutQuad row stops at 1.25 s, a quarter into the way back, so it shows the curve at 0.75,
// which is 0.9375. Four frames of 0.3 s make 1.2 s, so 0.2 s carries over into the second play. A
// single frame of 3.25 s lands in the fourth play, which runs backwards, giving 1 - 0.25 = 0.75.
const LoopCase kLoopCases[] = {
    {"YoyoIsHalfWayBackAfterOneAndAHalfPlays", 2, LoopType::Yoyo, Ease::Linear, 1.0f / 60.0f, 90, 0.5f, true},
    {"YoyoGoesBackOnTheSecondPlay", 2, LoopType::Yoyo, Ease::Linear, 1.0f / 60.0f, 105, 0.25f, true},
    {"YoyoSecondPlayIsTheFirstReversedInTime", 2, LoopType::Yoyo, Ease::OutQuad, 0.25f, 5, 0.9375f, true},
    {"TwoYoyoLoopsEndAtTheStart", 2, LoopType::Yoyo, Ease::Linear, 0.25f, 9, 0.0f, false},
    {"ThreeYoyoLoopsEndAtTheEnd", 3, LoopType::Yoyo, Ease::Linear, 0.25f, 13, 1.0f, false},
    {"RestartBeginsEachPlayAtTheStart", 2, LoopType::Restart, Ease::Linear, 0.25f, 5, 0.25f, true},
    {"LeftoverTimeCarriesIntoTheNextLoop", 3, LoopType::Restart, Ease::Linear, 0.3f, 4, 0.2f, true},
    {"AFrameSpanningSeveralLoopsLandsInTheRightOne", 5, LoopType::Yoyo, Ease::Linear, 3.25f, 1, 0.75f, true},
    {"AFramePastTheLastLoopCompletes", 2, LoopType::Restart, Ease::Linear, 5.0f, 1, 1.0f, false},
    {"ZeroLoopsPlayOnce", 0, LoopType::Yoyo, Ease::Linear, 0.25f, 5, 1.0f, false},
};

INSTANTIATE_TEST_SUITE_P(Loops, TweenLoopTest, testing::ValuesIn(kLoopCases),
                         [](const testing::TestParamInfo<LoopCase>& info) { return std::string(info.param.name); });

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
  for (LoopType type : {LoopType::Yoyo, LoopType::Restart}) {
    const TweenHandle tween = TweenValue(1.0f, 0.1f).SetLoops(-1, type);
    float low = 1.0f;
    float high = 0.0f;
    // One play takes about 6 frames, so 600 are about 100 plays. That even number leaves the yoyo
    // round near 0, and this matters because value is not reset: the restart round begins from
    // whatever is left.
    for (int frame = 0; frame < 600; ++frame) {
      Run(1);
      low = std::min(low, value);
      high = std::max(high, value);
    }
    EXPECT_TRUE(tween.IsPlaying());
    EXPECT_EQ(completions, 0);
    EXPECT_LT(low, 0.2f);  // still sweeping the whole range
    EXPECT_GT(high, 0.8f);
    // Without this the first tween would go on writing to value during the second round.
    tween.Kill();
  }
}

TEST_F(TweenTest, KillStopsWhereItIsWithoutTheCallback) {
  const TweenHandle tween = TweenValue(1.0f, 1.0f);
  Run(2, 0.25f);
  tween.Kill();
  const int setsAtKill = sets;
  Run(8, 0.25f);
  // Two frames of 0.25 s took value to 0.5, and the eight after the kill must leave it there.
  EXPECT_FLOAT_EQ(value, 0.5f);
  EXPECT_EQ(sets, setsAtKill);
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(tween.IsPlaying());
}

// Kill(true) applies the state after the last loop and runs the callback once.
struct KillCase {
  const char* name;
  // With yoyo plays this decides where the end state is: an even number finishes at the start
  // value, an odd one at the end value.
  int loops;
  // Frames of 0.25 s. Zero kills the tween before it has read its start value.
  int framesBeforeKill;
  float expected;
};
void PrintTo(const KillCase& c, std::ostream* os) { *os << c.name; }

class TweenKillTest : public TweenTest, public testing::WithParamInterface<KillCase> {};

TEST_P(TweenKillTest, CompletingKillJumpsToTheEndState) {
  const KillCase& c = GetParam();
  // Not zero, so that an even yoyo has to return to the real start value and not just to a
  // default.
  value = 0.1f;
  const TweenHandle tween = TweenValue(1.0f, 1.0f).SetLoops(c.loops, LoopType::Yoyo);
  Run(c.framesBeforeKill, 0.25f);
  tween.Kill(true);
  EXPECT_FLOAT_EQ(value, c.expected);
  EXPECT_EQ(completions, 1);
  // The tween is already gone, so neither a second completing kill nor further frames may run the
  // callback again.
  tween.Kill(true);
  Run(8, 0.25f);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(tween.IsPlaying());
}

// The endless row has no last loop to jump to, so it settles on the end value.
const KillCase kKillCases[] = {
    {"MidWay", 1, 2, 1.0f},
    {"BeforeItsFirstStep", 1, 0, 1.0f},
    {"EvenYoyoEndsAtTheStart", 2, 1, 0.1f},
    {"EndlessGoesToTheEndValue", -1, 3, 1.0f},
};

INSTANTIATE_TEST_SUITE_P(Kill, TweenKillTest, testing::ValuesIn(kKillCases),
                         [](const testing::TestParamInfo<KillCase>& info) { return std::string(info.param.name); });

// A handle must stay tied to the one tween it was made for. Once that tween has ended, its slot
// may go to another, and calls through the old handle must then have no effect.
TEST_F(TweenTest, AnOldHandleNeverReachesTheTweenThatReusedItsSlot) {
  const TweenHandle finished = TweenValue(1.0f, 0.25f);
  Run(1, 0.25f);
  ASSERT_FALSE(finished.IsPlaying());

  const TweenHandle next = TweenValue(0.0f, 1.0f);
  finished.Kill(true);
  // Had this reached the new tween, endless loops would keep it from finishing and its own
  // callback would be lost, so the checks below would fail too.
  finished.SetLoops(-1).OnComplete([] { FAIL() << "an old handle changed a new tween"; });
  EXPECT_FALSE(finished.IsPlaying());
  EXPECT_TRUE(next.IsPlaying());
  EXPECT_NE(finished, next);
  Run(4, 0.25f);
  EXPECT_EQ(value, 0.0f);
  // One completion from each of the two tweens, and none from the Kill(true) on the old handle.
  EXPECT_EQ(completions, 2);

  // A handle that was never given a tween accepts the same calls and ignores them.
  const TweenHandle empty;
  EXPECT_TRUE(empty.empty());
  EXPECT_FALSE(empty.IsPlaying());
  empty.Kill(true);
}

TEST_F(TweenTest, TweensStartedByACallbackPlayFromTheNextFrame) {
  // Two of them: the first takes the slot just freed, the second a new one
  // further along the pool, which the running step must not reach either.
  float alpha = 1.0f;
  // Declared outside the callback so that the handles it creates can still be examined after the
  // callback has returned.
  TweenHandle fade;
  TweenHandle rise;
  TweenValue(1.0f, 0.25f).OnComplete([&] {
    ++completions;
    fade = Tweens::To([&] { return alpha; }, [&](float v) { alpha = v; }, 0.0f, 1.0f).SetEase(Ease::Linear);
    rise = TweenValue(0.0f, 1.0f);
  });
  Run(1, 0.25f);
  // The first tween has written its end value. Had rise or fade been stepped in the same frame,
  // value or alpha would already be below 1.
  EXPECT_EQ(value, 1.0f);
  EXPECT_EQ(alpha, 1.0f);
  EXPECT_TRUE(fade.IsPlaying());
  EXPECT_TRUE(rise.IsPlaying());
  Run(1, 0.25f);
  // One frame of 0.25 s into a linear second from 1 to 0 leaves 0.75.
  EXPECT_FLOAT_EQ(value, 0.75f);
  EXPECT_FLOAT_EQ(alpha, 0.75f);
}

TEST_F(TweenTest, KillFromItsOwnSetterEndsAfterThatStep) {
  // Declared before the assignment because the setter captures it by reference. The setter first
  // runs in a frame, when the handle has been filled in.
  TweenHandle tween;
  tween = Tweens::To([this] { return value; },
                     [&](float v) {
                       value = v;
                       ++sets;
                       if (v >= 0.5f) tween.Kill();
                     },
                     1.0f, 1.0f)
              .SetEase(Ease::Linear)
              .OnComplete([this] { ++completions; });
  Run(4, 0.25f);
  EXPECT_FLOAT_EQ(value, 0.5f);
  // The setter saw 0.25 and then 0.5, where it killed the tween. The two remaining frames must not
  // call it again.
  EXPECT_EQ(sets, 2);
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(tween.IsPlaying());
}

// Here the step that calls the setter is also the one that would complete the tween. After the
// setter returns, the tween has to be recognised as ended, or it would be completed and its slot
// released a second time.
TEST_F(TweenTest, KillFromItsOwnSetterOnTheLastStepFreesItsSlotOnce) {
  TweenHandle tween;
  tween = Tweens::To([this] { return value; },
                     [&](float v) {
                       value = v;
                       if (v >= 1.0f) tween.Kill();
                     },
                     1.0f, 0.25f)
              .OnComplete([this] { ++completions; });
  Run(1, 0.25f);
  EXPECT_EQ(completions, 0);  // killed before it could complete
  // A slot freed twice would be handed to both of these.
  const TweenHandle first = TweenValue(2.0f, 1.0f);
  const TweenHandle second = TweenValue(3.0f, 1.0f);
  EXPECT_TRUE(first.IsPlaying());
  EXPECT_TRUE(second.IsPlaying());
  // Two live handles alone would not prove that they are separate tweens, so the count is checked
  // as well.
  EXPECT_EQ(Tweens::Instance().playingCount(), 2);
}

TEST_F(TweenTest, ADestroyedTargetEndsTheTweenQuietly) {
  GameObject& object = GameObject::Create("box");
  const Ref<GameObject> box(object);
  // A tween made from plain lambdas does not know which object it belongs to, so it is tied to one
  // with SetTarget. The shortcut on the next line is passed its object's transform.
  const TweenHandle driven = TweenValue(1.0f, 1.0f).SetTarget(box);
  const TweenHandle moved = Tweens::DOLocalMoveX(object.transform(), 5.0f, 1.0f).OnComplete([this] { ++completions; });
  // Stops half way, so both tweens are still running when their object is destroyed.
  Run(30);

  Destroy(object);
  Run(1);  // destruction happens at the end of this frame
  ASSERT_FALSE(box);
  EXPECT_FALSE(driven.IsPlaying());
  EXPECT_FALSE(moved.IsPlaying());
  const int setsAtDestruction = sets;
  Run(60);
  // Even a completing kill must do nothing now: it would otherwise call setters, and for the
  // second tween that setter belongs to an object that no longer exists.
  driven.Kill(true);
  moved.Kill(true);
  EXPECT_EQ(sets, setsAtDestruction);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(Tweens::Instance().playingCount(), 0);
}

// Only the component goes here. Its fade must end with it, while the move on the same object's
// transform keeps running.
TEST_F(TweenTest, DestroyingATargetComponentEndsOnlyItsTweens) {
  GameObject& object = GameObject::Create("label");
  Graphic& graphic = object.AddComponent<Graphic>();
  const TweenHandle fade = Tweens::DOFade(graphic, 0.0f, 1.0f);
  const TweenHandle move = Tweens::DOLocalMoveY(object.transform(), 2.0f, 1.0f);
  Destroy(graphic);
  Run(1);
  EXPECT_FALSE(fade.IsPlaying());
  EXPECT_TRUE(move.IsPlaying());
}

// Time scale applies to default tweens and not to SetUpdate(true) ones.
struct ScaleCase {
  const char* name;
  float timeScale;
  // Passed to SetUpdate: true makes the tween follow real time and not scaled time.
  bool ignoreTimeScale;
  float expectedAfterHalfASecond;
};
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

class TweenTimeScaleTest : public TweenTest, public testing::WithParamInterface<ScaleCase> {};

TEST_P(TweenTimeScaleTest, ScaledTimeDrivesOnlyScaledTweens) {
  const ScaleCase& c = GetParam();
  // Set before the first frame, so the whole half second runs at this scale.
  Time::timeScale(c.timeScale);
  TweenValue(1.0f, 1.0f).SetUpdate(c.ignoreTimeScale);
  Run(30);
  // The tween is linear over one second, so value equals the time it has seen: 0.5 s * 0.5 = 0.25,
  // and 0.5 s * 2 = 1.0, which is just its end.
  EXPECT_NEAR(value, c.expectedAfterHalfASecond, 1e-4f);
}

const ScaleCase kScaleCases[] = {
    {"ZeroFreezesAScaledTween", 0.0f, false, 0.0f},
    {"ZeroLeavesAnUnscaledTweenRunning", 0.0f, true, 0.5f},
    {"HalfSlowsAScaledTween", 0.5f, false, 0.25f},
    {"DoubleHurriesAScaledTween", 2.0f, false, 1.0f},
    {"DoubleLeavesAnUnscaledTweenAlone", 2.0f, true, 0.5f},
};

INSTANTIATE_TEST_SUITE_P(TimeScale, TweenTimeScaleTest, testing::ValuesIn(kScaleCases),
                         [](const testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

TEST_F(TweenTest, DelayWaitsOnceAndPassesItsLeftoverOn) {
  TweenValue(1.0f, 1.0f).SetDelay(0.5f).SetLoops(2, LoopType::Restart);
  Run(1, 0.3f);
  EXPECT_EQ(sets, 0);
  value = 0.5f;  // the start is read only when the delay is over
  Run(1, 0.3f);
  // After 0.6 s the delay of 0.5 s has 0.1 s left over, which goes into the first play: 0.5 + 0.1
  // * (1 - 0.5) = 0.55.
  EXPECT_FLOAT_EQ(value, 0.55f);
  Run(4, 0.25f);  // 1.1 s into the plays: the second loop starts without a new delay
  EXPECT_NEAR(value, 0.55f, 1e-5f);
}

// The angle in degrees between two unit quaternions. The absolute value treats q and -q as equal,
// and the min keeps a dot product rounded to just above 1 from turning acos into NaN.
float AngleBetween(const glm::quat& a, const glm::quat& b) {
  return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

TEST_F(TweenTest, LocalRotationTakesTheShortestWay) {
  Transform& transform = GameObject::Create("pointer").transform();
  transform.localEulerAngles({0.0f, 0.0f, 170.0f});
  Tweens::DOLocalRotate(transform, {0.0f, 0.0f, -170.0f}, 1.0f).SetEase(Ease::Linear);
  const glm::quat identity(1.0f, 0.0f, 0.0f, 0.0f);
  for (int frame = 0; frame < 4; ++frame) {
    Run(1, 0.25f);
    // The short way leads from 170 through 180 to -170, which is never closer than 170 degrees to
    // the identity. The long way would pass through it.
    EXPECT_GE(AngleBetween(transform.localRotation(), identity), 169.9f) << "went the long way round";
    // Interpolating a quaternion's components alone would shorten it, so the length is checked at
    // each step.
    EXPECT_NEAR(glm::length(transform.localRotation()), 1.0f, 1e-5f);
  }
  EXPECT_LT(AngleBetween(transform.localRotation(), glm::quat(glm::radians(glm::vec3(0, 0, -170)))), 0.1f);
}

TEST_F(TweenTest, AQuaternionAndItsNegationAreTheSameRotation) {
  glm::quat rotation = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
  const glm::quat start = rotation;
  // The goal differs from the start in the sign of all four components, yet there is nothing to
  // turn. Blending the numbers directly would pass through zero half way.
  Tweens::To([&] { return rotation; }, [&](glm::quat q) { rotation = q; }, -start, 1.0f);
  Run(2, 0.25f);
  EXPECT_LT(AngleBetween(rotation, start), 0.1f);
}

TEST_F(TweenTest, AnIntegerCounterCountsThroughWholeNumbersToItsEnd) {
  int shown = 95;
  std::vector<int> steps;
  Tweens::To([&] { return shown; },
             [&](int v) {
               shown = v;
               steps.push_back(v);
             },
             65, 0.3f);
  Run(30);
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps.back(), 65);
  // Equal neighbours are allowed, because two frames may round to the same whole number. A step
  // upwards is not, since the count goes from 95 down to 65.
  for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_LE(steps[i], steps[i - 1]);
}

TEST_F(TweenTest, KillAllEndsTheTweensOfAnObjectAndItsComponents) {
  GameObject& object = GameObject::Create("button");
  Graphic& graphic = object.AddComponent<Graphic>();
  GameObject& other = GameObject::Create("other");
  const TweenHandle scale = Tweens::DOScale(object.transform(), 1.2f, 1.0f);
  const TweenHandle fade = Tweens::DOFade(graphic, 0.0f, 1.0f).OnComplete([this] { ++completions; });
  const TweenHandle elsewhere = Tweens::DOScale(other.transform(), 2.0f, 1.0f);

  // Naming the component ends its fade alone, and the completing form also sets alpha to 0 and
  // runs the callback.
  EXPECT_EQ(Tweens::KillAll(graphic, true), 1);
  EXPECT_EQ(graphic.alpha(), 0.0f);
  EXPECT_EQ(completions, 1);
  // Naming the object reaches the scale tween on its transform. The fade has already ended, so the
  // count is 1 and not 2.
  EXPECT_EQ(Tweens::KillAll(object), 1);
  EXPECT_FALSE(scale.IsPlaying());
  EXPECT_FALSE(fade.IsPlaying());
  EXPECT_TRUE(elsewhere.IsPlaying());
  EXPECT_EQ(Tweens::KillAll(object), 0);
}

// A handle can be kept longer than the Application whose tween it names. It must then be inert,
// both while no Application exists and after another has been created.
TEST(TweenHandleTest, AHandleOutlivingItsApplicationDoesNothing) {
  TweenHandle old;
  float first = 0.0f;
  {
    Application app;
    app.Scenes().CreateScene("t");
    // The captured float is declared outside the block, so the lambdas would still refer to a
    // living variable if the old tween were ever called.
    old = Tweens::To([&] { return first; }, [&](float v) { first = v; }, 1.0f, 1.0f);
  }
  EXPECT_FALSE(old.IsPlaying());
  old.Kill(true);
  EXPECT_EQ(first, 0.0f);

  Application app;
  app.Scenes().CreateScene("t");
  float second = 0.0f;
  const TweenHandle fresh = Tweens::To([&] { return second; }, [&](float v) { second = v; }, 1.0f, 1.0f);
  // The new Application's first tween may well sit in the same slot as the old one did, and
  // killing through the old handle must not end it.
  old.Kill();
  EXPECT_TRUE(fresh.IsPlaying());
}

}  // namespace
}  // namespace engine
