#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "game/sdk/InterstitialKind.h"
#include "game/sdk/VideoRequest.h"
#include "game/shell/BaseMgr.h"

namespace game {

// The one place where the game asks for adverts and sends analytics events.
// A feature asks for a rewarded video with its request kind (1 stamina
// upgrade, 2 power upgrade, 3 revive, 4 double coins, 5 boost, 6 airdrop,
// 7 weaken); the router remembers the kind and, when the host reports the
// video finished, grants that kind's reward. Every analytics event id of
// the game lives here; each is sent with its id as the label too.
// Main thread only.
class ZanfoAndroidSdkMgr : public BaseMgr<ZanfoAndroidSdkMgr> {
 public:
  ZanfoAndroidSdkMgr() = default;

  // ---- Adverts ----
  // Asks for a rewarded video for `clickType`. True when one was started;
  // false (after opening the no-advert notice) when the host has none, in
  // which case the kind stays pending.
  bool OnShowShiPin(VideoRequest clickType);
  // Asks for an interstitial of that kind; clears any pending rewarded kind.
  void ShowInterstitial(InterstitialKind kind);
  // The host reported a finished video (`msg` is its record, for the log):
  // grants the pending kind's reward, then clears the kind.
  void OnRewarded(const std::string& msg);

  // ---- Per-level analytics (levels of the reporting set only) ----
  void EnterGameLvUser(int idx);
  void PassGameLvUser(int idx);
  void GameFailUser(int idx);
  void GameFailCount(int idx);
  // Upgrade clicks for levels 2 to 20; sent with the current level when a
  // free upgrade video (kind 1 or 2) is asked for.
  void OnGameLvUpgradeAttrLife(int idx);
  void OnGameLvUpgradeAttrPower(int idx);
  // 1: the fight was won; anything else: lost.
  void OnGameOverUmengDadian(int clickType);

  // ---- Tutorial and early-game analytics ----
  void GameLaunchSuccess();
  void OnLetMe();
  void OnGameLvOnePressScreen();
  void OnGameLvOneRed();
  void OnGameLvOneUpgradeAttr();
  void BossGuide();
  // The start and the end of a fight at one of the first ten levels (see
  // kLevelEvents); other levels send nothing.
  void OnLevelStart(int level);
  void OnLevelEnd(int level);

  // ---- Advert-step analytics, given a request kind ----
  void OnUmengDaDianClickVideo(int idx);
  void OnUmengDaDianShowVideo(int idx);
  void OnUmengDaDianShowVideoEnd(int idx);

  // Levels 1–30, the tens 40–100, 150 and 200.
  static bool IsReportedLevel(int level);

  // The pending rewarded-video kind; 0 when none.
  VideoRequest clickType() const { return clickType_; }
  void clickType(VideoRequest value) { clickType_ = value; }
  // The placement name passed to every advert query and show call.
  const std::string& page() const { return page_; }

  // The "ads" object of the headless dump: {"pending": kind, "records":
  // the bridge's adverts by key}.
  nlohmann::json DumpAds() const;

 private:
  // Sends `id` with itself as the label.
  static void SendEvent(const std::string& id);
  // Sends a tutorial event and logs "ZanfoAndroidSdkMgr.<op>.<id>".
  static void Tutorial(std::string_view op, const std::string& id);
  // Sends `pattern` with the level for "{0}" when the level is reported.
  static void PerLevel(const std::string& op, const std::string& pattern, int idx);
  static void UpgradeClick(const std::string& op, const std::string& pattern, int idx);
  // Grants the reward of `kind`, with its log line at its place.
  static void Grant(int kind);
  static void OpenNotice();

  std::string page_ = "demoScene";
  VideoRequest clickType_ = VideoRequest::none;
};

}  // namespace game
