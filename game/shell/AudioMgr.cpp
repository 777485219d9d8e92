/*
 * Keeps the sound switch and two volumes in memory, stores them in Prefs, and plays clips through
 * two players handed in from outside. Init has to come before PlayBgMusic, since it loads the
 * volumes and names the track. Playback obeys the in-memory switch; LoadMusicData fills only the
 * separate bgMusicOn mirror.
 */
#include "game/shell/AudioMgr.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/io/Prefs.h"
#include "game/shell/Util.h"

namespace game {
namespace {

const std::string kMusicOnKey = "is_bg_music_on";
const std::string kClipVolumeKey = "clip_music";
const std::string kBgVolumeKey = "bg_music";
const std::string kBackgroundTrack = "beijingyouxizhong";

// Puts `clip` into `player` and starts it from the beginning. A player the
// battle scene has not handed over yet (or that died with its scene) is
// logged instead of being used.
void Start(const engine::Ref<engine::AudioSource>& player, const char* role, const std::string& clipName,
           bool loop, float volume) {
  auto clip = util::Util::LoadAudio(clipName);
  if (!player) {
    engine::Log::Warn(std::string("AudioMgr: no ") + role + " player to play " + clipName);
    return;
  }
  player->clip(std::move(clip));
  player->loop(loop);
  player->volume(volume);
  player->Play();
}

}  // namespace

void AudioMgr::IsMusicOn(bool on) {
  _isMusicOn = on;
  engine::Prefs::SetInt(kMusicOnKey, on ? 1 : 0);
}

void AudioMgr::YinXiaoClipVolume(float volume) {
  _clipVolume = volume;
  engine::Prefs::SetFloat(kClipVolumeKey, volume);
}

void AudioMgr::BgVolume(float volume) {
  _bgVolume = volume;
  engine::Prefs::SetFloat(kBgVolumeKey, volume);
}

void AudioMgr::Init() {
  LoadMusicData();
  BgMusic(kBackgroundTrack);
}

void AudioMgr::LoadMusicData() {
  YinXiaoClipVolume(engine::Prefs::HasKey(kClipVolumeKey) ? engine::Prefs::GetFloat(kClipVolumeKey) : 1.0f);
  BgVolume(engine::Prefs::HasKey(kBgVolumeKey) ? engine::Prefs::GetFloat(kBgVolumeKey) : 1.0f);
  // A missing key counts as on, and so does a stored 1; any other value, such as 0, reads as off.
  bgMusicOn(!(engine::Prefs::HasKey(kMusicOnKey) && engine::Prefs::GetInt(kMusicOnKey) != 1));
}

void AudioMgr::PlayBgMusic() {
  if (!IsMusicOn()) return;
  if (!util::Util::LoadAudio(BgMusic()) && engine::Resources::LateFilesComing()) {
    // The track is still on its way (a page's later download): it starts when it comes.
    engine::Resources::WhenLateFilesArrive([this] {
      // Checked again because time has passed: the switch may be off, the player gone, or the
      // music already started by an earlier waiting call.
      if (IsMusicOn() && bgMusic && !bgMusic->isPlaying()) PlayBgMusic();
    });
    return;
  }
  Start(bgMusic, "music", BgMusic(), true, BgVolume());
}

void AudioMgr::StopBgMusic() {
  if (!bgMusic) return;
  bgMusic->Stop();
  // Written straight to Prefs, so the in-memory switch keeps its value and effects still play; the
  // reload below brings the mirror to off.
  engine::Prefs::SetInt(kMusicOnKey, 0);
  LoadMusicData();
}

void AudioMgr::PauseBgMusic() {
  if (bgMusic) bgMusic->Pause();
}

void AudioMgr::RusumeBgMusic() {
  IsMusicOn(true);
  engine::Prefs::SetInt(kMusicOnKey, 1);
  LoadMusicData();
}

void AudioMgr::ChangeBgVolume(float volume) {
  // Without a player the new volume is neither applied nor stored.
  if (!bgMusic) return;
  BgVolume(volume);
  bgMusic->volume(volume);
  LoadMusicData();
}

void AudioMgr::PlaySound(const std::string& audioName) {
  engine::Log::Info({"PlaySound.IsMusicOn=", IsMusicOn() ? "True" : "False"});
  if (!IsMusicOn()) return;
  Start(audioClip, "effect", audioName, false, YinXiaoClipVolume());
}

void AudioMgr::StopSound(engine::Ref<engine::AudioSource> /*source*/) {}

}  // namespace game
