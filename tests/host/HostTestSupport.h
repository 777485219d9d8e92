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

#include "tests/support/AdvertLayerTest.h"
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
#include "game/ui/panels/PanelOpener.h"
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
class StandInTest : public tapbrawl_test::AdvertLayerTest {
 protected:
  void SetUp() override {
    AdvertLayerTest::SetUp();
    game::RegisterPanelComponents();
    panels_ = std::make_unique<game::PanelOpener>();  // as the boot holds it
  }
  void TearDown() override {
    panels_.reset();
    host::RemoveStandIns();
    AdvertLayerTest::TearDown();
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

  TempDir data;

 private:
  std::unique_ptr<game::PanelOpener> panels_;
};

}  // namespace host_test
