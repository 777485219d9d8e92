#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Plays sounds on the sound device through SDL_mixer: looping sources on the
// one music channel (a new loop replaces the one playing), the others on
// effect channels, each at its source's volume.
class SdlMixerBackend : public AudioBackend {
 public:
  // Opens the sound device; nullptr, with the reason in `error`, when there
  // is none (a machine without sound, a headless server).
  static std::unique_ptr<SdlMixerBackend> Open(std::string& error);
  ~SdlMixerBackend() override;
  SdlMixerBackend(const SdlMixerBackend&) = delete;
  SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

  Voice Play(const Request& request) override;
  void Stop(Voice voice) override;
  void Pause(Voice voice) override;
  void Resume(Voice voice) override;
  void SetVolume(Voice voice, float volume) override;
  void Release(Voice voice) override;

 private:
  struct Impl;

  explicit SdlMixerBackend(std::unique_ptr<Impl> impl);

  std::unique_ptr<Impl> impl_;  // SDL_mixer state: chunks, music, channels
};

}  // namespace engine
