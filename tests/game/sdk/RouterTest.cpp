/*
 * Drives the advert router from both sides: the game asks for adverts and reports progress, and
 * the host reports back through messages. Results are read from analytics events, host calls, bus
 * broadcasts and the log. What ties the calls together is the pending kind, clickType: a video
 * request sets it, a reward uses it to choose what to grant and then clears it, and showing an
 * interstitial clears it as well. A close clears it just for kind 7. Recorders have to be watching
 * before the step under test, and tests that loop clear their records between cases.
 */
#include <nlohmann/json.hpp>

#include "game/data/ProgressStore.h"
#include "game/shell/EventType.h"
#include "tests/game/sdk/SdkTestSupport.h"

namespace sdk_test {
namespace {

using game::messenger::EventType;

// Every event a reward can broadcast, watched in one recorder.
void WatchRewards(BusRecorder& bus) {
  // These six carry no argument and are watched by name alone. The two below carry a value, need a
  // watcher of the matching type, and are recorded with it, as in
  // "show.mainui.weaken.return(true)".
  for (const std::string* event : {&EventType::SHOW_UPGRADE_TILI_EFF.name(), &EventType::SHOW_UPGRADE_POWER_EFF.name(),
                                   &EventType::FUHUO_GUANGGAO_END_ACTION.name(), &EventType::GAME_OVER_DOUBLE_MONEY.name(),
                                   &EventType::MAINUI_ZHULI_END_ACTION.name(), &EventType::SHOW_KONGTOU_RETURN.name()}) {
    bus.Watch(*event);
  }
  bus.WatchBool(EventType::SHOW_MAINUI_WEAKEN_RETURN);
  bus.WatchHp(EventType::REFRESH_MAINUI_SELFPLAYER_HP);
}

// Index of the first captured line containing `fragment`, or -1.
int LineOf(const engine::Log::Capture& log, const std::string& fragment) {
  // Returns the earliest match, so callers comparing positions have to clear the log between cases
  // or they will find a line from a previous one.
  for (std::size_t i = 0; i < log.Lines().size(); ++i) {
    if (log.Lines()[i].text.find(fragment) != std::string::npos) return static_cast<int>(i);
  }
  return -1;
}

class RouterTest : public SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    StartBridge();
  }
};

TEST_F(RouterTest, VideoRequestSendsClickAndShowEventsAndStartsTheVideo) {
  EXPECT_TRUE(Router().OnShowShiPin(game::VideoRequest{4}));
  // The click events go out before the host is asked for a video, while adltv and the show events
  // need one to be available. Kind 4 adds the "coin" variant to both groups.
  EXPECT_EQ(analytics->events,
            (std::vector<std::string>{"click_all_ad", "click_reward_video_ad", "click_reward_video_ad_coin", "adltv",
                                      "show_reward_video_ad", "show_reward_video_ad_coin"}));
  EXPECT_EQ(host->calls, (std::vector<std::string>{"HasVideo:s(\"demoScene\")", "ShowVideoAD:s(\"demoScene\")"}));
  EXPECT_EQ(static_cast<int>(Router().clickType()), 4);
  EXPECT_EQ(NoticesAsked(), 0);
}

TEST_F(RouterTest, NoVideoOpensTheNoticeAndLeavesTheKindPendingUntilAnInterstitial) {
  if (!HaveAssets()) FAIL() << "TAPBRAWL_ASSETS is not set";
  host->hasVideo = false;
  EXPECT_FALSE(Router().OnShowShiPin(game::VideoRequest{4}));
  // Same request as the successful case, cut off after the click events: nothing was shown, so
  // neither adltv nor a show event may appear.
  EXPECT_EQ(analytics->events,
            (std::vector<std::string>{"click_all_ad", "click_reward_video_ad", "click_reward_video_ad_coin"}));
  EXPECT_TRUE(log.Contains("ZanfoAndroidSdkMgr.暂无视频广告"));
  EXPECT_EQ(NoticesAsked(), 1);
  // The failed request keeps its kind. It is the interstitial below that takes it from 4 back to
  // 0.
  EXPECT_EQ(static_cast<int>(Router().clickType()), 4);

  Router().ShowInterstitial(game::InterstitialKind::adOrPromotion);
  EXPECT_EQ(static_cast<int>(Router().clickType()), 0);
}

