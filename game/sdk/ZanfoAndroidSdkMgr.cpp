/*
 * Carries a rewarded video from request to reward: OnShowShiPin stores the kind in clickType_
 * before it turns to the bridge, and OnRewarded later reads that field to choose the reward, so
 * the field is the only link between the two calls. A reward is a level raised in GameConfigMgr, a
 * Messenger broadcast, or both. The analytics methods all end in SendEvent, which sends nothing
 * while the deployment has analytics off or no service exists. Two tables turn a request kind or
 * an early level into its event ids and log names.
 */
#include "game/sdk/ZanfoAndroidSdkMgr.h"

#include <array>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/data/Formulas.h"
#include "game/battle/DamageCalculation.h"
#include "game/data/GameConfigMgr.h"
#include "game/sdk/AnalyticsService.h"
#include "game/sdk/DeploymentSettings.h"
#include "game/sdk/SDKMnager.h"
#include "game/sdk/VideoRequest.h"
#include "game/shell/EventType.h"
#include "game/shell/Messenger.h"
#include "game/shell/Util.h"

namespace game {
namespace {

using messenger::EventType;
using messenger::Messenger;

constexpr const char* kTag = "ZanfoAndroidSdkMgr.";

// A request kind's label (for the log) and event suffix.
struct Kind {
  const char* label;
  const char* suffix;
};

// Ordered by VideoRequest value starting at 1, because KindOf indexes by kind - 1: revive is 3, so
// it takes the third row, "retry". A new request kind needs its row at the matching place.
constexpr std::array<Kind, 7> kKinds = {{
    {"体力属性", "life_gradeup"},
    {"力量属性", "attack_gradeup"},
    {"复活", "retry"},
    {"结算界面双倍金币", "coin"},
    {"助力力量X2", "attackup"},
    {"空投包", "randombox"},
    {"削弱", "attackdown"},
}};

// Null for 0 (nothing pending) and for numbers past the table; callers take null to mean there is
// no reward or suffixed event.
const Kind* KindOf(int kind) {
  if (kind < 1 || kind > static_cast<int>(kKinds.size())) return nullptr;
  return &kKinds[static_cast<std::size_t>(kind - 1)];
}

// Fills in only the first "{0}": "start_user_lv{0}" with level 12 becomes "start_user_lv12". A
// pattern without the slot comes back unchanged.
std::string WithLevel(std::string pattern, int level) {
  const std::string slot = "{0}";
  if (auto at = pattern.find(slot); at != std::string::npos) pattern.replace(at, slot.size(), std::to_string(level));
  return pattern;
}

// One of the router's own lines, under its class name.
void Note(const std::string& line) { engine::Log::Info(kTag + line); }

// The early levels' analytics: the event ids of a fight's start and end, and
// the names the log has always given them.
struct LevelEvents {
  int level;
  const char* startId;
  const char* endId;
  const char* startName;
  const char* endName;
};
// The ids missing between the rows (5, 6, 8 and 11) belong to the tutorial steps sent further
// down. From level 3 on, the start id is 2 * level + 6 and the end id one more: level 10 gives 26
// and 27.
constexpr LevelEvents kLevelEvents[] = {
    {1, "Guide_4", "Guide_7", "OnGameLvOneStart", "OnGameLvOneOver"},
    {2, "Guide_9", "Guide_10", "OnGameLvTwoStart", "OnGameLvTwoEnd"},
    {3, "Guide_12", "Guide_13", "OnGameLvThreeStart", "OnGameLvThreeEnd"},
    {4, "Guide_14", "Guide_15", "OnGameLvFourStart", "OnGameLvFourEnd"},
    {5, "Guide_16", "Guide_17", "OnGameLvFiveStart", "OnGameLvFiveEnd"},
    {6, "Guide_18", "Guide_19", "OnGameLvSixStart", "OnGameLvSixEnd"},
    {7, "Guide_20", "Guide_21", "OnGameLvSevenStart", "OnGameLvSevenEnd"},
    {8, "Guide_22", "Guide_23", "OnGameLvEightStart", "OnGameLvEightEnd"},
    {9, "Guide_24", "Guide_25", "OnGameLvNineStart", "OnGameLvNineEnd"},
    {10, "Guide_26", "Guide_27", "OnGameLvTenStart", "OnGameLvTenEnd"},
};

const LevelEvents* LevelEventsOf(int level) {
  for (const LevelEvents& events : kLevelEvents) {
    if (events.level == level) return &events;
  }
  return nullptr;
}

}  // namespace

// ---- Adverts ----

bool ZanfoAndroidSdkMgr::OnShowShiPin(VideoRequest clickType) {
  SendEvent("click_all_ad");
  // Stored before the video is shown, so OnRewarded finds the kind however soon the host reports
  // back.
  clickType_ = clickType;
  OnUmengDaDianClickVideo(static_cast<int>(clickType));
  // The upgrade clicks count the request, whether or not a video follows.
  const int level = GameConfigMgr::getInstance().GameLevel();
  // The number sent is the current game level, not the level of the attribute being upgraded.
  if (clickType == VideoRequest::tiLi) OnGameLvUpgradeAttrLife(level);
  if (clickType == VideoRequest::power) OnGameLvUpgradeAttrPower(level);

  SDKMnager* bridge = SDKMnager::Instance().Get();
  if (!bridge || !bridge->HasVideo(page_)) {
    Note("暂无视频广告");
    OpenNotice();
    return false;
  }
  // Sent only once an advert is known to be available, unlike "click_all_ad", which counts every
  // request.
  SendEvent("adltv");
  bridge->ShowVideoAD(page_);
  Note("视频广告");
  // Takes the kind from the argument, so the event keeps its suffix even if clickType_ changed
  // during the show call.
  OnUmengDaDianShowVideo(static_cast<int>(clickType));
  return true;
}

void ZanfoAndroidSdkMgr::ShowInterstitial(InterstitialKind kind) {
  // Cleared before the availability check, so even a refused interstitial drops the pending kind;
  // a finish reported afterwards finds 0 and grants nothing.
  clickType_ = VideoRequest::none;
  SendEvent("click_all_ad");
  SDKMnager* bridge = SDKMnager::Instance().Get();
  if (!bridge || !bridge->HasInterstitial(page_)) {
    Note("暂无插屏广告");
    OpenNotice();
    return;
  }
  SendEvent("adltv");
  const int type = static_cast<int>(kind);
  switch (kind) {
    // This kind uses the call without a type; the other cases pass their number to the bridge.
    case InterstitialKind::adOrPromotion:
      bridge->ShowInterstitial(page_);
      engine::Log::Info("插页0 表示包括广告和运营");
      break;
    case InterstitialKind::adOnly:
      bridge->ShowInterstitial(page_, type);
      engine::Log::Info("插页1 表示只包括广告, 没有广告采用运营补填");
      break;
    case InterstitialKind::promotionOnly:
      bridge->ShowInterstitial(page_, type);
      engine::Log::Info("插页2 表示只出运营");
      break;
    default:
      bridge->ShowInterstitial(page_, type);
      engine::Log::Info("插页>2 暂无描述type=" + std::to_string(type));
      break;
  }
}

void ZanfoAndroidSdkMgr::OnRewarded(const std::string& msg) {
  // One copy serves both the reward and the finish event, so they agree even if a listener changes
  // clickType_ in between. With nothing pending, the message is logged and no reward or event
  // follows, which also covers a second report of the same video.
  const int kind = static_cast<int>(clickType_);
  Note("视频广告返回消息=" + msg + ",clickType=" + std::to_string(kind));
  Grant(kind);
  OnUmengDaDianShowVideoEnd(kind);
  // Only now: the reward's listeners may still read the pending kind.
  clickType_ = VideoRequest::none;
}

void ZanfoAndroidSdkMgr::Grant(int kind) {
  const Kind* info = KindOf(kind);
  if (!info) return;
  const std::string line = std::string("视频广告返回消息,") + info->label;
  GameConfigMgr& config = GameConfigMgr::getInstance();
  switch (static_cast<VideoRequest>(kind)) {
    case VideoRequest::none: return;  // KindOf knows no such kind
    case VideoRequest::tiLi:
      // The new level is stored before the broadcasts, so listeners that read it, and the SelfBar
      // call below, run after the raise.
      config.SelfTiLiLevel(Formulas::Add(config.SelfTiLiLevel(), 1));
      Messenger::Broadcast(EventType::SHOW_UPGRADE_TILI_EFF);
      Messenger::Broadcast(EventType::REFRESH_MAINUI_SELFPLAYER_HP, DamageCalculation::getInstance().SelfBar(false));
      break;
    case VideoRequest::power:
      config.SelfPowerLevel(Formulas::Add(config.SelfPowerLevel(), 1));
      Messenger::Broadcast(EventType::SHOW_UPGRADE_POWER_EFF);
      break;
    // From here on no state changes in this class: the listeners of each event carry out the
    // reward.
    case VideoRequest::revive: Messenger::Broadcast(EventType::FUHUO_GUANGGAO_END_ACTION); break;
    case VideoRequest::doubleMoney: Messenger::Broadcast(EventType::GAME_OVER_DOUBLE_MONEY); break;
    case VideoRequest::zhuLi: Messenger::Broadcast(EventType::MAINUI_ZHULI_END_ACTION); break;
    case VideoRequest::kongTou: Messenger::Broadcast(EventType::SHOW_KONGTOU_RETURN); break;
    case VideoRequest::weaken:
      // The weaken line comes before its broadcast, the others after.
      Note(line);
      Messenger::Broadcast(EventType::SHOW_MAINUI_WEAKEN_RETURN, true);
      // Returns instead of breaking, as the shared Note after the switch would log the line a
      // second time.
      return;
  }
  Note(line);
}

void ZanfoAndroidSdkMgr::OpenNotice() { Messenger::Broadcast(EventType::NO_ADVERT); }

// ---- Per-level analytics ----

bool ZanfoAndroidSdkMgr::IsReportedLevel(int level) {
  if (level >= 1 && level <= 30) return true;
  // Only the tens pass in this range: 50 is reported, while 35 and 110 are not.
  if (level >= 40 && level <= 100 && level % 10 == 0) return true;
  return level == 150 || level == 200;
}

// An unreported level leaves no log line either. For level 40, "pass_user_lv{0}" is sent and
// logged as "pass_user_lv40".
void ZanfoAndroidSdkMgr::PerLevel(const std::string& op, const std::string& pattern, int idx) {
  if (!IsReportedLevel(idx)) return;
  const std::string id = WithLevel(pattern, idx);
  SendEvent(id);
  Note(op + ".msg=" + id);
}

void ZanfoAndroidSdkMgr::UpgradeClick(const std::string& op, const std::string& pattern, int idx) {
  // Upgrade clicks have a range of their own and do not consult IsReportedLevel: level 1 is
  // reported for fights but skipped here, as are 21 to 30.
  if (idx < 2 || idx > 20) return;
  const std::string id = WithLevel(pattern, idx);
  SendEvent(id);
  Note(op + ".msg=" + id);
}

void ZanfoAndroidSdkMgr::EnterGameLvUser(int idx) { PerLevel("EnterGameLvUser", "start_user_lv{0}", idx); }
void ZanfoAndroidSdkMgr::PassGameLvUser(int idx) { PerLevel("PassGameLvUser", "pass_user_lv{0}", idx); }
void ZanfoAndroidSdkMgr::GameFailUser(int idx) { PerLevel("GameFailUser", "fail_user_lv{0}", idx); }
void ZanfoAndroidSdkMgr::GameFailCount(int idx) { PerLevel("GameFailCount", "fail_times_lv{0}", idx); }

void ZanfoAndroidSdkMgr::OnGameLvUpgradeAttrLife(int idx) {
  UpgradeClick("OnGameLvUpgradeAttrLife", "click_gradeup_life_user_lv{0}", idx);
}
void ZanfoAndroidSdkMgr::OnGameLvUpgradeAttrPower(int idx) {
  UpgradeClick("OnGameLvUpgradeAttrPower", "click_gradeup_attack_user_lv{0}", idx);
}

// This clickType is a fight result, unrelated to the pending request kind of the same name.
void ZanfoAndroidSdkMgr::OnGameOverUmengDadian(int clickType) {
  if (clickType == 1) {
    SendEvent("Ad_Inter_LvWin_Show");
    Note("OnGameOverUmengDadian,胜利=Ad_Inter_LvWin_Show");
  } else {
    SendEvent("Ad_Inter_LvFail_Show");
    Note("OnGameOverUmengDadian,失败，放弃复活=Ad_Inter_LvFail_Show");
  }
}

// ---- Tutorial and early game ----

void ZanfoAndroidSdkMgr::GameLaunchSuccess() {
  SendEvent("Guide_1");
  SendEvent("Guide_2");
  Note("GameLaunchSuccess.Guide_1,Guide_2");
}

void ZanfoAndroidSdkMgr::OnLetMe() {
  SendEvent("Guide_3");
  Note("OnLetMe");
}

void ZanfoAndroidSdkMgr::Tutorial(std::string_view op, const std::string& id) {
  SendEvent(id);
  engine::Log::Info({kTag, op, ".", id});
}

void ZanfoAndroidSdkMgr::OnGameLvOnePressScreen() { Tutorial("OnGameLvOnePressScreen", "Guide_5"); }
void ZanfoAndroidSdkMgr::OnGameLvOneRed() { Tutorial("OnGameLvOneRed", "Guide_6"); }
void ZanfoAndroidSdkMgr::OnGameLvOneUpgradeAttr() { Tutorial("OnGameLvOneUpgradeAttr", "Guide_8"); }
void ZanfoAndroidSdkMgr::BossGuide() { Tutorial("BossGuide", "Guide_11"); }

void ZanfoAndroidSdkMgr::OnLevelStart(int level) {
  // At level 3 this sends "Guide_12" and logs it under OnGameLvThreeStart.
  if (const LevelEvents* events = LevelEventsOf(level)) Tutorial(events->startName, events->startId);
}

void ZanfoAndroidSdkMgr::OnLevelEnd(int level) {
  if (const LevelEvents* events = LevelEventsOf(level)) Tutorial(events->endName, events->endId);
}

// ---- Advert steps ----

void ZanfoAndroidSdkMgr::OnUmengDaDianClickVideo(int idx) {
  // The general event goes out for any number; the suffixed one needs a known kind, so 3 adds
  // "click_reward_video_ad_retry".
  SendEvent("click_reward_video_ad");
  if (const Kind* kind = KindOf(idx)) {
    SendEvent(std::string("click_reward_video_ad_") + kind->suffix);
    Note(std::string("OnUmengDaDianVideo,") + kind->label);
  }
}

void ZanfoAndroidSdkMgr::OnUmengDaDianShowVideo(int idx) {
  SendEvent("show_reward_video_ad");
  if (const Kind* kind = KindOf(idx)) {
    SendEvent(std::string("show_reward_video_ad_") + kind->suffix);
    Note(std::string("OnUmengDaDianVideo,") + kind->label);
  }
}

// Has no general event, so an unknown kind sends nothing at all.
void ZanfoAndroidSdkMgr::OnUmengDaDianShowVideoEnd(int idx) {
  if (const Kind* kind = KindOf(idx)) {
    SendEvent(std::string("finish_reward_video_ad_") + kind->suffix);
    Note(std::string("OnUmengDaDianShowVideoEnd,") + kind->label);
  }
}

// ---- Sending and dumping ----

void ZanfoAndroidSdkMgr::SendEvent(const std::string& id) {
  // Analytics switched off by the deployment: the events are not sent, and
  // loading the settings has said so once.
  if (!DeploymentSettings::Current().AnalyticsOn()) return;
  if (AnalyticsService* analytics = AnalyticsService::Current()) {
    analytics->Event(id, id);
  } else {
    engine::Log::Warn("analytics event " + id + " dropped: no analytics service");
  }
}

nlohmann::json ZanfoAndroidSdkMgr::DumpAds() const {
  const SDKMnager* bridge = SDKMnager::Instance().Get();
  // Without a bridge "records" is an empty object, so the dump has both keys either way.
  return {{"pending", static_cast<int>(clickType_)}, {"records", bridge ? bridge->DumpRecords() : nlohmann::json::object()}};
}

}  // namespace game
