#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "engine/io/Prefs.h"
#include "engine/ui/UiComponents.h"
#include "game/data/GameConfigMgr.h"
#include "game/sdk/DeploymentSettings.h"
#include "game/sdk/SdkComponents.h"
#include "game/sdk/ZanfoAndroidSdkMgr.h"
#include "game/shell/EventType.h"
#include "game/shell/Messenger.h"
#include "game/shell/ResManager.h"
#include "game/shell/Util.h"

namespace tapbrawl_test {

// The settings of the shipped config/deployment.json; the binary itself has
// no key or token compiled in.
inline game::DeploymentSettings ShippedDeployment() {
  game::DeploymentSettings settings;
  settings.analyticsKey = "c41d7e02a9f3b6580d2e91ab";
  settings.attributionToken = "pq3wkd";
  return settings;
}

// What every test of the advert layer starts from: fresh singletons and
// preferences, the shipped deployment settings, the layer's components
// registered, the build's assets when the run names them (the notice panel
// lives there), and an empty scene with a UI root. Fixtures derive from it
// and install the host and services they test against.
class AdvertLayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousRoot_ = engine::Resources::Root();
    if (const char* assets = std::getenv("TAPBRAWL_ASSETS")) engine::Resources::SetRoot(assets);
    engine::Prefs::SetBackend(std::make_unique<engine::MemoryPrefs>());
    ResetSingletons();
    game::DeploymentSettings::Use(ShippedDeployment());
    engine::RegisterUiComponents();
    game::RegisterSdkComponents();
    game::ResManager::getInstance().Init();
    app.Scenes().CreateScene("t");
    uiRoot = engine::RefTo(&engine::GameObject::Create("panelRoot"));
    game::util::Util::SetRootPanel(engine::RefTo(&uiRoot->transform()));
    noticeAsked_ = game::messenger::Messenger::Subscribe(game::messenger::EventType::NO_ADVERT, this,
                                                         &AdvertLayerTest::OnNoticeAsked);
  }
  void TearDown() override {
    game::util::Util::SetRootPanel(nullptr);
    ResetSingletons();
    engine::Resources::SetRoot(previousRoot_);
  }

  void Frame() { app.RunFrame(1.0f / 60.0f); }
  void Seconds(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) Frame();
  }
  // How often the advert layer reported that it had nothing to show (the
  // panels layer opens the notice for it).
  int NoticesAsked() const { return noticesAsked_; }
  // Open notice panels under the UI root.
  int Notices() const {
    int count = 0;
    for (int i = 0; i < uiRoot->transform().childCount(); ++i) {
      count += uiRoot->transform().GetChild(i).gameObject().name() == "NoGuangGaoPanel";
    }
    return count;
  }
  bool HaveAssets() const { return std::getenv("TAPBRAWL_ASSETS") != nullptr; }

  engine::Log::Capture log;
  engine::Application app;
  engine::Ref<engine::GameObject> uiRoot;

 private:
  static void ResetSingletons() {
    game::messenger::Messenger::ResetForTests();
    game::BaseMgr<game::ZanfoAndroidSdkMgr>::ResetForTests();
    game::BaseMgr<game::GameConfigMgr>::ResetForTests();
    game::BaseMgr<game::ResManager>::ResetForTests();
  }

  std::filesystem::path previousRoot_;
  void OnNoticeAsked() { ++noticesAsked_; }
  game::messenger::Subscription noticeAsked_;
  int noticesAsked_ = 0;
};

}  // namespace tapbrawl_test
