#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"

namespace engine {

// The backend of a window run while the sound device opens on a thread of
// its own (it can take a tenth of a second, more on a machine without
// sound), so the first frame does not wait for it. Until the device is
// there, loops that are asked for are kept and start on it as soon as it
// opens (the music is heard, a moment late); short effects asked for in
// that moment are not played. Once it is open every call goes through to
// it; when it cannot open, the game runs silent after one warning.
class DeviceOpeningBackend : public AudioBackend {
 public:
  // Opens the device, or says why not in `error` and returns nullptr.
  using Opener = std::function<std::unique_ptr<AudioBackend>(std::string& error)>;

  // Starts `open` on its own thread at once.
  explicit DeviceOpeningBackend(Opener open);
  // Waits for the opening thread when it is still at work.
  ~DeviceOpeningBackend() override;
  DeviceOpeningBackend(const DeviceOpeningBackend&) = delete;
  DeviceOpeningBackend& operator=(const DeviceOpeningBackend&) = delete;

  Voice Play(const Request& request) override;
  void Stop(Voice voice) override;
  void Pause(Voice voice) override;
  void Resume(Voice voice) override;
  void SetVolume(Voice voice, float volume) override;
  void Release(Voice voice) override;
  // Takes the device over once it has opened (every frame, and before each call).
  void Poll() override;

  // The device is open and in use.
  bool deviceOpen() const { return device_ != nullptr; }
  // The opening is over, with a device or without.
  bool settled() const { return settled_; }

 private:
  // A loop asked for before the device opened.
  struct WaitingLoop {
    std::shared_ptr<const AudioClip> clip;  // a copy: the request only lends its clip
    std::string source;
    float volume;
    bool paused = false;
  };

  void TakeOver();
  // The device's voice for one of ours; 0 for none.
  Voice DeviceVoice(Voice voice) const;

  std::thread opener_;
  std::atomic<bool> opened_{false};  // the thread has finished; result_ and error_ are set
  std::unique_ptr<AudioBackend> result_;
  std::string error_;

  bool settled_ = false;
  std::unique_ptr<AudioBackend> device_;
  std::map<Voice, WaitingLoop> waiting_;  // our voice → the loop it stands for
  std::map<Voice, Voice> voices_;         // our voice → the device's
  Voice next_ = 1;
};

}  // namespace engine
