/*
 * Starts, pauses and ends one backend voice, judging its progress by the unscaled clock rather
 * than by asking the backend. Play first cuts the old voice, then records the new one with its
 * start time, loop flag and backend generation. VoiceBackend checks that generation before the
 * voice number is used, and Sounding and Elapsed derive the state that isPlaying, time and Cut
 * rely on.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

void AudioSource::Load(const Fields& fields) {
  loop_ = fields.Bool("loop", loop_);
  volume(fields.Float("volume", volume_));
  playOnAwake_ = fields.Bool("playOnAwake", playOnAwake_);
  const std::string path = fields.String("clip");
  if (path.empty()) return;
  clip_ = AudioClip::Load(path);
  if (!clip_) Log::Error("AudioSource on '" + transform().Path() + "': no sound at '" + path + "'");
}

void AudioSource::clip(std::shared_ptr<const AudioClip> value) {
  if (value == clip_) return;
  // Must come before the swap: Cut measures the old voice against the length of the old clip.
  Cut();
  clip_ = std::move(value);
}

void AudioSource::volume(float value) {
  volume_ = std::clamp(value, 0.0f, 1.0f);
  if (AudioBackend* backend = VoiceBackend()) backend->SetVolume(voice_, volume_);
}

std::string SoundSource::Name() const { return object_ ? object_->Path() : name_; }

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    Log::Warn("AudioSource on '" + transform().Path() + "': cannot play while disabled");
    return;
  }
  Cut();
  if (!clip_) return;
  AudioSystem& system = AudioSystem::Get();
  voice_ = system.backend().Play({*clip_, transform(), volume_, loop_});
  generation_ = system.generation();
  voiceLoops_ = loop_;
  paused_ = false;
  startedAt_ = Time::unscaledTime();
}

void AudioSource::Stop() { Cut(); }

void AudioSource::Pause() {
  if (!isPlaying()) return;
  // Taken before paused_ is set, because from then on Elapsed returns pausedElapsed_ itself.
  pausedElapsed_ = Elapsed();
  paused_ = true;
  VoiceBackend()->Pause(voice_);
}

void AudioSource::UnPause() {
  AudioBackend* backend = VoiceBackend();
  if (!paused_ || !backend) return;
  paused_ = false;
  // Shifts the start so the pause does not count: 2 s played and resumed at clock 10 s gives a
  // start of 8 s.
  startedAt_ = Time::unscaledTime() - pausedElapsed_;
  backend->Resume(voice_);
}

bool AudioSource::isPlaying() const { return !paused_ && Sounding(); }

float AudioSource::time() const {
  if (!Sounding()) return 0.0f;
  const float length = clip_->length();
  // A looping 3 s clip reads 1.5 s after 7.5 s; the length check keeps fmod from dividing by zero.
  return voiceLoops_ && length > 0.0f ? std::fmod(Elapsed(), length) : Elapsed();
}

void AudioSource::OnEnable() {
  if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() { Cut(); }

AudioBackend* AudioSource::VoiceBackend() const {
  if (voice_ == 0 || !Application::Exists()) return nullptr;
  AudioSystem* system = Application::Current().System<AudioSystem>();
  // A voice number means something only to the backend that issued it, so a changed generation
  // counts as no voice.
  return system && system->generation() == generation_ ? &system->backend() : nullptr;
}

float AudioSource::Elapsed() const { return paused_ ? pausedElapsed_ : Time::unscaledTime() - startedAt_; }

bool AudioSource::Sounding() const {
  if (!VoiceBackend()) return false;
  return voiceLoops_ || paused_ || Elapsed() < clip_->length();
}

void AudioSource::Cut() {
  if (AudioBackend* backend = VoiceBackend()) {
    // Needs voice_ and paused_ as they were, so both are reset only afterwards.
    if (Sounding()) {
      backend->Stop(voice_);
    } else {
      backend->Release(voice_);
    }
  }
  voice_ = 0;
  paused_ = false;
}

const ReceiverTable& AudioSource::Receivers() const {
  static const ReceiverTable table{On("Play", &AudioSource::Play), On("Stop", &AudioSource::Stop)};
  return table;
}

}  // namespace engine
