#pragma once

#include <cstdint>
#include <string>

namespace engine {

class AudioClip;
class Transform;

// Who asks for a sound, named in logs and tests: an object, whose path is
// made only when a backend asks for it (a silent run never does), or a name
// already made.
class SoundSource {
 public:
  SoundSource(const Transform& object) : object_(&object) {}  // NOLINT: a source is named by its object
  SoundSource(std::string name) : name_(std::move(name)) {}    // NOLINT
  // The object's path, or the name given.
  std::string Name() const;

 private:
  const Transform* object_ = nullptr;
  std::string name_;
};

// What plays the sounds of AudioSources: SDL_mixer in a window, a recorder
// headless. Every sound started gets a voice number by which its source
// later stops, pauses or changes it; a voice that is no longer known (it
// ended, or was replaced) is ignored by every call.
class AudioBackend {
 public:
  using Voice = std::uint32_t;  // 0 is no voice

  struct Request {
    const AudioClip& clip;
    SoundSource source;  // for logs and tests
    float volume;        // 0 to 1
    bool loop;
  };

  virtual ~AudioBackend() = default;

  // Starts a sound from its beginning; 0 when it cannot be played.
  virtual Voice Play(const Request& request) = 0;
  // Cuts a sound off.
  virtual void Stop(Voice voice) = 0;
  virtual void Pause(Voice voice) = 0;
  virtual void Resume(Voice voice) = 0;
  virtual void SetVolume(Voice voice, float volume) = 0;
  // The sound ended by itself: forget the voice without stopping anything.
  virtual void Release(Voice voice) = 0;
  // Called once a frame, for a backend with work of its own; does nothing by default.
  virtual void Poll() {}
};

}  // namespace engine
