#pragma once

namespace engine {

// Registers the 3D types under their prefab names: "MeshRenderer", "Light",
// "Camera", and the showcase helpers "Spin" and "RenderTestPanel". Call once
// at start-up (with RegisterUiComponents) before any scene is read; calling
// again is harmless.
void RegisterRenderComponents();

}  // namespace engine
