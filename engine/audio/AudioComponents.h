#pragma once

namespace engine {

// Registers the audio components ("AudioSource") by name for prefabs.
void RegisterAudioComponents();

}  // namespace engine
