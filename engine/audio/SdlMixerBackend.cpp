/*
 * Plays looping requests as SDL_mixer music and the rest on a fixed set of effect channels. Each
 * voice is recorded twice, from voice to channel and from channel (or musicVoice) back to voice,
 * and ChannelOf accepts it only when both agree, so calls on a replaced voice do nothing. Files
 * are decoded at first use and stay cached until Impl is destroyed, which also closes the device.
 */
#include "engine/audio/SdlMixerBackend.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kEffectChannels = 8;
constexpr int kMusic = -1;  // the "channel" of the music voice
constexpr int kGone = -2;   // a voice that no longer sounds anywhere

// Adding 0.5 rounds to the nearest step: 0.7 of 128 is 89.6 and becomes 90, where plain truncation
// would give 89.
int MixerVolume(float volume) { return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }

// The clip's file decoded by `decode`, once: later calls find it in `cache`,
// and an unreadable file is logged the first time and stays null.
template <class T, class Decode>
T* Decoded(std::map<std::string, T*>& cache, const AudioClip& clip, Decode decode) {
  const std::string file = clip.file().string();
  auto [it, added] = cache.try_emplace(file, nullptr);
  if (added) {
    it->second = decode(file.c_str());
    if (!it->second) Log::Error("SdlMixerBackend: cannot decode " + file + ": " + Mix_GetError());
  }
  return it->second;
}

}  // namespace

struct SdlMixerBackend::Impl {
  std::map<std::string, Mix_Chunk*> chunks;  // decoded effects by file; null: unreadable
  std::map<std::string, Mix_Music*> music;   // decoded loops by file; null: unreadable
  std::vector<Voice> channelVoice = std::vector<Voice>(kEffectChannels, 0);  // voice now on each channel
  Voice musicVoice = 0;
  std::unordered_map<Voice, int> voices;  // live voice → its channel, or kMusic
  Voice next = 1;

  // The order matters: playback halts before the sounds it reads are freed, and the frees come
  // before the mixer and then the audio subsystem close.
  ~Impl() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [file, chunk] : chunks) {
      if (chunk) Mix_FreeChunk(chunk);
    }
    for (auto& [file, track] : music) {
      if (track) Mix_FreeMusic(track);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  Mix_Chunk* Chunk(const AudioClip& clip) {
    return Decoded(chunks, clip, [](const char* file) { return Mix_LoadWAV(file); });
  }

  Mix_Music* Music(const AudioClip& clip) {
    return Decoded(music, clip, [](const char* file) { return Mix_LoadMUS(file); });
  }

  // The channel of a live voice (kMusic for the music), or kGone.
  int ChannelOf(Voice voice) const {
    auto it = voices.find(voice);
    if (it == voices.end()) return kGone;
    if (it->second == kMusic) return musicVoice == voice ? kMusic : kGone;
    return channelVoice[static_cast<std::size_t>(it->second)] == voice ? it->second : kGone;
  }

  void Forget(Voice voice) {
    // Found before the erase, as ChannelOf needs the entry. A slot that has passed to another
    // voice is not cleared, and no sound is halted here.
    const int channel = ChannelOf(voice);
    if (channel == kMusic) musicVoice = 0;
    if (channel >= 0) channelVoice[static_cast<std::size_t>(channel)] = 0;
    voices.erase(voice);
  }
};

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::Open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    error = Mix_GetError();
    // No Impl exists yet to undo the init, so it is undone here, after the error text has been
    // copied.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(kEffectChannels);
  return std::unique_ptr<SdlMixerBackend>(new SdlMixerBackend(std::make_unique<Impl>()));
}

SdlMixerBackend::SdlMixerBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Defined here because unique_ptr needs the complete Impl to delete it.
SdlMixerBackend::~SdlMixerBackend() = default;

AudioBackend::Voice SdlMixerBackend::Play(const Request& request) {
  // A failed Play uses up its number, and 0 stays free to mean no voice.
  const Voice voice = impl_->next++;
  if (request.loop) {
    Mix_Music* track = impl_->Music(request.clip);
    if (!track) return 0;
    Mix_VolumeMusic(MixerVolume(request.volume));
    if (Mix_PlayMusic(track, -1) != 0) return 0;
    // Without its entry the old voice resolves to kGone, so a later Stop from its source leaves
    // the new music playing.
    if (impl_->musicVoice) impl_->voices.erase(impl_->musicVoice);  // replaced
    impl_->musicVoice = voice;
    impl_->voices[voice] = kMusic;
    return voice;
  }
  Mix_Chunk* chunk = impl_->Chunk(request.clip);
  if (!chunk) return 0;
  // Here -1 takes the first free channel and 0 means no repeats.
  const int channel = Mix_PlayChannel(-1, chunk, 0);
  if (channel < 0 || channel >= kEffectChannels) {
    Log::Warn("SdlMixerBackend: no free effect channel for '" + request.clip.name() + "' of " + request.source);
    return 0;
  }
  // A channel keeps its volume from one sound to the next, so it is set for every effect played.
  Mix_Volume(channel, MixerVolume(request.volume));
  const Voice previous = impl_->channelVoice[static_cast<std::size_t>(channel)];
  if (previous) impl_->voices.erase(previous);  // that sound had ended
  impl_->channelVoice[static_cast<std::size_t>(channel)] = voice;
  impl_->voices[voice] = channel;
  return voice;
}

void SdlMixerBackend::Stop(Voice voice) {
  const int channel = impl_->ChannelOf(voice);
  // kGone matches neither test, so stopping a voice that no longer sounds halts nothing.
  if (channel == kMusic) Mix_HaltMusic();
  if (channel >= 0) Mix_HaltChannel(channel);
  impl_->Forget(voice);
}

void SdlMixerBackend::Pause(Voice voice) {
  const int channel = impl_->ChannelOf(voice);
  if (channel == kMusic) Mix_PauseMusic();
  if (channel >= 0) Mix_Pause(channel);
}

void SdlMixerBackend::Resume(Voice voice) {
  const int channel = impl_->ChannelOf(voice);
  if (channel == kMusic) Mix_ResumeMusic();
  if (channel >= 0) Mix_Resume(channel);
}

void SdlMixerBackend::SetVolume(Voice voice, float volume) {
  const int channel = impl_->ChannelOf(voice);
  if (channel == kMusic) Mix_VolumeMusic(MixerVolume(volume));
  if (channel >= 0) Mix_Volume(channel, MixerVolume(volume));
}

void SdlMixerBackend::Release(Voice voice) { impl_->Forget(voice); }

}  // namespace engine
