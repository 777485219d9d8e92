#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Fields.h"
#include "engine/core/Transform.h"

namespace engine {

glm::mat4 Camera::ViewMatrix() const { return glm::inverse(transform().localToWorldMatrix()); }

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
  return glm::perspective(glm::radians(fieldOfView_), aspect, near_, far_);
}

void Camera::Load(const Fields& fields) {
  fieldOfView_ = fields.Float("fieldOfView", fieldOfView_);
  near_ = fields.Float("near", near_);
  far_ = fields.Float("far", far_);
  background_ = fields.Vec4("background", background_);
}

}  // namespace engine
