// Counts every allocation of this test binary, to show that a frame of
// running tweens allocates nothing.

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "tests/support/CountingNew.h"

namespace engine {
namespace {

TEST(TweenAllocationTest, RunningFramesAllocateNothing) {
  Application app;
  app.Scenes().CreateScene("t");
  float value = 0.0f;
  int count = 0;
  for (int i = 0; i < 100; ++i) {
    GameObject& object = GameObject::Create("node");
    Graphic& graphic = object.AddComponent<Graphic>();
    Tweens::DOLocalMoveY(object.transform(), 20.0f, 0.5f).SetLoops(-1, LoopType::Yoyo);
    Tweens::DOLocalRotate(object.transform(), {0.0f, 0.0f, 20.0f}, 0.2f).SetLoops(-1, LoopType::Yoyo);
    Tweens::DOFade(graphic, 0.0f, 0.3f).SetLoops(-1, LoopType::Restart).SetEase(Ease::InOutQuint);
    Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, 1.0f, 0.7f).SetLoops(-1);
    Tweens::To([&count] { return count; }, [&count](int v) { count = v; }, 100, 0.3f).SetLoops(-1);
  }
  for (int i = 0; i < 10; ++i) app.RunFrame(1.0f / 60.0f);  // first steps read the start values

  const long before = counting_new::allocations.load();
  for (int i = 0; i < 120; ++i) app.RunFrame(1.0f / 60.0f);
  EXPECT_EQ(counting_new::allocations.load() - before, 0);
  EXPECT_EQ(Tweens::Instance().playingCount(), 500);
}

TEST(TweenAllocationTest, FinishingAndRestartingReusesThePool) {
  Application app;
  app.Scenes().CreateScene("t");
  float value = 0.0f;
  auto start = [&value] {
    for (int i = 0; i < 50; ++i) Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, 1.0f, 0.1f);
  };
  start();
  for (int i = 0; i < 10; ++i) app.RunFrame(1.0f / 60.0f);
  start();  // into the slots freed by the first batch
  const long before = counting_new::allocations.load();
  for (int i = 0; i < 10; ++i) app.RunFrame(1.0f / 60.0f);  // the second batch runs and completes
  EXPECT_EQ(counting_new::allocations.load() - before, 0);
  EXPECT_EQ(Tweens::Instance().playingCount(), 0);
}

}  // namespace
}  // namespace engine
