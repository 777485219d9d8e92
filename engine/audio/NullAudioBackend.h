#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// One thing a NullAudioBackend was asked to do.
struct AudioEvent {
  enum class Kind { Play, Stop, Pause, Resume };

  Kind kind;
  std::string clip;    // the clip's name
  std::string source;  // path of the source's object
  float volume;        // the voice's volume at that moment
  bool loop;

  bool operator==(const AudioEvent&) const = default;
};

// The backend of headless runs and tests: it plays nothing. For tests it
// writes down every play, stop, pause and resume, in order; volume changes
// are not events, they show in the volume of the voice's later events. A
// headless run, which may play for days, keeps no such history.
class NullAudioBackend : public AudioBackend {
 public:
  // Whether the backend writes down what it is asked (the default), or
  // keeps nothing but its live voices.
  enum class History { Kept, None };
  explicit NullAudioBackend(History history = History::Kept) : history_(history) {}

  Voice Play(const Request& request) override;
  void Stop(Voice voice) override;
  void Pause(Voice voice) override;
  void Resume(Voice voice) override;
  void SetVolume(Voice voice, float volume) override;
  void Release(Voice voice) override;

  // Everything recorded since creation or the last Clear; always empty
  // without a history.
  const std::vector<AudioEvent>& Events() const { return events_; }
  void Clear() { events_.clear(); }
  // Voices started and neither stopped nor released.
  int voiceCount() const { return static_cast<int>(voices_.size()); }

 private:
  struct LiveVoice {
    Voice voice;
    AudioEvent playing;  // its clip and source only with a history
  };
  LiveVoice* Find(Voice voice);
  void Forget(Voice voice);
  void Record(AudioEvent::Kind kind, Voice voice);

  History history_;
  // What each live voice plays, in no order; a few at a time, so a list
  // that keeps its room serves every play of a long run without allocating.
  std::vector<LiveVoice> voices_;
  std::vector<AudioEvent> events_;
  Voice next_ = 1;
};

}  // namespace engine
