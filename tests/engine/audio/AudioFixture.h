#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "tests/support/WavFile.h"

namespace audio_test {

// An application with one scene, a recording backend and an asset root of
// its own in a fresh temporary folder.
class AudioFixture : public ::testing::Test {
 protected:
  AudioFixture() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and the test's full name keep tests that run at the same time out of each
    // other's files. The folder is emptied first, in case an earlier process with the same id left
    // one behind.
    root_ = std::filesystem::temp_directory_path() / ("tapbrawl-audio-" + std::to_string(getpid())) /
            (std::string(info->test_suite_name()) + "." + info->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    engine::Resources::SetRoot(root_);
    app_ = std::make_unique<engine::Application>();
    app_->Scenes().CreateScene("t");
    auto backend = std::make_unique<engine::NullAudioBackend>();
    // The pointer has to be taken before the move, which leaves backend empty.
    recorder_ = backend.get();
    engine::AudioSystem::Install(std::move(backend));
  }
  ~AudioFixture() override {
    app_.reset();
    std::filesystem::remove_all(root_);
  }

  // Writes "<root>/<path>.wav": `seconds` of 16-bit mono silence at 8 kHz.
  void WriteWav(const std::string& path, double seconds) {
    constexpr std::uint32_t kRate = 8000;
    const auto samples = static_cast<std::size_t>(seconds * kRate + 0.5);
    WriteFile(path + ".wav", tapbrawl_test::WavBytes(std::vector<std::int16_t>(samples, 0), kRate));
  }
  void WriteFile(const std::string& name, const std::vector<char>& bytes) {
    const std::filesystem::path file = root_ / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  // An object `name` under `parent` (at the root when null) with a source.
  engine::AudioSource& MakeSource(const std::string& name, engine::Transform* parent = nullptr) {
    return engine::GameObject::Create(name, parent).AddComponent<engine::AudioSource>();
  }

  void Frames(int count, float seconds) {
    for (int i = 0; i < count; ++i) app_->RunFrame(seconds);
  }
  const std::vector<engine::AudioEvent>& Events() const { return recorder_->Events(); }

  std::filesystem::path root_;
  std::unique_ptr<engine::Application> app_;
  engine::NullAudioBackend* recorder_ = nullptr;  // owned by the AudioSystem of app_
};

}  // namespace audio_test
