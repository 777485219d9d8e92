/*
 * Ties prefab type names to component classes. The strings must match what prefabs contain, so
 * changing one here means changing the prefabs that use it.
 */
#include "engine/render/RenderComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTestPanel.h"
#include "engine/render/Spin.h"

namespace engine {

void RegisterRenderComponents() {
  ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
  ComponentRegistry::Register<Light>("Light");
  ComponentRegistry::Register<Camera>("Camera");
  ComponentRegistry::Register<Spin>("Spin");
  ComponentRegistry::Register<RenderTestPanel>("RenderTestPanel");
}

}  // namespace engine