TEST_F(RouterTest, KindsOutsideOneToSevenSendOnlyTheGenericEventsAndGrantNothing) {
  // One value on each side of the valid range, plus a negative one. The video still plays and the
  // request returns true; just the kind-specific events and the grant are missing, and the kind
  // ends at 0 after the reward.
  for (int kind : {0, 8, -1}) {
    SCOPED_TRACE(kind);
    analytics->events.clear();
    BusRecorder bus;
    WatchRewards(bus);
    EXPECT_TRUE(Router().OnShowShiPin(game::VideoRequest{kind}));
    Router().OnRewarded("video#net#1");
    EXPECT_EQ(analytics->events, (std::vector<std::string>{"click_all_ad", "click_reward_video_ad", "adltv",
                                                           "show_reward_video_ad"}));
    EXPECT_TRUE(bus.seen.empty());
    EXPECT_EQ(static_cast<int>(Router().clickType()), 0);
    // Clears the messenger so that the next pass starts with its own recorder and nothing carried
    // over from this one.
    game::messenger::Messenger::ResetForTests();
  }
}

// One reward kind: the broadcasts expected in order, the ending of its finish event, and the label
// that its log lines carry.
struct RewardCase {
  int kind;
  std::vector<std::string> broadcasts;
  const char* suffix;
  const char* label;
};

TEST_F(RouterTest, EachRewardBroadcastsWhileItsKindIsStillPendingThenSendsFinish) {
  const std::vector<RewardCase> cases = {
      {1, {"show.upgrade.tili.eff", "refresh.mainui.selfplayer.hp(false)"}, "life_gradeup", "体力属性"},
      {2, {"show.upgrade.power.eff"}, "attack_gradeup", "力量属性"},
      {3, {"fuhuo.guanggao.end.action"}, "retry", "复活"},
      {4, {"game.over.double.money"}, "coin", "结算界面双倍金币"},
      {5, {"mainui.zhuli.end.action"}, "attackup", "助力力量X2"},
      {6, {"show.kongtou.return"}, "randombox", "空投包"},
      {7, {"show.mainui.weaken.return(true)"}, "attackdown", "削弱"},
  };
  for (const RewardCase& c : cases) {
    SCOPED_TRACE(c.kind);
    game::messenger::Messenger::ResetForTests();
    BusRecorder bus;
    WatchRewards(bus);
    std::vector<int> pendingSeen;
    // The probe runs during each broadcast and notes the kind pending at that moment. Listeners
    // may ask the router which reward they are handling, so the kind must not be cleared until the
    // broadcasts are done.
    bus.probe = [&](const std::string&) { pendingSeen.push_back(static_cast<int>(Router().clickType())); };
    Router().OnShowShiPin(game::VideoRequest{c.kind});
    // Drops what the request itself produced, leaving just the finish event to compare and just
    // this reward's lines for LineOf to find.
    analytics->events.clear();
    log.Clear();

    Router().OnRewarded("video#net1#42");

    EXPECT_EQ(bus.seen, c.broadcasts);
    // One entry per broadcast, all equal to the kind: kind 1 sends two broadcasts and expects {1,
    // 1}, the other kinds expect a single entry.
    EXPECT_EQ(pendingSeen, std::vector<int>(c.broadcasts.size(), c.kind));
    EXPECT_EQ(analytics->events, std::vector<std::string>{std::string("finish_reward_video_ad_") + c.suffix});
    EXPECT_EQ(static_cast<int>(Router().clickType()), 0);
    EXPECT_TRUE(log.Contains("ZanfoAndroidSdkMgr.视频广告返回消息=video#net1#42,clickType=" + std::to_string(c.kind)));
    EXPECT_TRUE(log.Contains(std::string("ZanfoAndroidSdkMgr.OnUmengDaDianShowVideoEnd,") + c.label));
    // The weaken line comes before its broadcast, every other one after.
    const int grantLine = LineOf(log, std::string("ZanfoAndroidSdkMgr.视频广告返回消息,") + c.label);
    // Uses the last broadcast, so for kind 1 the grant line has to follow the health refresh as
    // well as the upgrade effect.
    const int busLine = LineOf(log, "bus: " + c.broadcasts.back());
    // A missing line gives -1, which would pass the "comes before" check for kind 7, so it is
    // ruled out first.
    ASSERT_GE(grantLine, 0);
    if (c.kind == 7) {
      EXPECT_LT(grantLine, busLine);
    } else {
      EXPECT_GT(grantLine, busLine);
    }
  }
}

