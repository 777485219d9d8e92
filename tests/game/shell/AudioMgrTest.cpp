/*
 * Checks the sound manager through the events a recording audio backend collects and through the
 * stored preferences, without real sound output. SetUp installs the backend, writes the clips and
 * makes the two players; Launch then builds a fresh manager and hands the players over.
 * Preferences set before Launch stand for the settings of an earlier run, since they outlast the
 * manager's reset. Recorded events add up over a whole test, so the tests can assert the number
 * and order of plays, stops and pauses as well as the final state.
 */
#include "game/shell/AudioMgr.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/io/Prefs.h"
#include "tests/game/shell/ShellTestSupport.h"

namespace game {
namespace {

using Kind = engine::AudioEvent::Kind;
using engine::Prefs;

// The two players of the battle scene, a recording backend and the clips
// the game plays.
class AudioMgrTest : public shell_test::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    auto backend = std::make_unique<engine::NullAudioBackend>();
    // Taken before the move below, which leaves the unique_ptr empty.
    recorder_ = backend.get();
    engine::AudioSystem::Install(std::move(backend));
    // The track "houlai" is left out on purpose, because the late-file test has to supply it
    // itself.
    for (const char* clip : {"beijingyouxizhong", "jikong", "zhizhen"}) assets.Wav(std::string("audio/") + clip);
    music_ = engine::RefTo(&engine::GameObject::Create("bgAudio").AddComponent<engine::AudioSource>());
    effects_ = engine::RefTo(&engine::GameObject::Create("yxAudioClip").AddComponent<engine::AudioSource>());
  }

  // A fresh manager, as after a restart, with the scene's players handed over.
  AudioMgr& Launch() {
    // The reset has to precede getInstance so that Init runs on a new manager; after a second
    // Launch, use only the newest reference.
    BaseMgr<AudioMgr>::ResetForTests();
    AudioMgr& audio = AudioMgr::getInstance();
    audio.Init();
    audio.BgAudio(music_);
    audio.YinXiaoAudio(effects_);
    return audio;
  }
  const std::vector<engine::AudioEvent>& events() const { return recorder_->Events(); }
  engine::AudioSource& music() { return *music_; }

 private:
  engine::NullAudioBackend* recorder_ = nullptr;  // owned by the AudioSystem, which outlives the test body
  engine::Ref<engine::AudioSource> music_;
  engine::Ref<engine::AudioSource> effects_;
};

// The default of -1 tells a missing key from a stored 1. The switch has no key yet, and both
// queries still answer on.
TEST_F(AudioMgrTest, FirstLaunchWritesBothVolumesAndNamesTheTrack) {
  AudioMgr& audio = Launch();
  EXPECT_EQ(Prefs::GetFloat("clip_music", -1.0f), 1.0f);
  EXPECT_EQ(Prefs::GetFloat("bg_music", -1.0f), 1.0f);
  EXPECT_FALSE(Prefs::HasKey("is_bg_music_on"));
  EXPECT_TRUE(audio.IsMusicOn());
  EXPECT_TRUE(audio.bgMusicOn());
  EXPECT_EQ(audio.BgMusic(), "beijingyouxizhong");
}

// Two different volumes show that each player reads its own key: 0.6 for the music, 0.3 for
// effects. The last field is the loop flag, true for the music alone.
TEST_F(AudioMgrTest, MusicLoopsAtTheStoredVolume) {
  Prefs::SetFloat("bg_music", 0.6f);
  Prefs::SetFloat("clip_music", 0.3f);
  AudioMgr& audio = Launch();
  audio.PlayBgMusic();
  audio.PlaySound("jikong");
  ASSERT_EQ(events().size(), 2u);
  EXPECT_EQ(events()[0], (engine::AudioEvent{Kind::Play, "beijingyouxizhong", "bgAudio", 0.6f, true}));
  EXPECT_EQ(events()[1], (engine::AudioEvent{Kind::Play, "jikong", "yxAudioClip", 0.3f, false}));
  EXPECT_TRUE(log.Contains("PlaySound.IsMusicOn=True"));
}

// A track still on its way starts when the files come, unless the player
// switched the music off meanwhile.
TEST_F(AudioMgrTest, MusicStillOnItsWayStartsWhenItComes) {
  // Both rounds share one recorder and one set of files, so counts are taken relative to `before`
  // and each round has its own track name; a reused name would find the file of the first round.
  for (const bool switchedOff : {false, true}) {
    SCOPED_TRACE(switchedOff ? "switched off meanwhile" : "left on");
    const std::string track = switchedOff ? "houlai_off" : "houlai";
    const std::size_t before = events().size();
    {
      const shell_test::LateFilesComing coming;
      AudioMgr& audio = Launch();
      audio.BgMusic(track);
      audio.PlayBgMusic();
      EXPECT_EQ(events().size(), before);
      assets.Wav("audio/" + track);
      // Comes after the play request, so the round tests that a waiting start is dropped, not that
      // a request is refused.
      if (switchedOff) audio.IsMusicOn(false);
    }
    if (switchedOff) {
      EXPECT_EQ(events().size(), before);
    } else {
      ASSERT_EQ(events().size(), before + 1);
      EXPECT_EQ(events().back(), (engine::AudioEvent{Kind::Play, track, "bgAudio", 1.0f, true}));
    }
  }
}

