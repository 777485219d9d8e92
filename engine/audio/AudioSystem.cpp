#include "engine/audio/AudioSystem.h"

#include <string>

#include "engine/audio/DeviceOpeningBackend.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Silence for a run without a sound device: a long headless run must not
// pile up a record of every sound it played.
std::unique_ptr<AudioBackend> Silence() { return std::make_unique<NullAudioBackend>(NullAudioBackend::History::None); }

}  // namespace

AudioSystem& AudioSystem::Get() {
  Application& app = Application::Current();
  if (AudioSystem* existing = app.System<AudioSystem>()) return *existing;
  AudioSystem& added = app.AddSystem(std::make_unique<AudioSystem>());
  added.backend_ = Silence();
  return added;
}

AudioSystem& AudioSystem::Install(std::unique_ptr<AudioBackend> backend) {
  AudioSystem& system = Get();
  system.backend_ = backend ? std::move(backend) : Silence();
  ++system.generation_;
  return system;
}

bool AudioSystem::OpenDevice() {
  // A mixer already installed closes the device before it opens again.
  Install(Silence());
  std::string error;
  std::unique_ptr<SdlMixerBackend> mixer = SdlMixerBackend::Open(error);
  if (!mixer) {
    Log::Warn("Audio: no sound device (" + error + "); the game runs silent");
    return false;
  }
  Install(std::move(mixer));
  return true;
}

void AudioSystem::OpenDeviceInBackground(std::shared_future<void> after) {
  Install(Silence());  // a mixer already open closes first
  Install(std::make_unique<DeviceOpeningBackend>([after](std::string& error) -> std::unique_ptr<AudioBackend> {
    if (after.valid()) after.wait();
    return SdlMixerBackend::Open(error);
  }));
}

void AudioSystem::Step(FrameStage stage) {
  if (stage == FrameStage::Input) backend_->Poll();
}

}  // namespace engine
