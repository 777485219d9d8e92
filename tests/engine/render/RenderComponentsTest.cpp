/*
 * Runs the mesh renderer, light, camera and render system inside a real Application with one
 * scene, feeding components from inline JSON. The light and the main camera are looked up rather
 * than passed along, so the tests switch objects off to see what is found next. Frames are drawn
 * by a NullRenderer, which counts them but keeps no pixels. Saving a PNG is tested apart, without
 * the fixture.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <SDL_image.h>
#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

class RenderComponentsTest : public ::testing::Test {
 protected:
  RenderComponentsTest() { app.Scenes().CreateScene("Test"); }
  // Wraps the JSON in Fields with the component's own object, so a value the component rejects
  // throws out of this call.
  void Load(Component& component, const nlohmann::json& data) {
    component.Load(Fields(data, component.gameObject(), "test"));
  }
  Application app;
};

TEST_F(RenderComponentsTest, TheTypesAreRegisteredByName) {
  // Only this test calls the registration; the others add their components by type.
  RegisterRenderComponents();
  for (const char* name : {"MeshRenderer", "Light", "Camera"}) {
    EXPECT_TRUE(ComponentRegistry::Has(name)) << name;
  }
}

TEST_F(RenderComponentsTest, MeshRendererReadsMeshColourAndEmissive) {
  MeshRenderer& renderer = GameObject::Create("box").AddComponent<MeshRenderer>();
  Load(renderer, {{"mesh", "capsule"}, {"color", "#ff0000"}, {"emissive", {0.1, 0.2, 0.3}}});
  EXPECT_EQ(renderer.mesh(), MeshKind::Capsule);
  EXPECT_FLOAT_EQ(renderer.color().r, 1.0f);
  EXPECT_FLOAT_EQ(renderer.color().a, 1.0f);
  EXPECT_FLOAT_EQ(renderer.emissive().z, 0.3f);
  EXPECT_THROW(Load(renderer, {{"mesh", "teapot"}}), PrefabError);
}

TEST_F(RenderComponentsTest, TheLightShinesAlongMinusZOfItsObject) {
  GameObject& sun = GameObject::Create("sun");
  Light& light = sun.AddComponent<Light>();
  // An unturned object looks along (0, 0, -1).
  EXPECT_NEAR(light.direction().z, -1.0f, 1e-5f);
  sun.transform().localEulerAngles({-90.0f, 0.0f, 0.0f});  // pointing straight down
  EXPECT_NEAR(light.direction().y, -1.0f, 1e-5f);
  Load(light, {{"color", {1.0, 0.5, 0.25}}, {"intensity", 2.0}, {"ambient", "#202020"}});
  EXPECT_FLOAT_EQ(light.intensity(), 2.0f);
  EXPECT_FLOAT_EQ(light.color().g, 0.5f);
  // The hex pair 20 is 32 of 255, about 0.125.
  EXPECT_NEAR(light.ambient().r, 32.0f / 255.0f, 1e-5f);
  EXPECT_EQ(Light::Find(app.Scenes()), &light);
  sun.SetActive(false);
  // The only light sits on an inactive object, so the search must come back empty rather than
  // return it.
  EXPECT_EQ(Light::Find(app.Scenes()), nullptr);
}

TEST_F(RenderComponentsTest, TheMainCameraIsTheActiveOneWithTheHighestDepth) {
  EXPECT_EQ(Camera::Main(), nullptr);
  Camera& first = GameObject::Create("first").AddComponent<Camera>();
  Camera& second = GameObject::Create("second").AddComponent<Camera>();
  // Both cameras still have the default depth, and the tie goes to the one made first.
  EXPECT_EQ(Camera::Main(), &first);
  second.depth(1.0f);
  EXPECT_EQ(Camera::Main(), &second);
  second.gameObject().SetActive(false);
  EXPECT_EQ(Camera::Main(), &first);
  Load(first, {{"fieldOfView", 40.0}, {"background", "#102030"}, {"near", 0.5}});
  EXPECT_FLOAT_EQ(first.fieldOfView(), 40.0f);
  EXPECT_FLOAT_EQ(first.nearClip(), 0.5f);
  first.fieldOfView(70.0f);  // what a tween does
  const glm::mat4 wide = first.ProjectionMatrix(9.0f / 16.0f);
  first.fieldOfView(30.0f);
  // The aspect is the same in both matrices, so only the field of view differs. A narrower field
  // magnifies more, which shows as a larger y scale.
  EXPECT_GT(first.ProjectionMatrix(9.0f / 16.0f)[1][1], wide[1][1]);
}

TEST_F(RenderComponentsTest, ATallerCanvasSeesAsFarToTheSidesAndFartherUpAndDown) {
  Camera& camera = GameObject::Create("camera").AddComponent<Camera>();
  camera.fieldOfView(40.0f);
  const glm::vec2 reference = Canvas::ReferenceSize();
  const glm::mat4 native = camera.ProjectionMatrix(reference.x / reference.y);
  const glm::vec2 before = RectTransform::CanvasSize();
  // Keeps the reference width and changes only the height, to about 2.16 times the width.
  const glm::vec2 phone(reference.x, reference.x * 844.0f / 390.0f);
  RectTransform::SetCanvasSize(phone);
  const glm::mat4 tall = camera.ProjectionMatrix(phone.x / phone.y);
  // The canvas size is static and would carry over into later tests, so it is put back before
  // anything is checked.
  RectTransform::SetCanvasSize(before);
  // [0][0] scales x: the same width of view. [1][1] scales y: a taller view shows more.
  EXPECT_NEAR(tall[0][0], native[0][0], 1e-5f);
  EXPECT_NEAR(tall[1][1], native[1][1] * reference.y / phone.y, 1e-5f);
  // The reference canvas keeps the camera's own field of view exactly.
  EXPECT_EQ(camera.ProjectionMatrix(reference.x / reference.y), glm::perspective(glm::radians(40.0f), reference.x / reference.y,
                                                                                camera.nearClip(), camera.farClip()));
}

TEST_F(RenderComponentsTest, TheRenderSystemDrawsAtTheRenderStage) {
  auto renderer = std::make_unique<NullRenderer>();
  // The pointer is moved into the system below, so the address is taken first to read the frame
  // count later.
  NullRenderer* null = renderer.get();
  RenderSystem& system = app.AddSystem(std::make_unique<RenderSystem>(app.Scenes(), std::move(renderer)));
  EXPECT_EQ(RenderSystem::Find(), &system);
  app.RunFrame(1.0f / 60.0f);
  app.RunFrame(1.0f / 60.0f);
  EXPECT_EQ(null->framesDrawn(), 2);
  EXPECT_EQ(system.framesRendered(), 2);
  std::vector<bool> results;
  // Must be in place before the frame that fails to write the shot, or its message would be
  // missed.
  Log::Capture capture;
  system.RequestScreenshot("/nonexistent/shot.png", [&](bool ok) { results.push_back(ok); });
  app.RunFrame(1.0f / 60.0f);
  // Exactly one entry: the callback has to run once, even when there is nothing to save.
  EXPECT_EQ(results, (std::vector<bool>{false}));  // a NullRenderer keeps no pixels
  EXPECT_TRUE(capture.Contains("not written"));
}

TEST(SavePng, WritesAReadablePicture) {
  PixelImage image;
  image.width = 4;
  image.height = 2;
  image.rgba.assign(4 * 2 * 4, 0);
  image.rgba[0] = 255;  // top-left red
  image.rgba[3] = 255;
  const std::string path = (std::filesystem::temp_directory_path() / "tapbrawl-savepng.png").string();
  ASSERT_TRUE(SavePng(image, path));
  SDL_Surface* read = IMG_Load(path.c_str());
  // Stops the test here on failure, since the lines below read through the pointer.
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->w, 4);
  EXPECT_EQ(read->h, 2);
  SDL_FreeSurface(read);
  std::filesystem::remove(path);
  std::string error;
  // An image without size or pixels must be refused, with the reason put into the optional last
  // argument.
  EXPECT_FALSE(SavePng(PixelImage{}, path, &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace engine
