/*
 * Imitates playback by bookkeeping alone: Play hands out a number and keeps its event in voices_,
 * and later calls look that entry up. Recorded events are copies of the entry with another kind,
 * and calls for a voice no longer listed do nothing.
 */
#include "engine/audio/NullAudioBackend.h"

#include "engine/audio/AudioClip.h"

namespace engine {

AudioBackend::Voice NullAudioBackend::Play(const Request& request) {
  const Voice voice = next_++;
  AudioEvent playing{AudioEvent::Kind::Play, {}, {}, request.volume, request.loop};
  if (history_ == History::Kept) {
    playing.clip = request.clip.name();
    playing.source = request.source.Name();
    // Copied here, because the same event moves into the live list below.
    events_.push_back(playing);
  }
  voices_.push_back({voice, std::move(playing)});
  return voice;
}

NullAudioBackend::LiveVoice* NullAudioBackend::Find(Voice voice) {
  for (LiveVoice& live : voices_) {
    if (live.voice == voice) return &live;
  }
  return nullptr;
}

void NullAudioBackend::Forget(Voice voice) {
  LiveVoice* live = Find(voice);
  if (!live) return;
  // The last entry fills the gap, so nothing shifts; the check avoids moving an entry onto itself.
  if (live != &voices_.back()) *live = std::move(voices_.back());
  voices_.pop_back();
}

void NullAudioBackend::Record(AudioEvent::Kind kind, Voice voice) {
  const LiveVoice* live = Find(voice);
  if (!live || history_ == History::None) return;
  AudioEvent event = live->playing;
  event.kind = kind;
  events_.push_back(std::move(event));
}

void NullAudioBackend::Stop(Voice voice) {
  // Recorded first, since Record needs the entry that Forget removes.
  Record(AudioEvent::Kind::Stop, voice);
  Forget(voice);
}

void NullAudioBackend::Pause(Voice voice) { Record(AudioEvent::Kind::Pause, voice); }

void NullAudioBackend::Resume(Voice voice) { Record(AudioEvent::Kind::Resume, voice); }

void NullAudioBackend::SetVolume(Voice voice, float volume) {
  // Played at 1.0, set to 0.5 and stopped, a voice leaves a Play event with 1.0 and a Stop event
  // with 0.5.
  if (LiveVoice* live = Find(voice)) live->playing.volume = volume;
}

void NullAudioBackend::Release(Voice voice) { Forget(voice); }

}  // namespace engine
