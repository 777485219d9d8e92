/*
 * Plays requests through SDL_mixer, reached by a table of function pointers that is filled when a
 * device is first found. Open starts SDL audio, tries the device, loads the table and opens the
 * mixer, undoing the earlier steps if one fails. Play decodes a clip once per file and ties a new
 * voice number to the music or to an effect channel. The other calls turn the voice back into its
 * channel through ChannelOf, which filters out voices whose place has been taken.
 */
#include "engine/audio/SdlMixerBackend.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>
#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// The SDL_mixer calls the backend makes. Natively the library is opened
// only once a sound device is there to play on: it brings some thirty
// decoder libraries (MIDI, MOD, MP3, FLAC, Opus) that a machine without
// sound, or the first frame, never needs. The page links it in.
struct MixerApi {
  // decltype takes each pointer's type from the SDL_mixer header without calling or linking the
  // function.
  decltype(&::Mix_OpenAudio) OpenAudio;
  decltype(&::Mix_CloseAudio) CloseAudio;
  decltype(&::Mix_AllocateChannels) AllocateChannels;
  decltype(&::Mix_LoadWAV_RW) LoadWAV_RW;
  decltype(&::Mix_LoadMUS) LoadMUS;
  decltype(&::Mix_FreeChunk) FreeChunk;
  decltype(&::Mix_FreeMusic) FreeMusic;
  decltype(&::Mix_PlayChannelTimed) PlayChannelTimed;
  decltype(&::Mix_PlayMusic) PlayMusic;
  decltype(&::Mix_HaltChannel) HaltChannel;
  decltype(&::Mix_HaltMusic) HaltMusic;
  decltype(&::Mix_Volume) Volume;
  decltype(&::Mix_VolumeMusic) VolumeMusic;
  decltype(&::Mix_Pause) Pause;
  decltype(&::Mix_Resume) Resume;
  decltype(&::Mix_PauseMusic) PauseMusic;
  decltype(&::Mix_ResumeMusic) ResumeMusic;
};

#ifdef __EMSCRIPTEN__
const MixerApi* LoadMixer(std::string&) {
  // The order must follow the fields of MixerApi. Pause and Resume have the same type, so swapping
  // them would still compile.
  static const MixerApi api{&Mix_OpenAudio, &Mix_CloseAudio,   &Mix_AllocateChannels, &Mix_LoadWAV_RW, &Mix_LoadMUS,
                            &Mix_FreeChunk, &Mix_FreeMusic,    &Mix_PlayChannelTimed, &Mix_PlayMusic,  &Mix_HaltChannel,
                            &Mix_HaltMusic, &Mix_Volume,       &Mix_VolumeMusic,      &Mix_Pause,      &Mix_Resume,
                            &Mix_PauseMusic, &Mix_ResumeMusic};
  return &api;
}
#else
template <class F>
bool Bind(void* library, const char* name, F& function) {
  // F is deduced from the field, so the untyped address from dlsym gets the signature the header
  // declares.
  function = reinterpret_cast<F>(dlsym(library, name));
  return function != nullptr;
}

// Opened once, and kept; nullptr with the reason in `error` when it cannot be.
const MixerApi* LoadMixer(std::string& error) {
  static std::string problem;
  // A static initializer runs once, even with several threads calling. A failure is kept as well:
  // later calls return nullptr with the same reason and do not try again.
  static const MixerApi* loaded = [] () -> const MixerApi* {
    // RTLD_NOW resolves the library's functions at once, so a missing dependency shows here and
    // not in the middle of a sound. The handle is never closed, which keeps the pointers valid.
    void* library = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
      // dlerror may return null, which must not be added to a std::string.
      const char* why = dlerror();
      problem = std::string("SDL_mixer does not load: ") + (why ? why : "unknown");
      return nullptr;
    }
    static MixerApi api{};
    // The chain ends at the first missing name, and a table filled only in part is never handed
    // out.
    const bool bound = Bind(library, "Mix_OpenAudio", api.OpenAudio) && Bind(library, "Mix_CloseAudio", api.CloseAudio) &&
                       Bind(library, "Mix_AllocateChannels", api.AllocateChannels) &&
                       Bind(library, "Mix_LoadWAV_RW", api.LoadWAV_RW) && Bind(library, "Mix_LoadMUS", api.LoadMUS) &&
                       Bind(library, "Mix_FreeChunk", api.FreeChunk) && Bind(library, "Mix_FreeMusic", api.FreeMusic) &&
                       Bind(library, "Mix_PlayChannelTimed", api.PlayChannelTimed) &&
                       Bind(library, "Mix_PlayMusic", api.PlayMusic) && Bind(library, "Mix_HaltChannel", api.HaltChannel) &&
                       Bind(library, "Mix_HaltMusic", api.HaltMusic) && Bind(library, "Mix_Volume", api.Volume) &&
                       Bind(library, "Mix_VolumeMusic", api.VolumeMusic) && Bind(library, "Mix_Pause", api.Pause) &&
                       Bind(library, "Mix_Resume", api.Resume) && Bind(library, "Mix_PauseMusic", api.PauseMusic) &&
                       Bind(library, "Mix_ResumeMusic", api.ResumeMusic);
    if (!bound) {
      problem = "SDL_mixer lacks a function this game calls";
      return nullptr;
    }
    return &api;
  }();
  if (!loaded) error = problem;
  return loaded;
}
#endif

