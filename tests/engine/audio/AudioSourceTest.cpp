/*
 * Plays, pauses, stops and destroys audio sources and checks what reaches the backend, as a list
 * of events and a count of live voices. The fixture supplies silent WAV files of known length and
 * an "Audio" object, and Source hangs a source with a loaded clip below it. Time passes only
 * through Frames, so a clip's end falls on a known frame. Two tests use a backend of their own:
 * one installs it without history, the other calls it directly with voice ids.
 */
#include <nlohmann/json.hpp>

#include "engine/core/Fields.h"
#include "engine/core/Scene.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/engine/audio/AudioFixture.h"

namespace audio_test {
namespace {

using engine::AudioClip;
using engine::AudioEvent;
using engine::AudioSource;
using Kind = AudioEvent::Kind;
using EventList = std::vector<AudioEvent>;

class AudioSourceTest : public AudioFixture {
 protected:
  // The base constructor has already set the asset root and created the scene, so the files land
  // in this test's folder and "Audio" in its scene. The files must exist before a test calls
  // Source, which loads them.
  AudioSourceTest() {
    WriteWav("audio/beijing", 2.0);
    WriteWav("audio/jikong", 0.5);
    WriteWav("audio/shibai", 0.5);
    engine::GameObject::Create("Audio");
  }
  // A source on "Audio/<name>" holding `clip`.
  AudioSource& Source(const std::string& name, const std::string& clip) {
    AudioSource& source = MakeSource(name, &app_->Scenes().GetActiveScene()->Find("Audio")->transform());
    // A path without a file leaves the source with a null clip, which WithoutAClipNothingPlays
    // relies on.
    source.clip(AudioClip::Load(clip));
    return source;
  }
};

TEST_F(AudioSourceTest, PlayAndStopAreRecordedWithClipSourceVolumeAndLoop) {
  AudioSource& music = Source("bgAudio", "audio/beijing");
  music.loop(true);
  music.volume(0.5f);
  AudioSource& effect = Source("yxAudioClip", "audio/jikong");
  effect.volume(0.8f);
  music.Play();
  effect.Play();
  music.Stop();
  music.Stop();  // nothing left to stop
  // Each event carries the clip's last path part and the source's path in the scene. The second
  // Stop on music adds nothing, hence three events for four calls.
  EXPECT_EQ(Events(), (EventList{{Kind::Play, "beijing", "Audio/bgAudio", 0.5f, true},
                              {Kind::Play, "jikong", "Audio/yxAudioClip", 0.8f, false},
                              {Kind::Stop, "beijing", "Audio/bgAudio", 0.5f, true}}));
  EXPECT_FALSE(music.isPlaying());
  EXPECT_TRUE(effect.isPlaying());
}

TEST_F(AudioSourceTest, PlayAndStopAnswerByName) {
  AudioSource& effect = Source("yxAudioClip", "audio/jikong");
  EXPECT_TRUE(effect.gameObject().SendMessage("Play"));  // a button's onClick sounds a clip this way
  EXPECT_TRUE(effect.gameObject().SendMessage("Stop"));
  EXPECT_EQ(Events(), (EventList{{Kind::Play, "jikong", "Audio/yxAudioClip", 1.0f, false},
                              {Kind::Stop, "jikong", "Audio/yxAudioClip", 1.0f, false}}));
}

TEST_F(AudioSourceTest, ANewPlayCutsTheSoundStillPlaying) {
  AudioSource& effect = Source("yxAudioClip", "audio/jikong");
  effect.Play();
  effect.Play();  // the same clip again
  effect.clip(AudioClip::Load("audio/shibai"));  // another clip: the old one stops
  effect.Play();
  // A Play on a sounding source shows up as Stop, then Play. The second Stop still names jikong
  // although shibai was set before the last Play: a voice is reported by the clip it started with.
  EXPECT_EQ(Events(), (EventList{{Kind::Play, "jikong", "Audio/yxAudioClip", 1.0f, false},
                              {Kind::Stop, "jikong", "Audio/yxAudioClip", 1.0f, false},
                              {Kind::Play, "jikong", "Audio/yxAudioClip", 1.0f, false},
                              {Kind::Stop, "jikong", "Audio/yxAudioClip", 1.0f, false},
                              {Kind::Play, "shibai", "Audio/yxAudioClip", 1.0f, false}}));
  EXPECT_EQ(recorder_->voiceCount(), 1);
}

TEST_F(AudioSourceTest, ABackendWithoutHistoryPlaysOnAndKeepsOnlyItsLiveVoices) {
  // The silence of a headless run: a campaign of many fights sounds its
  // clips over and over and must not keep a record of them.
  auto silent = std::make_unique<engine::NullAudioBackend>(engine::NullAudioBackend::History::None);
  // Taken before the move, since the unique_ptr is empty afterwards. The test reads this backend
  // and not Events(), which looks at the fixture's recorder.
  engine::NullAudioBackend& backend = *silent;
  engine::AudioSystem::Install(std::move(silent));
  AudioSource& music = Source("bgAudio", "audio/beijing");
  music.loop(true);
  AudioSource& effect = Source("yxAudioClip", "audio/jikong");
  music.Play();
  for (int i = 0; i < 50; ++i) {
    effect.Play();
    effect.Pause();
    effect.UnPause();
  }
  EXPECT_TRUE(music.isPlaying());
  EXPECT_TRUE(effect.isPlaying());
  // One voice for music and one for the effect. If the cut voices stayed behind, 50 rounds would
  // leave 51.
  EXPECT_EQ(backend.voiceCount(), 2);
  EXPECT_TRUE(backend.Events().empty());
  music.Stop();
  effect.Stop();
  EXPECT_EQ(backend.voiceCount(), 0);
}

// Voices stopped out of order leave the others as they were: each later
// event still names its own clip, source and volume.
TEST_F(AudioSourceTest, VoicesStoppedInAnyOrderKeepTheOthersApart) {
  // Used without installing it, so the test holds the voice ids itself and can stop, release and
  // pause them in an order of its choosing.
  engine::NullAudioBackend backend;
  const auto beijing = AudioClip::Load("audio/beijing");
  const auto jikong = AudioClip::Load("audio/jikong");
  const auto shibai = AudioClip::Load("audio/shibai");
  const auto first = backend.Play({*beijing, std::string("src/a"), 0.5f, true});
  const auto second = backend.Play({*jikong, std::string("src/b"), 1.0f, false});
  const auto third = backend.Play({*shibai, std::string("src/c"), 1.0f, false});
  backend.Stop(first);
  backend.SetVolume(third, 0.25f);
  backend.Release(second);
  backend.Pause(second);  // ended: no longer known
  backend.Pause(third);
  backend.Stop(first);  // stopped already
  EXPECT_EQ(backend.voiceCount(), 1);
  // Skips the three Play events. Of the six calls after them, only Stop(first) and Pause(third)
  // leave an event; the new volume shows up as 0.25 in the Pause.
  const EventList after(backend.Events().begin() + 3, backend.Events().end());
  EXPECT_EQ(after, (EventList{{Kind::Stop, "beijing", "src/a", 0.5f, true},
                              {Kind::Pause, "shibai", "src/c", 0.25f, false}}));
}

TEST_F(AudioSourceTest, AOneShotIsOverAfterItsLengthInUnscaledTime) {
  engine::Time::timeScale(0.0f);  // a paused game still hears its effects end
  AudioSource& effect = Source("yxAudioClip", "audio/jikong");
  AudioSource& music = Source("bgAudio", "audio/beijing");
  music.loop(true);
  effect.Play();
  music.Play();
  // Four frames of 0.1 s reach 0.4 s of the 0.5 s clip; the fifth ends it.
  Frames(4, 0.1f);
  EXPECT_TRUE(effect.isPlaying());
  EXPECT_NEAR(effect.time(), 0.4f, 1e-5f);
  Frames(1, 0.1f);
  EXPECT_FALSE(effect.isPlaying());
  Frames(30, 0.1f);
  EXPECT_TRUE(music.isPlaying());
  EXPECT_NEAR(music.time(), 1.5f, 1e-4f);  // 3.5 s into a 2 s loop

  // An effect that ran out is not stopped again, by Stop or by the next Play.
  recorder_->Clear();
  effect.Stop();
  effect.Play();
  EXPECT_EQ(Events(), (EventList{{Kind::Play, "jikong", "Audio/yxAudioClip", 1.0f, false}}));
  // Clear empties the history but not the voices: the music loop from before it counts along with
  // the new effect.
  EXPECT_EQ(recorder_->voiceCount(), 2);
}

TEST_F(AudioSourceTest, PauseHoldsTheSoundWhereItIs) {
  AudioSource& effect = Source("yxAudioClip", "audio/jikong");
  effect.Play();
  Frames(2, 0.1f);
  effect.Pause();
  // This second of frames is longer than the whole clip, yet the position stays at 0.2 s. After
  // UnPause, two frames bring it to 0.4 s and a third to the end.
  Frames(10, 0.1f);
  EXPECT_FALSE(effect.isPlaying());
  EXPECT_NEAR(effect.time(), 0.2f, 1e-5f);
  effect.UnPause();
  Frames(2, 0.1f);
  EXPECT_TRUE(effect.isPlaying());
  Frames(1, 0.1f);
  EXPECT_FALSE(effect.isPlaying());
  // Running out by itself records no Stop, so Resume is the last event.
  const std::vector<Kind> kinds = {Kind::Play, Kind::Pause, Kind::Resume};
  ASSERT_EQ(Events().size(), kinds.size());
  for (std::size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(Events()[i].kind, kinds[i]);
}

TEST_F(AudioSourceTest, VolumeIsClampedAndReachesTheSoundPlaying) {
  struct Case {
    float set;
    float kept;
  };
  AudioSource& music = Source("bgAudio", "audio/beijing");
  music.loop(true);
  music.Play();
  for (const Case& c : {Case{1.5f, 1.0f}, Case{-0.5f, 0.0f}, Case{0.3f, 0.3f}}) {
    SCOPED_TRACE(c.set);
    music.volume(c.set);
    EXPECT_FLOAT_EQ(music.volume(), c.kept);
  }
  music.Stop();
  // The Stop event reports the voice's own volume, so 0.3 shows that the change reached the sound
  // already playing.
  EXPECT_FLOAT_EQ(Events().back().volume, 0.3f);
}

TEST_F(AudioSourceTest, DisablingOrDestroyingTheSourceStopsItsSound) {
  AudioSource& music = Source("bgAudio", "audio/beijing");
  music.loop(true);
  AudioSource& effect = Source("yxAudioClip", "audio/jikong");
  music.Play();
  effect.Play();
  music.gameObject().SetActive(false);
  engine::Destroy(effect.gameObject());
  // Gives the destruction a frame to take effect before the events are read. From here on effect
  // must not be used; music is only inactive and can still be called.
  Frames(1, 0.1f);
  EXPECT_EQ(Events().size(), 4u);
  EXPECT_EQ(Events()[2], (AudioEvent{Kind::Stop, "beijing", "Audio/bgAudio", 1.0f, true}));
  EXPECT_EQ(Events()[3], (AudioEvent{Kind::Stop, "jikong", "Audio/yxAudioClip", 1.0f, false}));

  engine::Log::Capture log;
  music.Play();
  EXPECT_TRUE(log.Contains("AudioSource on 'Audio/bgAudio': cannot play while disabled"));
  EXPECT_EQ(Events().size(), 4u);
}

TEST_F(AudioSourceTest, WithoutAClipNothingPlays) {
  AudioSource& effect = Source("yxAudioClip", "audio/none");
  EXPECT_EQ(effect.clip(), nullptr);
  effect.Play();
  EXPECT_FALSE(effect.isPlaying());
  EXPECT_TRUE(Events().empty());
}

TEST_F(AudioSourceTest, PrefabFieldsAndPlayOnAwake) {
  struct Case {
    const char* fields;
    EventList expected;
  };
  // The first case leaves out playOnAwake and still plays, so it is on by default. The third has
  // it on too, but no clip to play.
  const Case cases[] = {
      {R"({"clip": "audio/beijing", "loop": true, "volume": 0.4})",
       {{Kind::Play, "beijing", "Audio/src", 0.4f, true}}},
      {R"({"clip": "audio/beijing", "playOnAwake": false})", {}},
      {R"({"loop": true})", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    // Each case compares the whole list, so events left by the case before must go.
    recorder_->Clear();
    engine::GameObject& audio = *app_->Scenes().GetActiveScene()->Find("Audio");
    engine::GameObject& object = engine::GameObject::Create("src", &audio.transform());
    // Kept inactive while the component is added and its fields load, so that waking up in
    // SetActive(true) finds the clip, loop and volume in place.
    object.SetActive(false);
    AudioSource& source = object.AddComponent<AudioSource>();
    const nlohmann::json data = nlohmann::json::parse(c.fields);
    source.Load(engine::Fields(data, object, "test"));
    object.SetActive(true);
    EXPECT_EQ(Events(), c.expected);
    object.DestroyNow();
  }

  engine::GameObject& object = engine::GameObject::Create("lost");
  engine::Log::Capture log;
  const nlohmann::json data = nlohmann::json::parse(R"({"clip": "audio/none"})");
  object.AddComponent<AudioSource>().Load(engine::Fields(data, object, "test"));
  EXPECT_TRUE(log.Contains("AudioSource on 'lost': no sound at 'audio/none'"));
}

}  // namespace
}  // namespace audio_test
