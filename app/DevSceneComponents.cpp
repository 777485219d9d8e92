/*
 * Binds each string name to its component class in the registry; no component is created here.
 */
#include "app/DevSceneComponents.h"

#include "app/RenderTestPanel.h"
#include "app/Spin.h"
#include "engine/core/ComponentRegistry.h"

namespace app {

void RegisterDevSceneComponents() {
  engine::ComponentRegistry::Register<Spin>("Spin");
  engine::ComponentRegistry::Register<RenderTestPanel>("RenderTestPanel");
}

}  // namespace app