constexpr int kEffectChannels = 8;
constexpr int kMusic = -1;  // the "channel" of the music voice
constexpr int kGone = -2;   // a voice that no longer sounds anywhere

// Maps 0..1 to 0..MIX_MAX_VOLUME (128), rounded to the nearest step: 0.7 gives 89.6, plus 0.5 is
// 90.1, so 90. The clamp also matters below zero, where SDL_mixer takes a negative volume as a
// question and changes nothing.
int MixerVolume(float volume) { return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }

// The clip's file decoded by `decode`, once: later calls find it in `cache`,
// and an unreadable file is logged the first time and stays null.
template <class T, class Decode>
T* Decoded(std::map<std::string, T*>& cache, const AudioClip& clip, Decode decode) {
  const std::string file = clip.file().string();
  // try_emplace adds a null entry only for a new file, so `added` separates a first attempt from
  // an earlier failure.
  auto [it, added] = cache.try_emplace(file, nullptr);
  if (added) {
    it->second = decode(file.c_str());
    if (!it->second) Log::Error("SdlMixerBackend: cannot decode " + file + ": " + Mix_GetError());
  }
  return it->second;
}

}  // namespace

// The mixer's state and the voice tables. A voice is live only when both directions agree: voices
// names its channel, and channelVoice or musicVoice names the voice in return. 0 marks an empty
// place, which is why numbering starts at 1.
struct SdlMixerBackend::Impl {
  explicit Impl(const MixerApi& api) : mix(api) {}
  const MixerApi& mix;
  std::map<std::string, Mix_Chunk*> chunks;  // decoded effects by file; null: unreadable
  std::map<std::string, Mix_Music*> music;   // decoded loops by file; null: unreadable
  std::vector<Voice> channelVoice = std::vector<Voice>(kEffectChannels, 0);  // voice now on each channel
  Voice musicVoice = 0;
  std::unordered_map<Voice, int> voices;  // live voice → its channel, or kMusic
  Voice next = 1;

