#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimComponents.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/io/Prefs.h"
#include "game/shell/AudioMgr.h"
#include "game/shell/ResManager.h"
#include "game/shell/ShellComponents.h"
#include "game/shell/Util.h"
#include "tests/support/TempDir.h"
#include "tests/support/WavFile.h"

namespace shell_test {

// Some asset files are still on their way (a page's later download) while
// this lives; they count as arrived when it goes, whatever the test did.
class LateFilesComing {
 public:
  LateFilesComing() { engine::Resources::ExpectLateFiles(); }
  ~LateFilesComing() { engine::Resources::LateFilesArrived(); }
  LateFilesComing(const LateFilesComing&) = delete;
  LateFilesComing& operator=(const LateFilesComing&) = delete;
};

// An asset root of its own, filled by the test and removed afterwards.
class AssetDir {
 public:
  const std::filesystem::path& Root() const { return dir_.Path(); }

  // "<root>/<path>.json" holding `tree`.
  void Json(const std::string& path, const nlohmann::json& tree) const { Text(path + ".json", tree.dump()); }

  // A 2 × 2 opaque PNG at "<root>/<path>.png".
  void Png(const std::string& path) const {
    const std::filesystem::path file = Prepare(path + ".png");
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 200, 40, 40, 255));
    IMG_SavePNG(surface, file.c_str());
    SDL_FreeSurface(surface);
  }

  // A short mono 16-bit PCM WAV (a tenth of a second of a square wave) at
  // "<root>/<path>.wav".
  void Wav(const std::string& path) const {
    constexpr std::uint32_t kRate = 22050;
    std::vector<std::int16_t> samples(kRate / 10);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = (i / 50) % 2 ? 8000 : -8000;
    const std::vector<char> bytes = tapbrawl_test::WavBytes(samples, kRate);
    std::ofstream(Prepare(path + ".wav"), std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  void Remove(const std::string& file) const { std::filesystem::remove(Root() / file); }

 private:
  void Text(const std::string& file, const std::string& text) const { std::ofstream(Prepare(file)) << text; }
  std::filesystem::path Prepare(const std::string& file) const {
    const std::filesystem::path full = Root() / file;
    std::filesystem::create_directories(full.parent_path());
    return full;
  }

  tapbrawl_test::TempDir dir_;
};

// Fresh managers, memory preferences, an empty scene and its own asset root
// for every test; the asset root and the UI root are put back afterwards.
class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousRoot_ = engine::Resources::Root();
    engine::Resources::SetRoot(assets.Root());
    engine::Prefs::SetBackend(std::make_unique<engine::MemoryPrefs>());
    game::BaseMgr<game::ResManager>::ResetForTests();
    game::BaseMgr<game::AudioMgr>::ResetForTests();
    game::util::Util::SetRootPanel(nullptr);
    game::RegisterShellComponents();
    engine::RegisterAnimComponents();
    // Each test has its own root, where the same resource path can hold other content, so entries
    // cached by an earlier test must go.
    engine::AnimatorController::ClearCache();
    engine::AudioClip::ClearCache();
    app.Scenes().CreateScene("t");
    game::ResManager::getInstance().Init();
  }
  void TearDown() override {
    game::util::Util::SetRootPanel(nullptr);
    game::BaseMgr<game::ResManager>::ResetForTests();
    game::BaseMgr<game::AudioMgr>::ResetForTests();
    engine::Resources::SetRoot(previousRoot_);
  }
  void Frame() { app.RunFrame(1.0f / 60.0f); }

  // Members are destroyed in reverse order, so the directory outlives the application that reads
  // from it.
  AssetDir assets;
  engine::Application app;
  engine::Log::Capture log;

 private:
  std::filesystem::path previousRoot_;
};

}  // namespace shell_test