// After the restart the two queries differ: IsMusicOn is true while bgMusicOn is still false. The
// play then goes through, so IsMusicOn is the one that decides.
TEST_F(AudioMgrTest, SwitchedOffNothingPlaysAndARestartTurnsItOnAgain) {
  AudioMgr& audio = Launch();
  audio.IsMusicOn(false);
  EXPECT_EQ(Prefs::GetInt("is_bg_music_on", -1), 0);
  audio.PlayBgMusic();
  audio.PlaySound("jikong");
  EXPECT_TRUE(events().empty());
  EXPECT_TRUE(log.Contains("PlaySound.IsMusicOn=False"));

  AudioMgr& restarted = Launch();
  EXPECT_TRUE(restarted.IsMusicOn());  // the stored switch is never read back
  EXPECT_FALSE(restarted.bgMusicOn());
  restarted.PlayBgMusic();
  ASSERT_EQ(events().size(), 1u);
  EXPECT_EQ(events()[0].clip, "beijingyouxizhong");
}

// Stopping stores 0 and turns bgMusicOn false but leaves IsMusicOn true, which is why the later
// PlayBgMusic is not blocked.
TEST_F(AudioMgrTest, StoppingTheMusicStoresTheSwitchAsOff) {
  AudioMgr& audio = Launch();
  audio.PlayBgMusic();
  audio.StopBgMusic();
  EXPECT_EQ(Prefs::GetInt("is_bg_music_on", -1), 0);
  EXPECT_FALSE(audio.bgMusicOn());
  EXPECT_TRUE(audio.IsMusicOn());
  ASSERT_EQ(events().size(), 2u);
  EXPECT_EQ(events()[1].kind, Kind::Stop);
  EXPECT_FALSE(music().isPlaying());

  audio.PlayBgMusic();  // the next start screen plays it again from the start
  EXPECT_TRUE(music().isPlaying());
}

// Launch is not used because it would hand over the players. The 0.2 is dropped, so bg_music keeps
// the 1.0 written by Init, and the two expected warnings belong to the two play calls.
TEST_F(AudioMgrTest, WithoutPlayersStopStoresNothingAndPlayOnlyWarns) {
  BaseMgr<AudioMgr>::ResetForTests();
  AudioMgr& audio = AudioMgr::getInstance();
  audio.Init();
  audio.StopBgMusic();
  audio.PauseBgMusic();
  audio.ChangeBgVolume(0.2f);
  EXPECT_FALSE(Prefs::HasKey("is_bg_music_on"));
  EXPECT_EQ(Prefs::GetFloat("bg_music"), 1.0f);
  audio.PlayBgMusic();
  audio.PlaySound("jikong");
  EXPECT_TRUE(events().empty());
  EXPECT_EQ(log.Count("AudioMgr: no"), 2);
}

// Three plays on one player give five events, as each new play first stops the running clip, even
// when it is the same clip.
TEST_F(AudioMgrTest, ASecondEffectCutsOffTheFirst) {
  AudioMgr& audio = Launch();
  audio.PlaySound("jikong");
  audio.PlaySound("zhizhen");
  audio.PlaySound("zhizhen");
  const std::vector<Kind> kinds = {Kind::Play, Kind::Stop, Kind::Play, Kind::Stop, Kind::Play};
  ASSERT_EQ(events().size(), kinds.size());
  for (std::size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(events()[i].kind, kinds[i]) << i;
  EXPECT_EQ(events()[1].clip, "jikong");
  EXPECT_EQ(events()[4].clip, "zhizhen");
}

// Two requests leave one log line with the path, so the failed lookup is remembered.
TEST_F(AudioMgrTest, MissingEffectPlaysNothingAndIsLookedForOnce) {
  AudioMgr& audio = Launch();
  audio.PlaySound("nosuchsound");
  audio.PlaySound("nosuchsound");
  EXPECT_TRUE(events().empty());
  EXPECT_EQ(log.Count("path = audio/nosuchsound"), 1);
}

// Stopping music that is not playing records no event, and resuming sets both switches and stores
// 1 but leaves starting the track to a later PlayBgMusic.
TEST_F(AudioMgrTest, ResumeTurnsTheSwitchOnWithoutPlaying) {
  AudioMgr& audio = Launch();
  audio.IsMusicOn(false);
  audio.StopBgMusic();
  audio.RusumeBgMusic();
  EXPECT_TRUE(audio.IsMusicOn());
  EXPECT_TRUE(audio.bgMusicOn());
  EXPECT_EQ(Prefs::GetInt("is_bg_music_on", -1), 1);
  EXPECT_TRUE(events().empty());
}

// The new volume must reach the preference, the manager and the playing source; the pause event,
// recorded afterwards, carries 0.25 as well.
TEST_F(AudioMgrTest, VolumeChangeIsStoredAndHeardAtOnce) {
  AudioMgr& audio = Launch();
  audio.PlayBgMusic();
  audio.ChangeBgVolume(0.25f);
  EXPECT_EQ(Prefs::GetFloat("bg_music"), 0.25f);
  EXPECT_EQ(audio.BgVolume(), 0.25f);
  EXPECT_EQ(music().volume(), 0.25f);
  audio.PauseBgMusic();
  ASSERT_EQ(events().back().kind, Kind::Pause);
  EXPECT_EQ(events().back().volume, 0.25f);
}

}  // namespace
}  // namespace game
