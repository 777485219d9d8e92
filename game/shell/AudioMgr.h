#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "game/shell/BaseMgr.h"

namespace engine {
class AudioSource;
}

namespace game {

// Plays the looping background track and one sound effect at a time by
// name, through two audio sources of the battle scene that it does not own.
// Owns the sound switch and the two volumes, which it persists.
class AudioMgr : public BaseMgr<AudioMgr> {
 public:
  AudioMgr() = default;

  // Music player; set by the battle scene (null until then).
  engine::Ref<engine::AudioSource> BgAudio() const { return bgMusic; }
  void BgAudio(engine::Ref<engine::AudioSource> source) { bgMusic = source; }
  // Sound-effect player; set by the battle scene (null until then).
  engine::Ref<engine::AudioSource> YinXiaoAudio() const { return audioClip; }
  void YinXiaoAudio(engine::Ref<engine::AudioSource> source) { audioClip = source; }

  // The sound switch: off, neither music nor effects play. On at every
  // launch; the setter persists "is_bg_music_on" as 1 or 0.
  bool IsMusicOn() const { return _isMusicOn; }
  void IsMusicOn(bool on);
  // Mirror of the stored "is_bg_music_on" as LoadMusicData last read it.
  bool bgMusicOn() const { return _bgMusicOn; }
  void bgMusicOn(bool on) { _bgMusicOn = on; }
  // Volume of effects, 0 to 1; the setter persists "clip_music".
  float YinXiaoClipVolume() const { return _clipVolume; }
  void YinXiaoClipVolume(float volume);
  // Volume of the music, 0 to 1; the setter persists "bg_music".
  float BgVolume() const { return _bgVolume; }
  void BgVolume(float volume);
  // Name of the background track.
  const std::string& BgMusic() const { return _bgMusic; }
  void BgMusic(const std::string& name) { _bgMusic = name; }

  // Reads the stored settings and names the background track.
  void Init();
  // Reads both volumes (writing 1 back for a missing one) and bgMusicOn.
  void LoadMusicData();
  // Starts the background track from the beginning, looping, when the switch is on.
  void PlayBgMusic();
  // Stops the music, stores "is_bg_music_on" = 0 and reloads the settings.
  void StopBgMusic();
  void PauseBgMusic();
  // Turns the switch on and reloads the settings; does not start playback.
  void RusumeBgMusic();
  // Sets, persists and applies the music volume.
  void ChangeBgVolume(float volume);
  // Plays the effect `audioName` once, cutting off the one still sounding.
  void PlaySound(const std::string& audioName);
  // Does nothing.
  void StopSound(engine::Ref<engine::AudioSource> source);

 private:
  engine::Ref<engine::AudioSource> bgMusic;
  engine::Ref<engine::AudioSource> audioClip;
  bool _isMusicOn = true;
  bool _bgMusicOn = true;
  float _clipVolume = 1.0f;
  float _bgVolume = 1.0f;
  std::string _bgMusic;
};

}  // namespace game
