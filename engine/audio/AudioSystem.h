#pragma once

#include <future>
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Application.h"

namespace engine {

// The engine system that holds the audio backend of the current
// Application. It is created on first use with a NullAudioBackend that keeps
// no history; a window run calls OpenDeviceInBackground (or OpenDevice) to
// hear the sounds.
class AudioSystem : public EngineSystem {
 public:
  // The system of the current Application, added when it has none yet.
  static AudioSystem& Get();
  // Replaces the backend (nullptr: silence); sounds of the old one are
  // dropped and their sources read as stopped.
  static AudioSystem& Install(std::unique_ptr<AudioBackend> backend);
  // Installs SDL_mixer on the sound device. Without a device it keeps the
  // null backend and logs one warning. Returns whether a device opened.
  static bool OpenDevice();
  // The same without waiting: the device opens on a thread while frames
  // run, and loops asked for meanwhile start on it (DeviceOpeningBackend).
  // With `after`, the thread waits for it first (SDL starts its subsystems
  // one at a time: the window's first).
  static void OpenDeviceInBackground(std::shared_future<void> after = {});

  AudioBackend& backend() const { return *backend_; }
  // Changes with every Install, so a source can tell its voice is stale.
  unsigned generation() const { return generation_; }

  // Lets the backend do its own work once a frame (at the input stage).
  void Step(FrameStage stage) override;

 private:
  std::unique_ptr<AudioBackend> backend_;
  unsigned generation_ = 0;
};

}  // namespace engine
