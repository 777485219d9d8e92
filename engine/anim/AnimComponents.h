#pragma once

namespace engine {

// Registers the animation components ("Animator") by name for prefabs.
void RegisterAnimComponents();

}  // namespace engine