TEST_F(RouterTest, UpgradeRewardsRaiseTheirLevelByExactlyOne) {
  game::GameConfigMgr& config = game::GameConfigMgr::getInstance();
  // Both levels start at 1. The first reward takes the stamina level to 2 and leaves power at 1,
  // the second takes power to 2, and the money is the same at the end because an upgrade from a
  // video costs nothing.
  config.SelfMoney(1000000);  // enough coins by now: still exactly one level
  Router().OnShowShiPin(game::VideoRequest{1});
  Router().OnRewarded("");
  EXPECT_EQ(config.SelfTiLiLevel(), 2);
  EXPECT_EQ(config.SelfPowerLevel(), 1);
  Router().OnShowShiPin(game::VideoRequest{2});
  Router().OnRewarded("");
  EXPECT_EQ(config.SelfTiLiLevel(), 2);
  EXPECT_EQ(config.SelfPowerLevel(), 2);
  EXPECT_EQ(config.SelfMoney(), 1000000);
}

// A level stored at the top of the int range stays there after an upgrade
// video, instead of wrapping to the bottom.
TEST_F(RouterTest, UpgradeRewardsAtTheTopLevelKeepTheLevelThere) {
  constexpr int kTop = game::ProgressStore::kMaxLevel;
  // Pairs a reward kind with its level accessors and its saved key. The setter and getter share
  // one name, and the type of each member pointer picks the right overload, which is why the same
  // name is given twice in the list below.
  struct Upgrade {
    int kind;
    void (game::GameConfigMgr::*set)(int);
    int (game::GameConfigMgr::*level)() const;
    const char* key;
  };
  game::GameConfigMgr& config = game::GameConfigMgr::getInstance();
  for (const Upgrade& upgrade : {Upgrade{1, &game::GameConfigMgr::SelfTiLiLevel, &game::GameConfigMgr::SelfTiLiLevel,
                                         "self_tililevel"},
                                 Upgrade{2, &game::GameConfigMgr::SelfPowerLevel,
                                         &game::GameConfigMgr::SelfPowerLevel, "self_powerlevel"}}) {
    (config.*upgrade.set)(kTop);
    Router().OnShowShiPin(game::VideoRequest{upgrade.kind});
    Router().OnRewarded("");
    EXPECT_EQ((config.*upgrade.level)(), kTop) << upgrade.key;
    // Checks the stored value as well as the one in memory, since a level that wrapped while being
    // saved would otherwise show up only after a restart.
    EXPECT_EQ(engine::Prefs::GetInt(upgrade.key), kTop) << upgrade.key;
  }
}

TEST_F(RouterTest, RewardWithNothingPendingGrantsNothingButIsLogged) {
  BusRecorder bus;
  WatchRewards(bus);
  // A well-formed advert text alone earns nothing: without a request beforehand the kind is 0, so
  // the report is logged and that is all.
  Router().OnRewarded("video#net1#42");
  EXPECT_TRUE(bus.seen.empty());
  EXPECT_TRUE(analytics->events.empty()) << "no finish event";
  EXPECT_TRUE(log.Contains("ZanfoAndroidSdkMgr.视频广告返回消息=video#net1#42,clickType=0"));
}

