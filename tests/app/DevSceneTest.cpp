/*
 * Runs the development scene's two components in a bare application with one empty scene. Spin is
 * driven by stepping frames, the panel by messages sent to its object.
 */
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/DevSceneComponents.h"
#include "app/RenderTestPanel.h"
#include "app/Spin.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace app {
namespace {

class DevSceneTest : public ::testing::Test {
 protected:
  DevSceneTest() { application.Scenes().CreateScene("Test"); }
  engine::Application application;
};

TEST_F(DevSceneTest, TheControllersAreRegisteredByName) {
  RegisterDevSceneComponents();
  for (const char* name : {"Spin", "RenderTestPanel"}) EXPECT_TRUE(engine::ComponentRegistry::Has(name)) << name;
}

TEST_F(DevSceneTest, SpinTurnsItsObjectWithScaledTime) {
  engine::GameObject& box = engine::GameObject::Create("box");
  Spin& spin = box.AddComponent<Spin>();
  // The field values come from JSON built here, so no scene file is needed.
  spin.Load(engine::Fields(nlohmann::json{{"degreesPerSecond", {0, 90, 0}}}, box, "test"));
  for (int i = 0; i < 60; ++i) application.RunFrame(1.0f / 60.0f);
  // A quarter turn about y, counter-clockwise seen from above: -Z turns to -X.
  const glm::vec3 forward = box.transform().rotation() * glm::vec3(0, 0, -1);
  // Sixty frames at 90 degrees a second turn 1.5 degrees each. The 1.6 allowed therefore forgives
  // one frame more or less, but not two.
  EXPECT_NEAR(glm::degrees(std::atan2(-forward.x, -forward.z)), 90.0f, 1.6f);
}

TEST_F(DevSceneTest, TheButtonReceiverCountsTapsAndLogs) {
  // The capture must exist before the messages are sent, or their log lines would not be counted.
  engine::Log::Capture log;
  RenderTestPanel& panel = engine::GameObject::Create("panel").AddComponent<RenderTestPanel>();
  panel.gameObject().SendMessage("OnButton");
  panel.gameObject().SendMessage("OnButton");
  EXPECT_EQ(panel.taps(), 2);
  EXPECT_EQ(log.Count("RenderTestScene button"), 2);
}

}  // namespace
}  // namespace app