  ~Impl() {
    // Playback halts (-1 means all channels) before the sounds are freed, and they are freed
    // before the mixer closes. The last call balances SDL_InitSubSystem in Open.
    mix.HaltChannel(-1);
    mix.HaltMusic();
    for (auto& [file, chunk] : chunks) {
      if (chunk) mix.FreeChunk(chunk);
    }
    for (auto& [file, track] : music) {
      if (track) mix.FreeMusic(track);
    }
    mix.CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  Mix_Chunk* Chunk(const AudioClip& clip) {
    // The final 1 makes SDL_mixer close the file stream itself, also when decoding fails.
    return Decoded(chunks, clip, [this](const char* file) { return mix.LoadWAV_RW(SDL_RWFromFile(file, "rb"), 1); });
  }

  Mix_Music* Music(const AudioClip& clip) {
    return Decoded(music, clip, [this](const char* file) { return mix.LoadMUS(file); });
  }

  // The channel of a live voice (kMusic for the music), or kGone.
  int ChannelOf(Voice voice) const {
    auto it = voices.find(voice);
    if (it == voices.end()) return kGone;
    // The entry alone is not enough: the place must still belong to this voice, or a late call
    // would act on a newer sound.
    if (it->second == kMusic) return musicVoice == voice ? kMusic : kGone;
    return channelVoice[static_cast<std::size_t>(it->second)] == voice ? it->second : kGone;
  }

  // Clears the voice's place only while it still holds it, so a newer sound there keeps its own.
  // Nothing is halted here.
  void Forget(Voice voice) {
    const int channel = ChannelOf(voice);
    if (channel == kMusic) musicVoice = 0;
    if (channel >= 0) channelVoice[static_cast<std::size_t>(channel)] = 0;
    voices.erase(voice);
  }
};

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::Open(std::string& error) {
  // Each failure after this one must call SDL_QuitSubSystem, as SDL counts the starts.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  // A device first: without one SDL_mixer is never loaded.
  SDL_AudioSpec wanted{};
  wanted.freq = 44100;
  wanted.format = MIX_DEFAULT_FORMAT;
  wanted.channels = 2;
  wanted.samples = 1024;
  // Opens the default output only to see whether it works. With no callback and no audio queued it
  // plays nothing.
  const SDL_AudioDeviceID probe = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (probe == 0) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // Closed before the mixer opens the device itself, as some systems let only one user have it.
  SDL_CloseAudioDevice(probe);
  const MixerApi* mix = LoadMixer(error);
  if (!mix) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // Asks for the same rate, format, channels and buffer size as the trial above.
  if (mix->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  mix->AllocateChannels(kEffectChannels);
  // The constructor is private, so std::make_unique could not call it. From here Impl's destructor
  // does the closing.
  return std::unique_ptr<SdlMixerBackend>(new SdlMixerBackend(std::make_unique<Impl>(*mix)));
}

SdlMixerBackend::SdlMixerBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Defined here, where Impl is complete, because unique_ptr must be able to delete it.
SdlMixerBackend::~SdlMixerBackend() = default;

AudioBackend::Voice SdlMixerBackend::Play(const Request& request) {
  // The number is used up even if the sound fails to start; gaps do no harm, and a number is not
  // given out twice.
  const Voice voice = impl_->next++;
  if (request.loop) {
    Mix_Music* track = impl_->Music(request.clip);
    if (!track) return 0;
    // Set before the start, so the track does not begin at the previous loop's volume.
    impl_->mix.VolumeMusic(MixerVolume(request.volume));
    // -1 repeats the track until it is halted or replaced.
    if (impl_->mix.PlayMusic(track, -1) != 0) return 0;
    if (impl_->musicVoice) impl_->voices.erase(impl_->musicVoice);  // replaced
    impl_->musicVoice = voice;
    impl_->voices[voice] = kMusic;
    return voice;
  }
  Mix_Chunk* chunk = impl_->Chunk(request.clip);
  if (!chunk) return 0;
  // The first -1 picks a free channel, 0 means no repeats and the last -1 sets no time limit. The
  // result is -1 when all channels are busy, and paused ones count as busy.
  const int channel = impl_->mix.PlayChannelTimed(-1, chunk, 0, -1);
  if (channel < 0 || channel >= kEffectChannels) {
    Log::Warn("SdlMixerBackend: no free effect channel for '" + request.clip.name() + "' of " + request.source.Name());
    return 0;
  }
  // The channel is known only after the start. Its volume outlasts a sound, so it is set for each
  // one.
  impl_->mix.Volume(channel, MixerVolume(request.volume));
  // Nothing reports the end of an effect, so its voice stays listed until the channel is reused.
  // If voice 5 ended on channel 2 and voice 9 now gets that channel, 5 leaves the table here.
  const Voice previous = impl_->channelVoice[static_cast<std::size_t>(channel)];
  if (previous) impl_->voices.erase(previous);  // that sound had ended
  impl_->channelVoice[static_cast<std::size_t>(channel)] = voice;
  impl_->voices[voice] = channel;
  return voice;
}

void SdlMixerBackend::Stop(Voice voice) {
  const int channel = impl_->ChannelOf(voice);
  // kMusic is -1 and kGone is -2, so a voice that is gone passes both tests and nothing is halted.
  if (channel == kMusic) impl_->mix.HaltMusic();
  if (channel >= 0) impl_->mix.HaltChannel(channel);
  impl_->Forget(voice);
}

void SdlMixerBackend::Pause(Voice voice) {
  // A replaced loop reads as kGone here, so pausing it cannot silence the loop that took its
  // place.
  const int channel = impl_->ChannelOf(voice);
  if (channel == kMusic) impl_->mix.PauseMusic();
  if (channel >= 0) impl_->mix.Pause(channel);
}

void SdlMixerBackend::Resume(Voice voice) {
  const int channel = impl_->ChannelOf(voice);
  if (channel == kMusic) impl_->mix.ResumeMusic();
  if (channel >= 0) impl_->mix.Resume(channel);
}

void SdlMixerBackend::SetVolume(Voice voice, float volume) {
  // Music and effects share the scale of MixerVolume, and a change reaches only this voice's
  // channel.
  const int channel = impl_->ChannelOf(voice);
  if (channel == kMusic) impl_->mix.VolumeMusic(MixerVolume(volume));
  if (channel >= 0) impl_->mix.Volume(channel, MixerVolume(volume));
}

// Gives up the number without halting: an effect plays to its end, and a loop runs on until
// another replaces it or the backend goes.
void SdlMixerBackend::Release(Voice voice) { impl_->Forget(voice); }

}  // namespace engine