TEST_F(RouterTest, HostRewardedWithEmptyTextStillGrants) {
  BusRecorder bus;
  WatchRewards(bus);
  Router().OnShowShiPin(game::VideoRequest{3});
  // The text is used for the advert record, not for the grant. An empty one leaves the records
  // empty, yet the pending kind 3 still brings its broadcast.
  HostSays("Rewarded", "");
  EXPECT_TRUE(log.Contains("SetADBase adBaseStr is empty"));
  EXPECT_EQ(bus.seen, std::vector<std::string>{"fuhuo.guanggao.end.action"});
  EXPECT_TRUE(Bridge().adBaseDic().empty());
}

TEST_F(RouterTest, HostMessagesWaitForTheNextFrame) {
  BusRecorder bus;
  WatchRewards(bus);
  Router().OnShowShiPin(game::VideoRequest{4});
  // Post queues the message, so nothing may be seen until Frame() delivers it. The record's key
  // joins the first and third parts of the text: "video#net1#42" is stored under "video42".
  engine::HostMessages::Of(app).Post("SDKManager", "Rewarded", "video#net1#42");
  EXPECT_TRUE(bus.seen.empty());
  Frame();
  EXPECT_EQ(bus.seen, std::vector<std::string>{"game.over.double.money"});
  EXPECT_TRUE(log.Contains("Rewarded adID ==>:video#net1#42"));
  EXPECT_EQ(Bridge().adBaseDic().count("video42"), 1u);
}

TEST_F(RouterTest, AdClosedCancelsOnlyAPendingWeaken) {
  for (int kind = 0; kind <= 7; ++kind) {
    SCOPED_TRACE(kind);
    game::messenger::Messenger::ResetForTests();
    BusRecorder bus;
    WatchRewards(bus);
    // Sets the kind directly, without requesting a video, so the close is tested alone for every
    // kind from 0 to 7.
    Router().clickType(game::VideoRequest{kind});
    HostSays("AdClosed", "video#net1#42");
    EXPECT_TRUE(log.Contains("onAdClosed adID ==>:video#net1#42"));
    // Closing a weaken video has to answer with false, because its reward broadcast carries a
    // success flag. The other kinds send nothing on close and stay pending.
    if (kind == 7) {
      EXPECT_EQ(bus.seen, std::vector<std::string>{"show.mainui.weaken.return(false)"});
      EXPECT_EQ(static_cast<int>(Router().clickType()), 0);
    } else {
      EXPECT_TRUE(bus.seen.empty());
      EXPECT_EQ(static_cast<int>(Router().clickType()), kind);
    }
  }
}

TEST_F(RouterTest, FinishedWeakenIsNotCancelledByTheCloseThatFollows) {
  BusRecorder bus;
  WatchRewards(bus);
  Router().OnShowShiPin(game::VideoRequest{7});
  analytics->events.clear();
  // Both messages arrive in the same frame, in the order posted. The reward clears kind 7 first,
  // so the close finds 0 and adds no second broadcast with false.
  engine::HostMessages::Of(app).Post("SDKManager", "Rewarded", "video#net1#9");
  engine::HostMessages::Of(app).Post("SDKManager", "AdClosed", "video#net1#9");
  Frame();
  EXPECT_EQ(bus.seen, std::vector<std::string>{"show.mainui.weaken.return(true)"});
  EXPECT_EQ(analytics->events, std::vector<std::string>{"finish_reward_video_ad_attackdown"});
}

TEST_F(RouterTest, WeakenClosedEarlyReturnsFalseAndSendsNoFinish) {
  BusRecorder bus;
  WatchRewards(bus);
  Router().OnShowShiPin(game::VideoRequest{7});
  analytics->events.clear();
  // The reverse order: the close consumes the pending kind, so the reward after it can neither
  // broadcast true nor send a finish event.
  HostSays("AdClosed", "video#net1#9");
  HostSays("Rewarded", "video#net1#9");  // a late report finds nothing pending
  EXPECT_EQ(bus.seen, std::vector<std::string>{"show.mainui.weaken.return(false)"});
  EXPECT_TRUE(analytics->events.empty());
}

