/*
 * Steps an application by hand with fixed frame times to check how a field-of-view tween plays,
 * completes and ends with its camera.
 */
#include "engine/render/CameraTween.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

class CameraTweenTest : public ::testing::Test {
 protected:
  Application app;
  Scene& scene = app.Scenes().CreateScene("t");
  // Members initialise in declaration order, so the scene exists before this object is created.
  Camera& camera = GameObject::Create("camera").AddComponent<Camera>();
};

TEST_F(CameraTweenTest, FieldOfViewThereAndBackEndsWhereItStarted) {
  camera.fieldOfView(60.0f);
  int completions = 0;
  DOFieldOfView(camera, 40.0f, 0.25f).SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++completions; });
  // Each loop lasts 0.25 s: the first frame ends at 40, the second back at 60, with one completion
  // for both.
  app.RunFrame(0.25f);
  EXPECT_FLOAT_EQ(camera.fieldOfView(), 40.0f);
  app.RunFrame(0.25f);
  EXPECT_FLOAT_EQ(camera.fieldOfView(), 60.0f);
  EXPECT_EQ(completions, 1);
}

TEST_F(CameraTweenTest, DestroyingTheCameraEndsTheTweenQuietly) {
  bool completed = false;
  const TweenHandle tween = DOFieldOfView(camera, 30.0f, 0.5f).OnComplete([&] { completed = true; });
  app.RunFrame(0.1f);
  Destroy(camera.gameObject());
  // 40 frames are about 0.67 s, past the tween's 0.5 s.
  for (int i = 0; i < 40; ++i) app.RunFrame(1.0f / 60.0f);
  EXPECT_FALSE(tween.IsPlaying());
  EXPECT_FALSE(completed);
}

}  // namespace
}  // namespace engine
