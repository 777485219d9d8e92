/*
 * Enters the 3D component types in the shared registry, each keyed by its prefab name.
 */
#include "engine/render/RenderComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

void RegisterRenderComponents() {
  // Prefabs hold these strings, so renaming a class must leave its string as it is.
  ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
  ComponentRegistry::Register<Light>("Light");
  ComponentRegistry::Register<Camera>("Camera");
}

}  // namespace engine