TEST_F(RouterTest, OtherHostMessagesAreOnlyRecordedAndLogged) {
  // Two parts separated by "#" are fewer than the three a record needs, so the click is logged but
  // the records stay empty.
  HostSays("AdClicked", "banner#net2");
  HostSays("GetTimeCallBack", "1700000000");
  HostSays("IconClickCallBack", "");
  HostSays("ShowExitOnExitCallBack", "");
  HostSays("ShowExitOnNoCallBack", "");
  EXPECT_TRUE(Bridge().adBaseDic().empty());
  for (const char* line : {"onAdClicked adID ==>:banner#net2", "SetADBase strLength.length < 3",
                           "GetTimeCallBack time ==>:1700000000", "IconClickCallBack", "ShowExitOnExitCallBack",
                           "ShowExitOnNoCallBack"}) {
    EXPECT_TRUE(log.Contains(line)) << line;
  }
  EXPECT_FALSE(log.Contains("has no receiver"));
}

// The number passed in, the host call it has to lead to, and the description that has to be
// logged.
struct InterstitialCase {
  int type;
  const char* call;
  const char* line;
};

TEST_F(RouterTest, InterstitialsByType) {
  const std::vector<InterstitialCase> cases = {
      {0, "ShowInterstitial:s(\"demoScene\")", "插页0 表示包括广告和运营"},
      {1, "ShowInterstitial:si(\"demoScene\", 1)", "插页1 表示只包括广告, 没有广告采用运营补填"},
      {2, "ShowInterstitial:si(\"demoScene\", 2)", "插页2 表示只出运营"},
      {5, "ShowInterstitial:si(\"demoScene\", 5)", "插页>2 暂无描述type=5"},
  };
  for (const InterstitialCase& c : cases) {
    SCOPED_TRACE(c.type);
    host->calls.clear();
    analytics->events.clear();
    // Puts a video kind in place first, so the 0 checked at the end shows that the interstitial
    // cleared it rather than that it was never set.
    Router().clickType(game::VideoRequest{3});
    Router().ShowInterstitial(static_cast<game::InterstitialKind>(c.type));  // 5: a kind only the host knows
    EXPECT_EQ(host->calls, (std::vector<std::string>{"HasInterstitial:s(\"demoScene\")", c.call}));
    EXPECT_EQ(analytics->events, (std::vector<std::string>{"click_all_ad", "adltv"}));
    EXPECT_TRUE(log.Contains(c.line));
    EXPECT_EQ(static_cast<int>(Router().clickType()), 0);
  }
}

TEST_F(RouterTest, NoInterstitialOpensTheNotice) {
  if (!HaveAssets()) FAIL() << "TAPBRAWL_ASSETS is not set";
  host->hasInterstitial = false;
  Router().ShowInterstitial(game::InterstitialKind::adOrPromotion);
  // The click is still counted, but adltv is missing because no advert was shown, and the host is
  // asked once without a show call after it.
  EXPECT_EQ(analytics->events, std::vector<std::string>{"click_all_ad"});
  EXPECT_EQ(host->calls, std::vector<std::string>{"HasInterstitial:s(\"demoScene\")"});
  EXPECT_TRUE(log.Contains("ZanfoAndroidSdkMgr.暂无插屏广告"));
  EXPECT_EQ(NoticesAsked(), 1);
}

TEST_F(RouterTest, PerLevelEventsOnlyForTheReportingSet) {
  // Samples on both sides of the gaps in the set. It is not simply every tenth level: 100 is
  // reported and 110 is not, while 150 and 200 are.
  const std::vector<std::pair<int, bool>> levels = {{1, true},   {30, true},  {31, false}, {35, false},
                                                    {40, true},  {100, true}, {110, false}, {150, true},
                                                    {200, true}, {0, false},  {250, false}};
  for (const auto& [level, reported] : levels) {
    SCOPED_TRACE(level);
    analytics->events.clear();
    Router().EnterGameLvUser(level);
    Router().PassGameLvUser(level);
    Router().GameFailUser(level);
    Router().GameFailCount(level);
    const std::string n = std::to_string(level);
    if (reported) {
      EXPECT_EQ(analytics->events, (std::vector<std::string>{"start_user_lv" + n, "pass_user_lv" + n,
                                                             "fail_user_lv" + n, "fail_times_lv" + n}));
      EXPECT_TRUE(log.Contains("ZanfoAndroidSdkMgr.GameFailCount.msg=fail_times_lv" + n));
    } else {
      EXPECT_TRUE(analytics->events.empty());
    }
  }
}

