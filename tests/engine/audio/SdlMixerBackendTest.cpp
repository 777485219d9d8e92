/*
 * Runs the SDL mixer backend through both outcomes of opening a sound device, chosen by an
 * environment variable set before OpenDevice. With a usable driver, a looping source and a short
 * one are played, paused and stopped, and nothing may be logged. With an unusable one, the audio
 * system falls back to a NullAudioBackend, and sources still play as far as their callers can
 * tell.
 */
#include <cstdlib>

#include "engine/audio/SdlMixerBackend.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/AudioFixture.h"

namespace audio_test {
namespace {

// SDL's "dummy" driver mixes into nothing, so the real mixer path runs on a
// machine without sound.
class SdlMixerBackendTest : public AudioFixture {
 protected:
  // The variable belongs to the whole process, so it is cleared here: a destructor runs even when
  // an ASSERT leaves the test early, and later tests don't inherit the driver.
  ~SdlMixerBackendTest() override { unsetenv("SDL_AUDIODRIVER"); }
};

TEST_F(SdlMixerBackendTest, PlaysOnTheDummyDevice) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  engine::Log::Capture log;
  ASSERT_TRUE(engine::AudioSystem::OpenDevice());
  EXPECT_NE(dynamic_cast<engine::SdlMixerBackend*>(&engine::AudioSystem::Get().backend()), nullptr);
  WriteWav("audio/beijing", 1.0);
  WriteWav("audio/jikong", 0.2);
  engine::AudioSource& music = MakeSource("bgAudio");
  music.clip(engine::AudioClip::Load("audio/beijing"));
  music.loop(true);
  engine::AudioSource& effect = MakeSource("yxAudioClip");
  effect.clip(engine::AudioClip::Load("audio/jikong"));
  music.Play();
  for (int i = 0; i < 3; ++i) effect.Play();  // each cuts the one before
  effect.volume(0.5f);
  music.Pause();
  EXPECT_FALSE(music.isPlaying());
  music.UnPause();
  EXPECT_TRUE(music.isPlaying());
  EXPECT_TRUE(effect.isPlaying());
  // Three steps of 0.1 make 0.3, past the 0.2 clip, so the effect ends by itself, while the
  // looping music has to be stopped.
  Frames(3, 0.1f);
  EXPECT_FALSE(effect.isPlaying());
  music.Stop();
  EXPECT_FALSE(music.isPlaying());
  // The streamed message is evaluated only on failure, so Lines()[0] is not indexed on an empty
  // log.
  EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0].text;
}

TEST_F(SdlMixerBackendTest, WithoutADeviceTheGameRunsSilentAfterOneWarning) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  engine::Log::Capture log;
  EXPECT_FALSE(engine::AudioSystem::OpenDevice());
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, engine::Log::Level::Warn);
  EXPECT_TRUE(log.Contains("Audio: no sound device"));
  auto* recorder = dynamic_cast<engine::NullAudioBackend*>(&engine::AudioSystem::Get().backend());
  ASSERT_NE(recorder, nullptr);
  WriteWav("audio/jikong", 0.2);
  engine::AudioSource& effect = MakeSource("yxAudioClip");
  effect.clip(engine::AudioClip::Load("audio/jikong"));
  effect.Play();
  EXPECT_TRUE(effect.isPlaying());
  EXPECT_EQ(recorder->voiceCount(), 1);
  EXPECT_TRUE(recorder->Events().empty());  // a silent run keeps no record of its sounds
}

}  // namespace
}  // namespace audio_test
