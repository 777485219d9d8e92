/*
 * Chooses the camera a frame is drawn through and builds its view and projection matrices. Both
 * matrices are computed afresh on each call, so a changed field, transform or canvas size shows in
 * the next one.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Application.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiColor.h"

namespace engine {
namespace {

// Depth-first, an object before its children. An inactive or destroyed object ends the walk there,
// so cameras below it are passed over too.
void FindCameras(GameObject& object, Camera*& best) {
  if (!object.activeSelf() || object.destroyed()) return;
  for (Camera* camera : object.GetComponents<Camera>()) {
    // The strict comparison keeps the camera found first when depths are equal.
    if (camera->enabled() && (!best || camera->depth() > best->depth())) best = camera;
  }
  Transform& transform = object.transform();
  for (int i = 0; i < transform.childCount(); ++i) FindCameras(transform.GetChild(i).gameObject(), best);
}

}  // namespace

glm::mat4 Camera::ViewMatrix() const { return glm::inverse(transform().localToWorldMatrix()); }

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
  // A canvas taller than the reference (a phone's screen) shows as much at
  // the sides as the reference does, and more above and below.
  const glm::vec2 canvas = RectTransform::CanvasSize();
  const glm::vec2 reference = Canvas::ReferenceSize();
  const float taller = (canvas.y * reference.x) / (canvas.x * reference.y);
  float fieldOfView = glm::radians(fieldOfView_);
  // The tangent of the half angle is scaled, since visible height grows with it and not with the
  // angle: a canvas 1.25 times as tall for its width turns 60 degrees into about 71.6.
  if (taller > 1.0f) fieldOfView = 2.0f * std::atan(std::tan(fieldOfView * 0.5f) * taller);
  return glm::perspective(fieldOfView, aspect, near_, far_);
}

Camera* Camera::Main(const SceneManager& scenes) {
  Camera* best = nullptr;
  // `best` carries over from scene to scene, so depths compete across all of them.
  for (int s = 0; s < scenes.sceneCount(); ++s) {
    const Scene& scene = scenes.GetSceneAt(s);
    for (int r = 0; r < scene.rootCount(); ++r) FindCameras(scene.GetRoot(r), best);
  }
  return best;
}

Camera* Camera::Main() { return Application::Exists() ? Main(Application::Current().Scenes()) : nullptr; }

void Camera::Load(const Fields& fields) {
  fieldOfView_ = fields.Float("fieldOfView", fieldOfView_);
  near_ = fields.Float("near", near_);
  far_ = fields.Float("far", far_);
  depth_ = fields.Float("depth", depth_);
  background_ = UiColor::Read(fields, "background", background_);
}

}  // namespace engine
