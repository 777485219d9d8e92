/*
 * Checks what AudioClip::Load gives for a good, a missing and a broken WAV file: a shared clip, a
 * silent null, and a null with one logged error.
 */
#include "engine/core/Log.h"
#include "tests/engine/audio/AudioFixture.h"

namespace audio_test {
namespace {

using engine::AudioClip;

class AudioClipTest : public AudioFixture {};

TEST_F(AudioClipTest, LoadReadsNameAndLengthOnce) {
  WriteWav("audio/jikong", 0.25);
  const auto clip = AudioClip::Load("audio/jikong");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), "jikong");
  EXPECT_FLOAT_EQ(clip->length(), 0.25f);
  EXPECT_EQ(clip->frequency(), 8000);
  EXPECT_EQ(clip->channels(), 1);
  EXPECT_EQ(clip->file(), root_ / "audio/jikong.wav");
  // Loading the same path again, while the first clip is still held, must give the same object and
  // not an equal copy.
  EXPECT_EQ(AudioClip::Load("audio/jikong"), clip);
}

TEST_F(AudioClipTest, MissingClipIsNullWithoutError) {
  engine::Log::Capture log;
  EXPECT_EQ(AudioClip::Load("audio/none"), nullptr);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AudioClipTest, UnreadableFileLogsItsName) {
  // Nine bytes of plain text: the file exists but has no RIFF header, so it can be opened but not
  // decoded.
  WriteFile("audio/broken.wav", {'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v'});
  engine::Log::Capture log;
  EXPECT_EQ(AudioClip::Load("audio/broken"), nullptr);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, engine::Log::Level::Error);
  EXPECT_TRUE(log.Contains((root_ / "audio/broken.wav").string()));
}

}  // namespace
}  // namespace audio_test