TEST_F(RouterTest, UpgradeVideoRequestsCarryTheCurrentLevelFromTwoToTwenty) {
  game::GameConfigMgr& config = game::GameConfigMgr::getInstance();
  // The values sit at both edges of the range, so a limit that is off by one shows up at 1, 2, 20
  // or 21.
  const std::vector<std::pair<int, bool>> levels = {{1, false}, {2, true}, {20, true}, {21, false}};
  for (const auto& [level, sent] : levels) {
    SCOPED_TRACE(level);
    config.GameLevel(level);
    for (int kind : {1, 2, 3}) {
      analytics->events.clear();
      // Without a video the request stops after its click events, which keeps the count small:
      // three for any of these kinds, plus one for an upgrade kind within the range. Level 2 with
      // kind 1 gives 4, level 21 with kind 1 gives 3.
      host->hasVideo = false;
      Router().OnShowShiPin(game::VideoRequest{kind});
      // Kind 3 is no upgrade, so it gets an empty name that matches no event, and the search has
      // to come back without a hit.
      const std::string expected = kind == 1   ? "click_gradeup_life_user_lv" + std::to_string(level)
                                   : kind == 2 ? "click_gradeup_attack_user_lv" + std::to_string(level)
                                               : "";
      const bool has = std::find(analytics->events.begin(), analytics->events.end(), expected) !=
                       analytics->events.end();
      EXPECT_EQ(has, sent && kind != 3) << "kind " << kind;
      EXPECT_EQ(analytics->events.size(), 3u + (sent && kind != 3 ? 1u : 0u)) << "kind " << kind;
    }
  }
  EXPECT_TRUE(log.Contains("ZanfoAndroidSdkMgr.OnGameLvUpgradeAttrLife.msg=click_gradeup_life_user_lv2"));
  EXPECT_TRUE(log.Contains("ZanfoAndroidSdkMgr.OnGameLvUpgradeAttrPower.msg=click_gradeup_attack_user_lv20"));
}

TEST_F(RouterTest, FightOutcomeEvents) {
  Router().OnGameOverUmengDadian(1);
  Router().OnGameOverUmengDadian(2);
  // Only 1 counts as a win; 2 and 0 both send the failure event.
  Router().OnGameOverUmengDadian(0);
  EXPECT_EQ(analytics->events,
            (std::vector<std::string>{"Ad_Inter_LvWin_Show", "Ad_Inter_LvFail_Show", "Ad_Inter_LvFail_Show"}));
  EXPECT_TRUE(log.Contains("ZanfoAndroidSdkMgr.OnGameOverUmengDadian,胜利=Ad_Inter_LvWin_Show"));
  EXPECT_TRUE(log.Contains("ZanfoAndroidSdkMgr.OnGameOverUmengDadian,失败，放弃复活=Ad_Inter_LvFail_Show"));
}

