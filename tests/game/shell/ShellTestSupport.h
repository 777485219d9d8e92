/*
 * Gives shell tests a temporary asset tree and an engine application that reads from it. AssetDir
 * writes small JSON, PNG and WAV files below a directory of its own, and ShellTest makes that
 * directory the resource root before a test body runs and restores the old root afterwards. The
 * managers, preferences and caches are reached through static calls and so outlast a single test,
 * which is why SetUp resets them by hand. A test writes its assets first and then calls the code
 * that loads them.
 */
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

namespace shell_test {

// An asset root of its own, filled by the test and removed afterwards.
class AssetDir {
 public:
  AssetDir() {
    // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable local
    // string. The path is copied into root_ before that string goes away.
    std::string pattern = (std::filesystem::temp_directory_path() / "tapbrawl-shell-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
  }
  ~AssetDir() {
    // The error_code overload reports a failed removal without throwing, since an exception
    // leaving a destructor would end the whole test run.
    std::error_code error;
    std::filesystem::remove_all(root_, error);
  }
  // A copy would delete the same directory a second time, possibly while the other owner still
  // uses it.
  AssetDir(const AssetDir&) = delete;
  AssetDir& operator=(const AssetDir&) = delete;

  const std::filesystem::path& Root() const { return root_; }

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
    // The sign flips every 50 samples, so one period is 100 samples and the tone is 22050 / 100 =
    // 220.5 Hz.
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = (i / 50) % 2 ? 8000 : -8000;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * sizeof(std::int16_t));
    std::ofstream out(Prepare(path + ".wav"), std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 2205 samples give 4410 data bytes, so 4446
    // is written for a file of 4454 bytes.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    out.write(reinterpret_cast<const char*>(samples.data()), dataBytes);
  }

  void Remove(const std::string& file) const { std::filesystem::remove(root_ / file); }

 private:
  void Text(const std::string& file, const std::string& text) const { std::ofstream(Prepare(file)) << text; }
  std::filesystem::path Prepare(const std::string& file) const {
    const std::filesystem::path full = root_ / file;
    std::filesystem::create_directories(full.parent_path());
    return full;
  }

  std::filesystem::path root_;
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
