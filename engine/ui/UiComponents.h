#pragma once

namespace engine {

// Registers the UI widget types under their prefab names: "Canvas", "Image",
// "Text", "Slider", "Button", "InputField". Call once at start-up, before
// any prefab or scene is read; calling again is harmless.
void RegisterUiComponents();

}  // namespace engine