TEST_F(RouterTest, TutorialEventIds) {
  using Mgr = game::ZanfoAndroidSdkMgr;
  // Member pointers let steps without a parameter share one loop. Their ids fill gaps in the level
  // table below: 5 and 6 fall between the start and end of level 1, 8 comes after it, and 11
  // follows level 2.
  const std::vector<std::pair<void (Mgr::*)(), const char*>> steps = {
      {&Mgr::OnGameLvOnePressScreen, "Guide_5"}, {&Mgr::OnGameLvOneRed, "Guide_6"},
      {&Mgr::OnGameLvOneUpgradeAttr, "Guide_8"}, {&Mgr::BossGuide, "Guide_11"},
  };
  for (const auto& [step, id] : steps) {
    analytics->events.clear();
    (Router().*step)();
    EXPECT_EQ(analytics->events, std::vector<std::string>{id});
  }
  EXPECT_TRUE(log.Contains("ZanfoAndroidSdkMgr.BossGuide.Guide_11"));
  // The first ten levels: each start and end sends its id and logs its old name.
  struct Level {
    int level;
    const char* start;
    const char* end;
    const char* startLine;
    const char* endLine;
  };
  // From level 3 on, the ids follow a pattern, start = 2 * level + 6 and end one higher, so level
  // 10 gives 26 and 27. Levels 1 and 2 don't fit it because of the extra steps between them, so
  // the table spells out every row.
  const Level levels[] = {
      {1, "Guide_4", "Guide_7", "OnGameLvOneStart.Guide_4", "OnGameLvOneOver.Guide_7"},
      {2, "Guide_9", "Guide_10", "OnGameLvTwoStart.Guide_9", "OnGameLvTwoEnd.Guide_10"},
      {3, "Guide_12", "Guide_13", "OnGameLvThreeStart.Guide_12", "OnGameLvThreeEnd.Guide_13"},
      {4, "Guide_14", "Guide_15", "OnGameLvFourStart.Guide_14", "OnGameLvFourEnd.Guide_15"},
      {5, "Guide_16", "Guide_17", "OnGameLvFiveStart.Guide_16", "OnGameLvFiveEnd.Guide_17"},
      {6, "Guide_18", "Guide_19", "OnGameLvSixStart.Guide_18", "OnGameLvSixEnd.Guide_19"},
      {7, "Guide_20", "Guide_21", "OnGameLvSevenStart.Guide_20", "OnGameLvSevenEnd.Guide_21"},
      {8, "Guide_22", "Guide_23", "OnGameLvEightStart.Guide_22", "OnGameLvEightEnd.Guide_23"},
      {9, "Guide_24", "Guide_25", "OnGameLvNineStart.Guide_24", "OnGameLvNineEnd.Guide_25"},
      {10, "Guide_26", "Guide_27", "OnGameLvTenStart.Guide_26", "OnGameLvTenEnd.Guide_27"},
  };
  for (const Level& l : levels) {
    SCOPED_TRACE(l.level);
    analytics->events.clear();
    log.Clear();
    Router().OnLevelStart(l.level);
    Router().OnLevelEnd(l.level);
    EXPECT_EQ(analytics->events, (std::vector<std::string>{l.start, l.end}));
    EXPECT_TRUE(log.Contains(std::string("ZanfoAndroidSdkMgr.") + l.startLine));
    EXPECT_TRUE(log.Contains(std::string("ZanfoAndroidSdkMgr.") + l.endLine));
  }
  // Levels outside 1 to 10 have no tutorial id, and both calls have to stay silent for them.
  for (const int level : {0, 11, 20, -1}) {
    analytics->events.clear();
    Router().OnLevelStart(level);
    Router().OnLevelEnd(level);
    EXPECT_TRUE(analytics->events.empty()) << level;
  }

  analytics->events.clear();
  Router().GameLaunchSuccess();
  Router().OnLetMe();
  // The launch call sends two ids by itself, and OnLetMe adds the third.
  EXPECT_EQ(analytics->events, (std::vector<std::string>{"Guide_1", "Guide_2", "Guide_3"}));
  EXPECT_TRUE(log.Contains("ZanfoAndroidSdkMgr.GameLaunchSuccess.Guide_1,Guide_2"));
  EXPECT_TRUE(log.Contains("ZanfoAndroidSdkMgr.OnLetMe"));
}

TEST_F(RouterTest, DumpShowsPendingKindAndRecords) {
  Router().OnShowShiPin(game::VideoRequest{6});
  // Showing an advert stores a record but leaves the pending kind alone, so the dump holds both: 6
  // as pending, and "net1", the middle part of the text, as the name under "video42".
  HostSays("AdShow", "video#net1#42");
  const nlohmann::json dump = Router().DumpAds();
  EXPECT_EQ(dump["pending"], 6);
  EXPECT_EQ(dump["records"]["video42"]["name"], "net1");
}

}  // namespace
}  // namespace sdk_test
