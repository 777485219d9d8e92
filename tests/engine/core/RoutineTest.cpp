/*
 * Drives routines, coroutines that a component starts by name and the frame loop resumes, through
 * starting, stopping, waiting and the reuse of their memory. The worker's routines report through
 * a step count or a flag passed by pointer, and the fixture runs frames of a fixed 1/60 s, so each
 * wait can be checked as a number of frames. A flag handed to a routine has to outlive the wait
 * that sets it.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tests/support/CountingNew.h"

namespace engine {
namespace {

class Worker : public Component {
 public:
  int steps = 0;

  // Has no end of its own: it goes on until it is stopped by name or its object is deactivated or
  // destroyed.
  Routine Count() {
    for (;;) {
      ++steps;
      co_await NextFrame();
    }
  }
  Routine AfterSeconds(float seconds, bool* done) {
    co_await WaitSeconds(seconds);
    *done = true;
  }
  Routine AfterRealSeconds(float seconds, bool* done) {
    co_await WaitRealSeconds(seconds);
    *done = true;
  }
  Routine StopsItself() {
    ++steps;
    // The call returns into the running body, which goes on to its next wait and is not resumed
    // from there. The name must match the one given to StartRoutine.
    StopRoutine("self");
    co_await NextFrame();
    ++steps;  // never reached
  }
};

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override { app.Scenes().CreateScene("test"); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) app.RunFrame(1.0f / 60.0f);
  }
  Application app;
};

TEST_F(RoutineTest, RunsAtOnceToFirstWaitThenOncePerFrame) {
  Worker& worker = GameObject::Create("w").AddComponent<Worker>();
  worker.StartRoutine("count", worker.Count());
  EXPECT_EQ(worker.steps, 1);
  Frames(3);
  // One step at the start and one in each of three frames: 1 + 3 = 4.
  EXPECT_EQ(worker.steps, 4);
}

TEST_F(RoutineTest, StoppedByNameAndWithItsObject) {
  GameObject& object = GameObject::Create("w");
  Worker& worker = object.AddComponent<Worker>();
  worker.StartRoutine("count", worker.Count());
  worker.StopRoutine("count");
  Frames(2);
  EXPECT_EQ(worker.steps, 1);
  EXPECT_FALSE(worker.IsRoutineRunning("count"));

  worker.StartRoutine("count", worker.Count());
  object.SetActive(false);  // deactivation stops routines
  Frames(2);
  EXPECT_EQ(worker.steps, 2);

  object.SetActive(true);
  worker.StartRoutine("count", worker.Count());
  Destroy(object);
  Frames(3);  // the routine dies with its component, nothing runs on freed memory
}

TEST_F(RoutineTest, ARoutineMayStopItselfWhileRunning) {
  Worker& worker = GameObject::Create("w").AddComponent<Worker>();
  worker.StartRoutine("self", worker.StopsItself());
  Frames(2);
  EXPECT_EQ(worker.steps, 1);
}

struct ScaleCase {
  float timeScale;
  int framesForOneSecond;  // frames after which a 1 s scaled wait is over; -1 never
};

// GoogleTest finds this by argument-dependent lookup and prints it for a failing parameter instead
// of the raw bytes.
void PrintTo(const ScaleCase& c, std::ostream* out) { *out << "timeScale " << c.timeScale; }

class ScaledWaitTest : public RoutineTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ScaledWaitTest, ScaledWaitFollowsTimeScaleRealWaitDoesNot) {
  Time::timeScale(GetParam().timeScale);
  Worker& worker = GameObject::Create("w").AddComponent<Worker>();
  bool scaledDone = false;
  bool realDone = false;
  worker.StartRoutine("scaled", worker.AfterSeconds(1.0f, &scaledDone));
  worker.StartRoutine("real", worker.AfterRealSeconds(1.0f, &realDone));
  const int expected = GetParam().framesForOneSecond;
  // Stops one frame short of the end, at 59 or 29 frames; a wait that never ends gets 240 frames,
  // four seconds, to prove it.
  const int run = expected < 0 ? 240 : expected - 1;
  Frames(run);
  EXPECT_FALSE(scaledDone);
  if (expected > 0) {
    Frames(1);
    EXPECT_TRUE(scaledDone);
  }
  // At double speed the scaled wait ended after 30 frames, so the real one needs more: 30 + 61 =
  // 91 covers its 60.
  Frames(61);
  EXPECT_TRUE(realDone);
  // The scale is set through a static call, not on the fixture, so it is put back for the tests
  // that follow.
  Time::timeScale(1.0f);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, ScaledWaitTest,
                         ::testing::Values(ScaleCase{1.0f, 60}, ScaleCase{2.0f, 30}, ScaleCase{0.0f, -1}),
                         [](const auto& info) { return "Scale" + std::to_string(info.index); });

// An ended routine's frame and slot serve the next one, never one that
// still runs: started again, a routine allocates nothing, and routines that
// overlap each keep their own state.
TEST_F(RoutineTest, ARoutineStartedAgainReusesTheRoomOfAnEndedOne) {
  Worker& worker = GameObject::Create("w").AddComponent<Worker>();
  worker.StartRoutine("count", worker.Count());
  bool first = false;
  worker.StartRoutine("wait", worker.AfterSeconds(0.05f, &first));
  // 0.05 s is three frames of 1/60 s; the fourth leaves room for rounding. This first run makes
  // the room that the rounds below reuse.
  Frames(4);
  ASSERT_TRUE(first);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    bool done = false;
    const long before = counting_new::allocations.load();
    worker.StartRoutine("wait", worker.AfterSeconds(0.05f, &done));
    Frames(4);
    EXPECT_EQ(counting_new::allocations.load() - before, 0);
    EXPECT_TRUE(done);
  }
  EXPECT_EQ(worker.steps, 1 + 4 * 4) << "the routine that never ended kept counting in its own frame";

  // Two of the same kind at once: the second gets room of its own.
  bool a = false;
  bool b = false;
  worker.StartRoutine("a", worker.AfterSeconds(0.05f, &a));
  worker.StartRoutine("b", worker.AfterSeconds(0.2f, &b));
  Frames(4);
  EXPECT_TRUE(a);
  EXPECT_FALSE(b);
  EXPECT_TRUE(worker.IsRoutineRunning("b"));
  // 0.2 s is twelve frames: still waiting after 4, over by 4 + 9 = 13.
  Frames(9);
  EXPECT_TRUE(b);
}

TEST_F(RoutineTest, InvokeRunsOnceAfterDelayAndDiesWithComponent) {
  GameObject& object = GameObject::Create("w");
  Worker& worker = object.AddComponent<Worker>();
  int calls = 0;
  worker.Invoke([&] { ++calls; }, 0.5f);
  Frames(29);
  EXPECT_EQ(calls, 0);
  Frames(1);
  EXPECT_EQ(calls, 1);
  Frames(60);
  EXPECT_EQ(calls, 1);
  worker.Invoke([&] { ++calls; }, 0.1f);
  Destroy(object);
  Frames(20);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace engine
