/*
 * Finds the sound for a resource path and keeps only its name, file, format and length, with one
 * cache shared by both formats. Load tries the WAV name first and hands over to LoadVorbis only
 * when no regular WAV file exists, so a WAV hides an Ogg of the same path. Entries are keyed by
 * the file actually read. Failures are not stored, so a later call looks at the disk again.
 */
#include "engine/audio/AudioClip.h"

#include <map>

#include <SDL.h>

#include "engine/audio/VorbisInfo.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Resources.h"

namespace engine {
namespace {

std::map<std::string, std::shared_ptr<const AudioClip>>& Cache() {
  static std::map<std::string, std::shared_ptr<const AudioClip>> cache;
  return cache;
}

// The constant exists only so that its initializer registers the clearing of the cache.
[[maybe_unused]] const bool kReset = ProcessState::OnReset([] { Cache().clear(); });

}  // namespace

std::shared_ptr<const AudioClip> AudioClip::Load(const std::string& path) {
  std::filesystem::path file = Resources::FileFor(path, ".wav");
  auto& cache = Cache();
  if (auto it = cache.find(file.string()); it != cache.end()) return it->second;
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) {
    // The browser build packages its sounds as Ogg Vorbis instead.
    const std::filesystem::path ogg = Resources::FileFor(path, ".ogg");
    return std::filesystem::is_regular_file(ogg, error) ? LoadVorbis(ogg) : nullptr;
  }

  // Read once for the format and length; the backend decodes it again in
  // the device's own format when it first plays it.
  SDL_AudioSpec format;
  Uint8* samples = nullptr;
  Uint32 bytes = 0;
  if (!SDL_LoadWAV(file.string().c_str(), &format, &samples, &bytes)) {
    Log::Error("AudioClip " + file.string() + ": not a readable WAV file: " + SDL_GetError());
    return nullptr;
  }
  SDL_FreeWAV(samples);
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = file.stem().string();
  clip->file_ = file;
  clip->frequency_ = format.freq;
  clip->channels_ = format.channels;
  // Length is bytes over the size of one frame, then over the rate: 16-bit stereo has 4 bytes a
  // frame, so 176400 bytes at 44100 Hz last 1 s. A zero frame size or rate gives length 0 instead
  // of dividing by zero.
  const double frameBytes = static_cast<double>(SDL_AUDIO_BITSIZE(format.format)) / 8.0 * format.channels;
  clip->length_ = frameBytes > 0.0 && format.freq > 0 ? static_cast<float>(bytes / frameBytes / format.freq) : 0.0f;
  cache.emplace(file.string(), clip);
  return clip;
}

std::shared_ptr<const AudioClip> AudioClip::LoadVorbis(const std::filesystem::path& file) {
  auto& cache = Cache();
  if (auto it = cache.find(file.string()); it != cache.end()) return it->second;
  const std::optional<VorbisInfo> info = VorbisInfo::Read(file);
  if (!info) {
    Log::Error("AudioClip " + file.string() + ": not a readable Ogg Vorbis file");
    return nullptr;
  }
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = file.stem().string();
  clip->file_ = file;
  clip->frequency_ = info->frequency;
  clip->channels_ = info->channels;
  clip->length_ = static_cast<float>(static_cast<double>(info->frames) / info->frequency);
  cache.emplace(file.string(), clip);
  return clip;
}

void AudioClip::ClearCache() { Cache().clear(); }

}  // namespace engine
