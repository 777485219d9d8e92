#pragma once

#include "tests/support/TempDir.h"
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "engine/io/Prefs.h"
#include "engine/ui/UiComponents.h"
#include "game/data/GameConfigMgr.h"
#include "game/sdk/DeploymentSettings.h"
#include "game/sdk/SDKMnager.h"
#include "game/sdk/SdkComponents.h"
#include "game/sdk/ZanfoAndroidSdkMgr.h"
#include "game/shell/Messenger.h"
#include "game/shell/ResManager.h"
#include "game/shell/Util.h"
#include "game/ui/panels/PanelComponents.h"
#include "host/AdHost.h"
#include "host/StandIns.h"

namespace host_test {

using tapbrawl_test::TempDir;

// The lines of a JSON-lines file, parsed.
inline std::vector<nlohmann::json> JsonLines(const std::filesystem::path& file) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

// The game's advert layer on the real stand-ins, as start-up wires it: a
// fresh scene with a UI root, the stand-ins installed (headless unless a
// test says otherwise), and the bridge created and through its first frame.
class StandInTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousRoot_ = engine::Resources::Root();
    if (const char* assets = std::getenv("TAPBRAWL_ASSETS")) engine::Resources::SetRoot(assets);
    engine::Prefs::SetBackend(std::make_unique<engine::MemoryPrefs>());
    game::messenger::Messenger::ResetForTests();
    game::BaseMgr<game::ZanfoAndroidSdkMgr>::ResetForTests();
    game::BaseMgr<game::GameConfigMgr>::ResetForTests();
    game::BaseMgr<game::ResManager>::ResetForTests();
    game::DeploymentSettings::Use({});
    engine::RegisterUiComponents();
    game::RegisterSdkComponents();
    game::RegisterPanelComponents();
    game::ResManager::getInstance().Init();
    app.Scenes().CreateScene("t");
    uiRoot = &engine::GameObject::Create("panelRoot");
    game::util::Util::SetRootPanel(&uiRoot->transform());
  }
  void TearDown() override {
    game::util::Util::SetRootPanel(nullptr);
    host::RemoveStandIns();
    game::messenger::Messenger::ResetForTests();
    game::BaseMgr<game::ZanfoAndroidSdkMgr>::ResetForTests();
    game::BaseMgr<game::GameConfigMgr>::ResetForTests();
    game::BaseMgr<game::ResManager>::ResetForTests();
    engine::Resources::SetRoot(previousRoot_);
  }

  void Boot(bool adsAvailable = true, bool headless = true) {
    host::HostOptions options;
    options.dataDir = data.Path();
    options.adsAvailable = adsAvailable;
    options.headless = headless;
    host::InstallStandIns(options);
    game::CreateSdkManager();
    Frame();
  }
  host::AdHost& Host() { return *host::AdHost::Current(); }
  game::ZanfoAndroidSdkMgr& Router() { return game::ZanfoAndroidSdkMgr::getInstance(); }
  void Frame() { app.RunFrame(1.0f / 60.0f); }
  void Seconds(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) Frame();
  }
  // The bridge's lines for the host's messages, in the order they arrived.
  std::vector<std::string> Arrived() const {
    std::vector<std::string> arrived;
    for (const auto& line : log.Lines()) {
      for (const char* tag : {"AdShow adID", "Rewarded adID", "onAdClosed adID"}) {
        if (line.text.find(tag) != std::string::npos) arrived.push_back(tag);
      }
    }
    return arrived;
  }
  std::vector<std::string> AnalyticsIds() const {
    std::vector<std::string> ids;
    for (const nlohmann::json& line : JsonLines(data.Path() / "analytics.jsonl")) ids.push_back(line["id"]);
    return ids;
  }
  int Notices() const {
    int count = 0;
    for (int i = 0; i < uiRoot->transform().childCount(); ++i) {
      count += uiRoot->transform().GetChild(i).gameObject().name() == "NoGuangGaoPanel";
    }
    return count;
  }
  bool HaveAssets() const { return std::getenv("TAPBRAWL_ASSETS") != nullptr; }

  TempDir data;
  engine::Log::Capture log;
  engine::Application app;
  engine::Ref<engine::GameObject> uiRoot;

 private:
  std::filesystem::path previousRoot_;
};

}  // namespace host_test
