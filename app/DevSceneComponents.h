#pragma once

namespace app {

// Registers the controllers of the developer scene RenderTestScene under
// their prefab names, "Spin" and "RenderTestPanel". The engine's own types
// are registered by the engine's folders; calling again is harmless.
void RegisterDevSceneComponents();

}  // namespace app
