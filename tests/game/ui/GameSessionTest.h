#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/Game.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/io/Prefab.h"
#include "engine/io/Prefs.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/DamageCalculation.h"
#include "game/boot/GameCtrl.h"
#include "game/data/GameConfigMgr.h"
#include "game/sdk/DeploymentSettings.h"
#include "game/sdk/SdkComponents.h"
#include "game/sdk/ZanfoAndroidSdkMgr.h"
#include "game/shell/AudioMgr.h"
#include "game/shell/GameSceneMgr.h"
#include "game/shell/Messenger.h"
#include "game/shell/ResManager.h"
#include "game/shell/Util.h"
#include "game/ui/main/MainUiPanel.h"
#include "host/AdHost.h"
#include "host/StandIns.h"

namespace ui_test {

// The whole game in this process, as the binary runs it headless: the real
// boot scene, arena, screens and panels over the build's assets, in-memory
// preferences, the host stand-ins and a silent audio backend. A test chooses
// the stored progress before Boot(), then plays through taps and frames.
class GameSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* assets = std::getenv("TAPBRAWL_ASSETS");
    if (!assets || !*assets) GTEST_SKIP() << "TAPBRAWL_ASSETS is not set";
    previousRoot_ = engine::Resources::Root();
    engine::Resources::SetRoot(assets);
    dataDir_ = std::filesystem::temp_directory_path() /
               ("tapbrawl-ui-" + std::to_string(::getpid()) + "-" + std::to_string(++sessions_));
    std::filesystem::create_directories(dataDir_);
    engine::Prefs::SetBackend(std::make_unique<engine::MemoryPrefs>());
    ResetManagers();
    engine::AnimatorController::ClearCache();
    engine::AnimationClip::ClearCache();
    engine::Random::Seed(11);
    game::DeploymentSettings::Use({});
    app::RegisterAllComponents();
    ready_ = true;
  }

  void TearDown() override {
    if (!ready_) return;
    app_.reset();
    host::RemoveStandIns();
    game::GameCtrl::OverrideBuild(std::nullopt, std::nullopt);
    ResetManagers();
    std::filesystem::remove_all(dataDir_);
    engine::Resources::SetRoot(previousRoot_);
  }

  // A returning player: intro, tutorial and guides already seen.
  static void StoreReturningPlayer(int level) {
    for (const char* key : {"is_first_play", "show_daily", "first_start", "first_upgrade_attr", "show_boss_guide"}) {
      engine::Prefs::SetInt(key, 1);
    }
    engine::Prefs::SetInt("game_level", level);
  }

  // Starts the game and runs until the main screen is set up and the arena's
  // opponent is in place.
  void Boot(bool adsAvailable = true, std::optional<game::LanguageType> language = std::nullopt,
            std::optional<game::ProductType> product = std::nullopt) {
    game::GameCtrl::OverrideBuild(language, product);
    host::HostOptions options;
    options.dataDir = dataDir_;
    options.adsAvailable = adsAvailable;
    options.headless = true;
    app_ = std::make_unique<engine::Application>();
    app_->Scenes().SetLoader(&engine::Prefab::LoadScene);
    engine::AudioSystem::Install(std::make_unique<engine::NullAudioBackend>());
    host::InstallStandIns(options);
    game::CreateSdkManager();  // before the boot scene, as on the phone
    app_->Scenes().LoadScene("Boot", engine::LoadSceneMode::Single);
    ASSERT_TRUE(RunUntil([] { return static_cast<bool>(Referee().EnemyAnim()); }, 10)) << "the arena loads";
  }

  void Frame() { app_->RunFrame(1.0f / 60.0f); }
  void Seconds(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) Frame();
  }
  // Runs frames until `done` holds; false after `seconds` of game time.
  bool RunUntil(const std::function<bool()>& done, float seconds = 30.0f) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }

  // The node at `path` below the UI root, or null.
  engine::GameObject* Ui(const std::string& path) const {
    engine::Scene* boot = app_->Scenes().GetSceneByName("Boot");
    engine::GameObject* root = boot ? boot->Find("Canvas/panelRoot") : nullptr;
    engine::Transform* node = root ? root->transform().Find(path) : nullptr;
    return node ? &node->gameObject() : nullptr;
  }
  bool Shown(const std::string& path) const {
    engine::GameObject* node = Ui(path);
    return node && node->activeInHierarchy();
  }
  template <class T>
  T& Widget(const std::string& path) const {
    engine::GameObject* node = Ui(path);
    EXPECT_NE(node, nullptr) << path;
    T* component = node ? node->GetComponent<T>() : nullptr;
    if (!component) throw std::runtime_error("no such widget: " + path);
    return *component;
  }
  std::string TextAt(const std::string& path) const { return Widget<engine::Text>(path).text(); }

  // A finger on the centre of the node at `path`, then the frame that handles it.
  void Tap(const std::string& path) {
    engine::GameObject* node = Ui(path);
    ASSERT_NE(node, nullptr) << path;
    auto* rect = dynamic_cast<engine::RectTransform*>(&node->transform());
    ASSERT_NE(rect, nullptr) << path;
    engine::EventSystem::Current().QueueTap(rect->WorldRect().Center());
    Frame();
  }

  game::MainUiPanel& Screen() const { return Widget<game::MainUiPanel>("mainuiPanel"); }
  static game::DamageCalculation& Referee() { return game::DamageCalculation::getInstance(); }
  static game::GameConfigMgr& Progress() { return game::GameConfigMgr::getInstance(); }
  static host::AdHost& Ads() { return *host::AdHost::Current(); }

  engine::Log::Capture log;

 private:
  static void ResetManagers() {
    game::messenger::Messenger::ResetForTests();
    game::BaseMgr<game::DamageCalculation>::ResetForTests();
    game::BaseMgr<game::GameConfigMgr>::ResetForTests();
    game::BaseMgr<game::ResManager>::ResetForTests();
    game::BaseMgr<game::AudioMgr>::ResetForTests();
    game::BaseMgr<game::GameSceneMgr>::ResetForTests();
    game::BaseMgr<game::ZanfoAndroidSdkMgr>::ResetForTests();
    game::util::Util::SetRootPanel(nullptr);
  }

  static inline int sessions_ = 0;
  std::unique_ptr<engine::Application> app_;
  std::filesystem::path previousRoot_;
  std::filesystem::path dataDir_;
  bool ready_ = false;
};

}  // namespace ui_test
