/*
 * Reads the shape and colours of a mesh renderer from prefab fields, offering the current colours
 * as defaults.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Fields.h"
#include "engine/ui/UiColor.h"

namespace engine {

void MeshRenderer::Load(const Fields& fields) {
  if (fields.Has("mesh")) {
    auto kind = Mesh::Parse(fields.String("mesh"));
    if (!kind) fields.Fail("mesh", "expected box, sphere, capsule, cylinder or plane");
    mesh_ = *kind;
  }
  color_ = UiColor::Read(fields, "color", color_);
  // The stored emissive colour has no alpha, so one is added for reading and dropped again.
  emissive_ = glm::vec3(UiColor::Read(fields, "emissive", glm::vec4(emissive_, 1.0f)));
}

}  // namespace engine
