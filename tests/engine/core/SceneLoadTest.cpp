/*
 * Checks scene loading against a stub loader that creates one root object per scene and refuses
 * the name "missing". Asynchronous loads are carried out by a later RunFrame and can be held back,
 * while LoadScene finishes before it returns. The tests also check which scene is active
 * afterwards and which objects survive.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

class SceneLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.Scenes().CreateScene("boot");
    app.Scenes().SetLoader([this](Scene& scene, const std::string& name) {
      ++loads;
      if (name == "missing") return false;
      // The scene is passed explicitly because an additive load leaves another scene active. The
      // root's name comes from the scene's, so a test can look it up.
      GameObject::Create(name + "_root", std::make_unique<Transform>(), nullptr, &scene);
      return true;
    });
  }
  void Frame() { app.RunFrame(1.0f / 60.0f); }

  Application app;
  int loads = 0;
};

TEST_F(SceneLoadTest, AdditiveLoadCompletesOnALaterFrameAndKeepsTheActiveScene) {
  auto operation = app.Scenes().LoadSceneAsync("arena");
  bool completed = false;
  // The callback is attached after the request, which works because the load waits for a frame.
  operation->completed([&](AsyncOperation&) { completed = true; });
  EXPECT_FALSE(operation->isDone());
  Frame();  // the frame of the request has not ended yet when loads run
  EXPECT_TRUE(completed);
  EXPECT_EQ(app.Scenes().GetActiveScene()->name(), "boot");
  Scene* arena = app.Scenes().GetSceneByName("arena");
  ASSERT_NE(arena, nullptr);
  EXPECT_NE(arena->Find("arena_root"), nullptr);
}

TEST_F(SceneLoadTest, HeldActivationWaitsUntilAllowed) {
  auto operation = app.Scenes().LoadSceneAsync("arena");
  operation->allowSceneActivation = false;
  Frame();
  Frame();
  EXPECT_FALSE(operation->isDone());
  // Holding activation keeps the loader itself from being called, not just the result from
  // showing.
  EXPECT_EQ(loads, 0);
  operation->allowSceneActivation = true;
  Frame();
  EXPECT_TRUE(operation->isDone());
}

TEST_F(SceneLoadTest, DontDestroyOnLoadSurvivesASingleLoad) {
  GameObject& keeper = GameObject::Create("keeper");
  Ref<GameObject> keep(keeper);
  Ref<GameObject> drop(GameObject::Create("dropped"));
  app.Scenes().DontDestroyOnLoad(keeper);
  // A single load replaces the current scene at once, without a frame, so the handles can be
  // checked on the next line.
  app.Scenes().LoadScene("next", LoadSceneMode::Single);
  EXPECT_TRUE(keep);
  EXPECT_FALSE(drop);
  EXPECT_EQ(app.Scenes().GetActiveScene()->name(), "next");
}

TEST_F(SceneLoadTest, MissingSceneLogsAnError) {
  // The capture has to exist before the load, since the error is logged during the call.
  Log::Capture capture;
  app.Scenes().LoadScene("missing", LoadSceneMode::Additive);
  EXPECT_TRUE(capture.Contains("Scene 'missing' couldn't be loaded"));
}

}  // namespace
}  // namespace engine
