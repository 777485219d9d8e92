#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/AdvertLayerTest.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "engine/io/Prefs.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/HostMessages.h"
#include "engine/ui/UiComponents.h"
#include "game/data/GameConfigMgr.h"
#include "game/sdk/AnalyticsService.h"
#include "game/sdk/DeploymentSettings.h"
#include "game/sdk/SDKMnager.h"
#include "game/sdk/SdkComponents.h"
#include "game/sdk/SocialService.h"
#include "game/sdk/ZanfoAndroidSdkMgr.h"
#include "game/shell/GameTypes.h"
#include "game/shell/Messenger.h"
#include "game/shell/ResManager.h"
#include "game/shell/Util.h"

namespace sdk_test {

// A host that records every call as "Method:sig(args)" (sig one letter per
// argument type, so an int 2 and a float 2 differ) and answers the
// availability queries as told.
class FakeHost final : public engine::HostBridge {
 public:
  struct State {
    std::vector<std::string> calls;
    int activityLookups = 0;
    bool hasVideo = true;
    bool hasInterstitial = true;
  };

  explicit FakeHost(std::shared_ptr<State> state) : state_(std::move(state)) {}

  Handle Activity() override {
    ++state_->activityLookups;
    return Handle{42};
  }
  void Call(Handle target, const std::string& method, const engine::HostArgs& args) override {
    Record(target, method, args);
  }
  bool CallBool(Handle target, const std::string& method, const engine::HostArgs& args) override {
    Record(target, method, args);
    if (method == "HasVideo") return state_->hasVideo;
    if (method == "HasInterstitial") return state_->hasInterstitial;
    return false;
  }
  int CallInt(Handle target, const std::string& method, const engine::HostArgs& args) override {
    Record(target, method, args);
    return 7;
  }

 private:
  void Record(Handle target, const std::string& method, const engine::HostArgs& args) {
    EXPECT_EQ(target.id, 42u) << method << " was not called on the host activity";
    state_->calls.push_back(method + ":" + Signature(args) + Describe(args));
  }
  std::shared_ptr<State> state_;
};

// Analytics that keeps what it was told.
class RecordingAnalytics final : public game::AnalyticsService {
 public:
  struct State {
    std::vector<std::string> starts;  // "key|channel"
    std::vector<bool> logSwitches;
    std::vector<std::string> events;  // ids; a label other than the id is "id|label"
  };

  explicit RecordingAnalytics(std::shared_ptr<State> state) : state_(std::move(state)) {}
  void Start(const std::string& appKey, const std::string& channel) override {
    state_->starts.push_back(appKey + "|" + channel);
  }
  void SetLogEnabled(bool enabled) override { state_->logSwitches.push_back(enabled); }
  void Event(const std::string& id, const std::string& label) override {
    state_->events.push_back(id == label ? id : id + "|" + label);
  }

 private:
  std::shared_ptr<State> state_;
};

// The tuning the progress store needs before a power level can change.
inline game::config::PlayerDefaultAttribute Tuning() {
  game::config::PlayerDefaultAttribute t;
  t.hp = "100";
  t.hp_up = "10";
  t.power = "10";
  t.power_up = "1,3";
  t.needmoney = "50";
  t.money_up = "15";
  t.enemy_red_attack = "0.3";
  t.enemy_red_up = "0.05";
  t.enemy_attr_up = "1.2";
  t.boss_attr_up = "2";
  t.win_money_up = "1.5";
  t.lost_money_up = "0.5";
  t.kongtou_reward = "2";
  t.panding_time = "2.0";
  t.panding_time_boss = "1.25";
  t.Airdrop_package_time = "30";
  return t;
}

// Fresh singletons, a fake host, recording analytics, an empty scene with a
// UI root, and the bridge object; the build's assets when the test run
// names them (the notice panel lives there).
class SdkTest : public tapbrawl_test::AdvertLayerTest {
 protected:
  void SetUp() override {
    AdvertLayerTest::SetUp();
    engine::HostBridge::Install(std::make_unique<FakeHost>(host));
    game::AnalyticsService::Install(std::make_unique<RecordingAnalytics>(analytics));
    game::SocialService::Install(nullptr);
    game::GameConfigMgr::getInstance().GetPlayerDefaultAttribute(Tuning());
  }
  void TearDown() override {
    engine::HostBridge::Install(nullptr);
    game::AnalyticsService::Install(nullptr);
    AdvertLayerTest::TearDown();
  }

  // Creates the bridge object and runs its first frame (the start-up calls).
  void StartBridge() {
    game::SDKMnager::Init();
    Frame();
    host->calls.clear();
  }
  game::SDKMnager& Bridge() { return *game::SDKMnager::Instance(); }
  game::ZanfoAndroidSdkMgr& Router() { return game::ZanfoAndroidSdkMgr::getInstance(); }
  // Posts a host message for "SDKManager" and delivers it.
  void HostSays(const std::string& method, const std::string& arg) {
    engine::HostMessages::Of(app).Post("SDKManager", method, arg);
    Frame();
  }

  std::shared_ptr<FakeHost::State> host = std::make_shared<FakeHost::State>();
  std::shared_ptr<RecordingAnalytics::State> analytics = std::make_shared<RecordingAnalytics::State>();
};

// Records the events of the bus it is told to watch, in order, as
// "name" or "name(true)"; `probe` runs inside each listener.
class BusRecorder {
 public:
  std::vector<std::string> seen;
  std::function<void(const std::string&)> probe;
  std::vector<game::HpChange> bars;

  void Watch(const std::string& event) {
    game::messenger::Messenger::AddListener(
        event, game::messenger::Callback<>::Bind(this, Tag(event), [this, event] { Saw(event); }));
  }
  void WatchBool(const std::string& event) {
    game::messenger::Messenger::AddListener<bool>(
        event, game::messenger::Callback<bool>::Bind(this, Tag(event), [this, event](bool value) {
          Saw(event + (value ? "(true)" : "(false)"));
        }));
  }
  // A hit-point bar event, noted by whether it animates; its payloads go to `bars`.
  void WatchHp(const std::string& event) {
    game::messenger::Messenger::AddListener<game::HpChange>(
        event, game::messenger::Callback<game::HpChange>::Bind(this, Tag(event), [this, event](game::HpChange change) {
          bars.push_back(change);
          Saw(event + (change.animate ? "(true)" : "(false)"));
        }));
  }

 private:
  void Saw(const std::string& what) {
    seen.push_back(what);
    engine::Log::Info("bus: " + what);
    if (probe) probe(what);
  }
  int Tag(const std::string& event) { return tags_.emplace(event, static_cast<int>(tags_.size())).first->second; }
  std::map<std::string, int> tags_;
};

}  // namespace sdk_test
