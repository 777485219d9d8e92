#include <chrono>
#include <future>
#include <thread>

#include "engine/audio/DeviceOpeningBackend.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/AudioFixture.h"

// The sound device opens on a thread while frames run; what the game asks
// for in that moment must come out right once the device is there.
namespace audio_test {
namespace {

using engine::AudioEvent;
using Kind = engine::AudioEvent::Kind;

class DeviceOpeningBackendTest : public AudioFixture {
 protected:
  // A test that stopped early must not leave an opener waiting forever.
  ~DeviceOpeningBackendTest() override {
    if (!released_) release_.set_value();
  }
  // A backend whose device opens when the test says so: a recorder, or
  // nothing with a reason.
  std::unique_ptr<engine::DeviceOpeningBackend> Opening(bool deviceExists) {
    std::shared_future<void> go = release_.get_future().share();
    return std::make_unique<engine::DeviceOpeningBackend>(
        [this, go, deviceExists](std::string& error) -> std::unique_ptr<engine::AudioBackend> {
          go.wait();
          if (!deviceExists) {
            error = "no card";
            return nullptr;
          }
          auto device = std::make_unique<engine::NullAudioBackend>();
          device_ = device.get();
          return device;
        });
  }
  // Lets the device open and waits (2 s at most) until the backend has it.
  void Open(engine::DeviceOpeningBackend& backend) {
    Release();
    for (int i = 0; i < 2000 && !backend.settled(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      backend.Poll();
    }
    ASSERT_TRUE(backend.settled());
  }
  void Release() {
    release_.set_value();
    released_ = true;
  }
  engine::AudioBackend::Request Request(const char* clip, bool loop, float volume = 1.0f) {
    WriteWav(clip, 0.5);
    clips_.push_back(engine::AudioClip::Load(clip));
    return {*clips_.back(), std::string("src/") + clip, volume, loop};
  }

  std::promise<void> release_;
  bool released_ = false;
  engine::NullAudioBackend* device_ = nullptr;  // owned by the backend once open
  std::vector<std::shared_ptr<const engine::AudioClip>> clips_;
};

TEST_F(DeviceOpeningBackendTest, LoopsAskedForWhileOpeningStartOnTheDeviceAsTheyStand) {
  auto backend = Opening(true);
  const auto music = backend->Play(Request("music", true, 0.8f));
  const auto crowd = backend->Play(Request("crowd", true));
  const auto stopped = backend->Play(Request("stopped", true));
  const auto hit = backend->Play(Request("hit", false));
  backend->SetVolume(music, 0.5f);
  backend->Pause(crowd);
  backend->Stop(stopped);
  EXPECT_NE(music, 0u);
  EXPECT_EQ(hit, 0u) << "an effect is not kept for later";

  Open(*backend);
  ASSERT_TRUE(backend->deviceOpen());
  EXPECT_EQ(device_->Events(), (std::vector<AudioEvent>{{Kind::Play, "music", "src/music", 0.5f, true},
                                                        {Kind::Play, "crowd", "src/crowd", 1.0f, true},
                                                        {Kind::Pause, "crowd", "src/crowd", 1.0f, true}}));
  // Our voices from before the device still reach their sounds on it.
  device_->Clear();
  backend->Resume(crowd);
  backend->Stop(music);
  EXPECT_EQ(device_->Events(), (std::vector<AudioEvent>{{Kind::Resume, "crowd", "src/crowd", 1.0f, true},
                                                        {Kind::Stop, "music", "src/music", 0.5f, true}}));
  EXPECT_EQ(device_->voiceCount(), 1);
}

TEST_F(DeviceOpeningBackendTest, OnceOpenEverySoundGoesToTheDevice) {
  auto backend = Opening(true);
  Open(*backend);
  const auto hit = backend->Play(Request("hit", false));
  ASSERT_NE(hit, 0u);
  backend->Pause(hit);
  backend->Release(hit);
  backend->Stop(hit);  // forgotten: nothing more reaches the device
  EXPECT_EQ(device_->Events(), (std::vector<AudioEvent>{{Kind::Play, "hit", "src/hit", 1.0f, false},
                                                        {Kind::Pause, "hit", "src/hit", 1.0f, false}}));
  EXPECT_EQ(device_->voiceCount(), 0);
}

TEST_F(DeviceOpeningBackendTest, WithoutADeviceTheGameRunsSilentAfterOneWarning) {
  engine::Log::Capture log;
  auto backend = Opening(false);
  backend->Play(Request("music", true));
  Open(*backend);
  EXPECT_FALSE(backend->deviceOpen());
  EXPECT_EQ(backend->Play(Request("music", true)), 0u);
  EXPECT_TRUE(log.Contains("Audio: no sound device (no card); the game runs silent"));
}

TEST_F(DeviceOpeningBackendTest, TheAudioSystemHandsItsFrameToTheBackend) {
  // A source that starts its loop before the device opens is heard once it has.
  auto opening = Opening(true);
  engine::DeviceOpeningBackend& backend = *opening;
  engine::AudioSystem::Install(std::move(opening));
  WriteWav("music", 0.5);
  engine::GameObject& object = engine::GameObject::Create("bgm");
  auto& source = object.AddComponent<engine::AudioSource>();
  source.clip(engine::AudioClip::Load("music"));
  source.loop(true);
  source.Play();
  Release();
  for (int i = 0; i < 2000 && !backend.settled(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    app_->RunFrame(1.0f / 60.0f);
  }
  ASSERT_TRUE(backend.deviceOpen());
  ASSERT_EQ(device_->Events().size(), 1u);
  EXPECT_EQ(device_->Events()[0].clip, "music");
  EXPECT_TRUE(source.isPlaying());
}

}  // namespace
}  // namespace audio_test
