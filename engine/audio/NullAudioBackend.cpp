/*
 * Numbers voices from 1 and keeps an entry for each live one, which serves as the template for its
 * later events: a voice played at 1.0 and set to 0.5 is recorded as stopped at 0.5.
 */
#include "engine/audio/NullAudioBackend.h"

#include "engine/audio/AudioClip.h"

namespace engine {

AudioBackend::Voice NullAudioBackend::Play(const Request& request) {
  const Voice voice = next_++;
  voices_[voice] = {AudioEvent::Kind::Play, request.clip.name(), request.source, request.volume, request.loop};
  if (history_ == History::Kept) events_.push_back(voices_[voice]);
  return voice;
}

void NullAudioBackend::Record(AudioEvent::Kind kind, Voice voice) {
  auto it = voices_.find(voice);
  // A voice already stopped or released has no entry left, so nothing is recorded for it.
  if (it == voices_.end() || history_ == History::None) return;
  AudioEvent event = it->second;
  event.kind = kind;
  events_.push_back(std::move(event));
}

void NullAudioBackend::Stop(Voice voice) {
  // Recorded first, since Record needs the entry that erase removes.
  Record(AudioEvent::Kind::Stop, voice);
  voices_.erase(voice);
}

void NullAudioBackend::Pause(Voice voice) { Record(AudioEvent::Kind::Pause, voice); }

void NullAudioBackend::Resume(Voice voice) { Record(AudioEvent::Kind::Resume, voice); }

void NullAudioBackend::SetVolume(Voice voice, float volume) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

void NullAudioBackend::Release(Voice voice) { voices_.erase(voice); }

}  // namespace engine
