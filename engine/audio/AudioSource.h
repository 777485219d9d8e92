#pragma once

#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"

namespace engine {

class AudioClip;

// Plays one AudioClip at a time through the AudioSystem's backend. A sound
// that does not loop is over once its clip's length has passed in unscaled
// time, headless too. Disabling or destroying the source stops its sound.
//
// Prefab fields: "clip" (a resource path), "loop", "volume", "playOnAwake".
class AudioSource : public Component {
 public:
  // The clip played by Play. Setting a different clip stops the sound.
  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
  void clip(std::shared_ptr<const AudioClip> value);
  // Whether the next Play loops; default false.
  bool loop() const { return loop_; }
  void loop(bool value) { loop_ = value; }
  // 0 to 1 (clamped), applied to the sound playing at once; default 1.
  float volume() const { return volume_; }
  void volume(float value);
  // Whether the clip starts each time the source becomes active; default true.
  bool playOnAwake() const { return playOnAwake_; }
  void playOnAwake(bool value) { playOnAwake_ = value; }

  // Starts the clip from its beginning, cutting off the sound still playing.
  // Without a clip nothing plays; an inactive source logs a warning.
  void Play();
  // Cuts the sound off (nothing happens when none is playing).
  void Stop();
  // Holds the sound where it is, and goes on from there.
  void Pause();
  void UnPause();
  // A sound is playing, not paused and not over.
  bool isPlaying() const;
  // Seconds into the sound playing or paused (within the clip when looping).
  float time() const;

  void Load(const Fields& fields) override;
  // "Play" and "Stop" by name, so a button's onClick can sound a clip.
  const ReceiverTable& Receivers() const override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // The backend of the current voice, or nullptr when there is none or the
  // backend was replaced since it started.
  AudioBackend* VoiceBackend() const;
  // Unscaled seconds since the sound started, pauses left out.
  float Elapsed() const;
  // The sound has not run out: it loops, is paused or is within its length.
  bool Sounding() const;
  // Drops the current voice: stops it if it still sounds.
  void Cut();

  std::shared_ptr<const AudioClip> clip_;
  bool loop_ = false;
  float volume_ = 1.0f;
  bool playOnAwake_ = true;
  AudioBackend::Voice voice_ = 0;  // the sound started last; 0 for none
  unsigned generation_ = 0;        // the backend's generation when it started
  bool voiceLoops_ = false;        // loop as it was when the sound started
  bool paused_ = false;
  float startedAt_ = 0.0f;         // unscaled time of the start, moved on by pauses
  float pausedElapsed_ = 0.0f;     // Elapsed() when paused
};

}  // namespace engine
