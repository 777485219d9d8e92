#pragma once

namespace engine {

// Registers the 3D types under their prefab names: "MeshRenderer", "Light"
// and "Camera" (the developer scene's helpers live with it, in app/). Call once
// at start-up (with RegisterUiComponents) before any scene is read; calling
// again is harmless.
void RegisterRenderComponents();

}  // namespace engine
