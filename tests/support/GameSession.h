#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Game.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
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
#include "host/StandIns.h"

namespace tapbrawl_test {

// The whole game in this process, as the binary runs it headless: the real
// boot scene, arena, screens and panels over the build's assets, in-memory
// preferences, the host stand-ins and a silent audio backend. Set the stored
// progress through engine::Prefs before Boot(), then play through taps and
// frames. Tests and benchmarks share it.
struct GameSessionOptions {
  bool adsAvailable = true;
  // Whether the silent audio backend keeps the history of what was played
  // (for tests that look at it; it grows all the while).
  bool audioHistory = true;
  std::optional<game::LanguageType> language;
  std::optional<game::ProductType> product;
};

class GameSession {
 public:
  using Options = GameSessionOptions;

  // Fresh managers and preferences over the assets at `assets`; `dataDir`
  // receives the analytics file.
  GameSession(const std::filesystem::path& assets, std::filesystem::path dataDir) : dataDir_(std::move(dataDir)) {
    previousRoot_ = engine::Resources::Root();
    engine::Resources::SetRoot(assets);
    std::filesystem::create_directories(dataDir_);
    engine::Prefs::SetBackend(std::make_unique<engine::MemoryPrefs>());
    ResetManagers();
    engine::AnimatorController::ClearCache();
    engine::AnimationClip::ClearCache();
    engine::Random::Seed(11);
    game::DeploymentSettings::Use({});
    app::RegisterAllComponents();
  }
  ~GameSession() {
    app_.reset();
    host::RemoveStandIns();
    game::GameCtrl::OverrideBuild(std::nullopt, std::nullopt);
    ResetManagers();
    std::error_code ignored;
    std::filesystem::remove_all(dataDir_, ignored);
    engine::Resources::SetRoot(previousRoot_);
  }
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // A returning player at `level`: intro, tutorial and guides already seen.
  static void StoreReturningPlayer(int level) {
    for (const char* key : {"is_first_play", "show_daily", "first_start", "first_upgrade_attr", "show_boss_guide"}) {
      engine::Prefs::SetInt(key, 1);
    }
    engine::Prefs::SetInt("game_level", level);
  }

  // Starts the game; true once the arena's opponent is in place.
  bool Boot(const Options& options = {}) {
    game::GameCtrl::OverrideBuild(options.language, options.product);
    app_ = std::make_unique<engine::Application>();
    app_->Scenes().SetLoader(&engine::Prefab::LoadScene);
    engine::AudioSystem::Install(std::make_unique<engine::NullAudioBackend>(
        options.audioHistory ? engine::NullAudioBackend::History::Kept : engine::NullAudioBackend::History::None));
    host::HostOptions host;
    host.dataDir = dataDir_;
    host.adsAvailable = options.adsAvailable;
    host.headless = true;
    host::InstallStandIns(host);
    game::CreateSdkManager();  // before the boot scene, as on the phone
    app_->Scenes().LoadScene("Boot", engine::LoadSceneMode::Single);
    return RunUntil([] { return static_cast<bool>(game::DamageCalculation::getInstance().EnemyAnim()); }, 10.0f);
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
    engine::Scene* boot = app_ ? app_->Scenes().GetSceneByName("Boot") : nullptr;
    engine::GameObject* root = boot ? boot->Find("Canvas/panelRoot") : nullptr;
    engine::Transform* node = root ? root->transform().Find(path) : nullptr;
    return node ? &node->gameObject() : nullptr;
  }
  // The screens and panels open under the UI root.
  std::vector<engine::Ref<engine::GameObject>> OpenPanels() const {
    std::vector<engine::Ref<engine::GameObject>> panels;
    engine::GameObject* root = Ui("");
    if (!root) return panels;
    for (int i = 0; i < static_cast<int>(root->transform().childCount()); ++i) {
      panels.emplace_back(&root->transform().GetChild(i).gameObject());
    }
    return panels;
  }
  bool Shown(const std::string& path) const {
    engine::GameObject* node = Ui(path);
    return node && node->activeInHierarchy();
  }
  // The component T at `path`; throws when there is none.
  template <class T>
  T& Widget(const std::string& path) const {
    engine::GameObject* node = Ui(path);
    T* component = node ? node->GetComponent<T>() : nullptr;
    if (!component) throw std::runtime_error("no such widget: " + path);
    return *component;
  }
  // A finger on the centre of the node at `path`, then the frame that
  // handles it; false when there is no such UI node.
  bool Tap(const std::string& path) {
    engine::GameObject* node = Ui(path);
    auto* rect = node ? dynamic_cast<engine::RectTransform*>(&node->transform()) : nullptr;
    if (!rect) return false;
    engine::EventSystem::Current().QueueTap(rect->WorldRect().Center());
    Frame();
    return true;
  }

  game::MainUiPanel& Screen() const { return Widget<game::MainUiPanel>("mainuiPanel"); }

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

  std::unique_ptr<engine::Application> app_;
  std::filesystem::path previousRoot_;
  std::filesystem::path dataDir_;
};

}  // namespace tapbrawl_test
