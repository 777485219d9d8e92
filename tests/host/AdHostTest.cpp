#include <functional>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/HostMessages.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/GameConfigMgr.h"
#include "game/sdk/SDKAndroid.h"
#include "game/shell/EventType.h"
#include "host/AdOverlay.h"
#include "host/AnalyticsSdk.h"
#include "game/sdk/AnalyticsService.h"
#include "tests/host/HostTestSupport.h"

namespace host_test {
namespace {

using game::messenger::EventType;
using game::messenger::Messenger;

class AdHostTest : public StandInTest {};

TEST_F(AdHostTest, StartUpHandsTheHostItsLoggingSwitchAndToken) {
  Boot();
  EXPECT_TRUE(Host().hostLogging());
  EXPECT_EQ(Host().attributionToken(), "pq3wkd");
}

TEST_F(AdHostTest, BridgeLoggingOffInTheDeploymentSilencesTheHostToo) {
  const std::filesystem::path assets = data.Path() / "assets";
  std::filesystem::create_directories(assets / "config");
  // The stream is a temporary that closes at the end of the statement, so the settings are
  // complete on disk before Boot. The fixture's TearDown puts the previous resource root back.
  std::ofstream(assets / "config" / "deployment.json") << R"({"bridgeLogging": false})";
  engine::Resources::SetRoot(assets);
  Boot();
  // Lines from Boot are dropped, so the two tag checks below cover the advert run alone.
  log.Clear();
  Router().OnShowShiPin(game::VideoRequest{4});
  Host().Reward();
  Frame();
  EXPECT_FALSE(Host().hostLogging());
  EXPECT_FALSE(log.Contains("[AdHost]"));
  EXPECT_FALSE(log.Contains("[SDKManager]"));
}

// However a token reaches the host, a log line shows it only as redacted:
// the start-up hand-over (its token known from the settings), one handed
// straight to the bridge, and one called straight on the host, which the
// game's log has never been told of.
TEST_F(AdHostTest, TheAttributionTokenNeverReachesTheLog) {
  struct Route {
    const char* name;
    std::string token;
    std::function<void(const std::string&)> send;
  };
  const std::vector<Route> routes = {
      {"start-up", "pq3wkd", [](const std::string&) {}},
      {"the bridge", "ab34cd", [](const std::string& token) { game::SDKMnager::Android()->SetAdjustEventTokenID(token); }},
      {"the host", "qq11ww",
       [this](const std::string& token) {
         Host().Call(Host().Activity(), "SetAdjustEventTokenID", {engine::HostArg(token)});
       }},
  };
  Boot();
  Router().OnShowShiPin(game::VideoRequest{4});  // a whole advert run, with the host's and the bridge's lines
  Host().Reward();
  Frame();
  for (const Route& route : routes) {
    route.send(route.token);
    EXPECT_EQ(Host().attributionToken(), route.token) << route.name << ": the host still gets it";
    EXPECT_FALSE(log.Contains(route.token)) << route.name;
  }
  // One line comes from Boot and one each from the bridge and host routes: 1 + 1 + 1 = 3. The
  // empty start-up route adds none.
  EXPECT_EQ(log.Count("[AdHost] SetAdjustEventTokenID(\"[redacted]\")"), 3);
  EXPECT_FALSE(log.Contains("c41d7e02a9f3b6580d2e91ab")) << "nor the analytics key";
}

// A deployment without an analytics key runs with analytics off: nothing is
// started or written, and one warning says so, however many events follow.
TEST_F(AdHostTest, WithoutAnAnalyticsKeyAnalyticsIsOffWithOneWarning) {
  const std::filesystem::path assets = data.Path() / "assets";
  std::filesystem::create_directories(assets / "config");
  std::ofstream(assets / "config" / "deployment.json") << R"({"attributionToken": "pq3wkd"})";
  engine::Resources::SetRoot(assets);
  Boot();
  // Three adverts are watched to the end, so a warning raised per event or per advert would push
  // the count below past 1.
  for (int kind = 1; kind <= 3; ++kind) {
    Router().OnShowShiPin(game::VideoRequest{kind});
    Host().Reward();
    Frame();
  }
  // The current service is held by its general type. The cast gives null if another implementation
  // is installed, and the assertion then stops the test before the pointer is used.
  auto* analytics = dynamic_cast<host::AnalyticsSdk*>(game::AnalyticsService::Current());
  ASSERT_NE(analytics, nullptr);
  EXPECT_FALSE(analytics->started());
  EXPECT_FALSE(std::filesystem::exists(data.Path() / "analytics.jsonl"));
  int warnings = 0;
  for (const auto& line : log.Lines()) {
    // Leaving out the first letter matches the word with either a capital or a small a. The
    // condition is true or false, so each line adds 1 or 0.
    warnings += line.level == engine::Log::Level::Warn && line.text.find("nalytics") != std::string::npos;
  }
  EXPECT_EQ(warnings, 1);
  EXPECT_TRUE(log.Contains("no \"analyticsKey\": analytics is off"));
}

TEST_F(AdHostTest, AvailabilityFollowsThePolicyAndTheScriptSwitch) {
  Boot(/*adsAvailable=*/false);
  game::SDKMnager& bridge = *game::SDKMnager::Instance();
  EXPECT_FALSE(bridge.HasVideo("demoScene"));
  EXPECT_FALSE(bridge.HasInterstitial("demoScene"));
  // No frame or new Boot follows the switch: the bridge has to ask the host afresh on each query,
  // as a remembered answer would still be false.
  Host().SetAdsAvailable(true);
  EXPECT_TRUE(bridge.HasVideo("demoScene"));
  EXPECT_TRUE(bridge.HasInterstitial("demoScene"));
  EXPECT_EQ(game::SDKMnager::Android()->HasVideoOrTask("demoScene"), 1);
}

TEST_F(AdHostTest, WatchedVideoSendsShowRewardedClosedThroughTheQueue) {
  Boot();
  Router().OnShowShiPin(game::VideoRequest{4});
  EXPECT_TRUE(Host().Showing());
  EXPECT_EQ(Host().ShowingKind(), "video");
  Host().Reward();
  EXPECT_FALSE(Host().Showing());
  // The click type holds the requested kind, 4, until the reward and close messages are delivered.
  // Reward has only queued them, so the value drops to 0 after Frame and not before.
  EXPECT_EQ(static_cast<int>(Router().clickType()), 4) << "nothing reaches the game before the frame";
  EXPECT_EQ(engine::HostMessages::Of(app).Pending(), 3u);
  Frame();
  EXPECT_EQ(Arrived(), (std::vector<std::string>{"AdShow adID", "Rewarded adID", "onAdClosed adID"}));
  EXPECT_EQ(static_cast<int>(Router().clickType()), 0);
  EXPECT_EQ(game::SDKMnager::Instance()->adBaseDic().count("video1"), 1u);
}

TEST_F(AdHostTest, ClosedVideoAndInterstitialsSendNoReward) {
  Boot();
  Router().OnShowShiPin(game::VideoRequest{7});
  // Closing early leaves out the Rewarded message, so two messages arrive where a watched video
  // gives three.
  Host().Close();
  Frame();
  EXPECT_EQ(Arrived(), (std::vector<std::string>{"AdShow adID", "onAdClosed adID"}));
  EXPECT_EQ(static_cast<int>(Router().clickType()), 0) << "the closed weaken video was cancelled";

  // Arrived reads the whole captured log, so without this the video's two messages would be
  // counted with the interstitial's.
  log.Clear();
  Router().ShowInterstitial(game::InterstitialKind::adOrPromotion);
  EXPECT_EQ(Host().ShowingKind(), "interstitial");
  Host().Reward();  // watched to the end: an interstitial still pays nothing
  Frame();
  EXPECT_EQ(Arrived(), (std::vector<std::string>{"AdShow adID", "onAdClosed adID"}));
}

TEST_F(AdHostTest, OneAdvertAtATime) {
  Boot();
  ASSERT_TRUE(Router().OnShowShiPin(game::VideoRequest{4}));
  EXPECT_FALSE(game::SDKMnager::Instance()->HasVideo("demoScene")) << "nothing else to offer while one plays";
  EXPECT_TRUE(log.Contains("HasVideo(\"demoScene\") -> false (the video on screen must end first)"));
  game::SDKMnager::Instance()->ShowVideoAD("demoScene");
  EXPECT_TRUE(log.Contains("already on screen"));
  // The host can offer a video again as soon as the first one ends, even though its three messages
  // still wait for a frame.
  Host().Reward();
  EXPECT_TRUE(game::SDKMnager::Instance()->HasVideo("demoScene"));
  // With nothing on screen, Reward and Close each log one line and queue nothing. The log is
  // cleared to count just those two; the queue isn't, so it still holds the first video's 3
  // messages.
  log.Clear();
  Host().Reward();
  Host().Close();
  EXPECT_EQ(log.Count("no advert on screen"), 2);
  EXPECT_EQ(engine::HostMessages::Of(app).Pending(), 3u) << "only the first video's messages";
}

TEST_F(AdHostTest, ArgumentListsAreCheckedAndUnknownMethodsRefused) {
  Boot();
  host::AdHost& adHost = Host();
  const engine::HostBridge::Handle activity = adHost.Activity();
  log.Clear();
  // In the expected lines s stands for a string, i for an int and f for a float, so a lone 1.5f is
  // reported as (f). A refused call must also leave no advert or banner behind, which the last two
  // checks cover.
  adHost.Call(activity, "ShowVideoAD", {});
  adHost.Call(activity, "ShowBanner", {1.5f});
  EXPECT_FALSE(adHost.CallBool(activity, "HasVideo", {1}));
  // The argument list is right here, but ShowVideoAD returns nothing, so asking it for a bool is
  // refused with its own message and gives false.
  EXPECT_FALSE(adHost.CallBool(activity, "ShowVideoAD", {std::string("demoScene")}));
  adHost.Call(activity, "NoSuchMethod", {});
  EXPECT_TRUE(log.Contains("ShowVideoAD takes (s), not ()"));
  EXPECT_TRUE(log.Contains("ShowBanner takes () or (i) or (if), not (f)"));
  EXPECT_TRUE(log.Contains("HasVideo takes (s), not (i)"));
  EXPECT_TRUE(log.Contains("ShowVideoAD does not answer"));
  EXPECT_TRUE(log.Contains("no host method NoSuchMethod"));
  EXPECT_FALSE(adHost.Showing());
  EXPECT_FALSE(adHost.bannerShown());
}

TEST_F(AdHostTest, EveryBridgeOperationIsAcceptedByTheHost) {
  Boot();
  game::SDKAndroid& android = *game::SDKMnager::Android();
  log.Clear();
  android.SetAge(9);
  android.SetZoneId("z");
  android.SetPushEnable(true);
  android.SetFacebookTestId("t");
  android.SetAdmobMaxRating("G");
  android.SetDelayLoadVideoTime(2);
  android.SetNoActivity(false);
  android.ResetAD();
  android.SetVersionCheckEnable(true);
  android.GetCheckCtrl();
  android.GetCheckCtrl("k");
  android.SetHomeShowInterstitial(true);
  android.HasNative("p");
  android.ShowNative(1, 2, 3, 4, "p");
  android.HideNative();
  android.HasBanner("p");
  // The three overloads match the three argument lists the host names for ShowBanner: (), (i) and
  // (if).
  android.ShowBanner();
  android.ShowBanner(1);
  android.ShowBanner(1, 2.0f);
  android.HideBanner();
  android.HasIcon();
  android.ShowIcon(1, 2, 3, 4);
  android.HideIcon();
  android.HasOffer();
  android.HasOffer(1);
  android.ShowOffer();
  android.ShowOffer(1);
  android.HasMore();
  android.ShowMore();
  android.ShowPush();
  android.IsChildFacebook(false);
  android.HideInterstitial();
  // The colon matters: the host's ordinary call lines are tagged [AdHost] and don't contain this
  // text, so only its complaints are counted.
  EXPECT_EQ(log.Count("AdHost:"), 0) << "no warning for any operation of the bridge";
}

TEST_F(AdHostTest, HostAnswersComeBackAsMessages) {
  Boot();
  game::SDKAndroid& android = *game::SDKMnager::Android();
  android.GetTime();
  android.ShowExit();
  android.IconClick();
  // The three answers travel through the message queue, so their log lines are looked for after a
  // frame has delivered them.
  Frame();
  EXPECT_TRUE(log.Contains("GetTimeCallBack time ==>:"));
  EXPECT_TRUE(log.Contains("[SDKManager] ShowExitOnNoCallBack"));
  EXPECT_TRUE(log.Contains("[SDKManager] IconClickCallBack"));
}

// ---- Through the whole advert layer, as a script drives it ----

TEST_F(AdHostTest, RequestedVideoAnsweredWithRewardLeavesItsEventsInOrder) {
  Boot();
  int doubled = 0;
  Messenger::AddListener(EventType::GAME_OVER_DOUBLE_MONEY,
                         game::messenger::Callback<>::Bind(this, 1, [&doubled] { ++doubled; }));
  ASSERT_TRUE(Router().OnShowShiPin(game::VideoRequest{4}));
  Seconds(1.0f);
  EXPECT_TRUE(Host().Showing()) << "headless, the video waits for the script";
  Host().Reward();
  Frame();
  EXPECT_EQ(doubled, 1);
  EXPECT_EQ(AnalyticsIds(),
            (std::vector<std::string>{"click_all_ad", "click_reward_video_ad", "click_reward_video_ad_coin", "adltv",
                                      "show_reward_video_ad", "show_reward_video_ad_coin",
                                      "finish_reward_video_ad_coin"}));
}

TEST_F(AdHostTest, WithAdsNeverTheNoticeShowsForTwoSeconds) {
  // The notice panel is loaded from the build's assets, so a run without them fails here instead
  // of reporting a missing notice later.
  if (!HaveAssets()) FAIL() << "TAPBRAWL_ASSETS is not set";
  Boot(/*adsAvailable=*/false);
  EXPECT_FALSE(Router().OnShowShiPin(game::VideoRequest{6}));
  EXPECT_FALSE(Host().Showing());
  Frame();
  EXPECT_EQ(Notices(), 1);
  // At 60 frames a second this is 114 frames, which with the one above makes about 1.92 seconds.
  // The 12 frames of the next step bring it to about 2.12, past the two-second limit.
  Seconds(1.9f);
  EXPECT_EQ(Notices(), 1);
  Seconds(0.2f);
  EXPECT_EQ(Notices(), 0);
  // Nothing was shown, so the list stops at the click events, with no show or finish entry.
  EXPECT_EQ(AnalyticsIds(),
            (std::vector<std::string>{"click_all_ad", "click_reward_video_ad", "click_reward_video_ad_randombox"}));
}

// ---- The windowed overlay ----

engine::GameObject* Overlay(engine::Application& app) {
  return app.Scenes().PersistentScene().Find("AdHostOverlay");
}

TEST_F(AdHostTest, WindowedVideoPlaysFiveSecondsThenPays) {
  Boot(true, /*headless=*/false);
  Router().OnShowShiPin(game::VideoRequest{3});
  Frame();
  ASSERT_NE(Overlay(app), nullptr);
  // Together with the frame above this is 295 frames, about 4.92 seconds, just short of the
  // payout. The 0.2 seconds below cross the five-second mark, and the extra Frame delivers
  // messages queued as the overlay ended.
  Seconds(4.9f);
  EXPECT_TRUE(Host().Showing());
  EXPECT_FALSE(log.Contains("Rewarded adID"));
  Seconds(0.2f);
  Frame();
  EXPECT_FALSE(Host().Showing());
  EXPECT_EQ(Overlay(app), nullptr);
  EXPECT_EQ(Arrived(), (std::vector<std::string>{"AdShow adID", "Rewarded adID", "onAdClosed adID"}));
}

TEST_F(AdHostTest, WindowedCountdownRunsOnRealTimeAndTheCloseControlEndsItEarly) {
  Boot(true, /*headless=*/false);
  Router().OnShowShiPin(game::VideoRequest{7});
  engine::Time::timeScale(0.0f);  // a paused game does not stop the advert
  Seconds(2.0f);
  ASSERT_NE(Overlay(app), nullptr);
  // Five seconds less the 120 frames just run leaves 3. The tolerance of 0.05 allows for three
  // frames either way.
  EXPECT_NEAR(Overlay(app)->GetComponent<host::AdOverlay>()->remaining(), 3.0f, 0.05f);
  engine::Transform* close = Overlay(app)->transform().Find("close");
  ASSERT_NE(close, nullptr);
  close->gameObject().GetComponent<engine::Button>()->Click();
  Frame();
  // The time scale is set through a static call, so it's put back to normal before the test ends.
  engine::Time::timeScale(1.0f);
  EXPECT_EQ(Overlay(app), nullptr);
  EXPECT_EQ(Arrived(), (std::vector<std::string>{"AdShow adID", "onAdClosed adID"}));
  EXPECT_EQ(static_cast<int>(Router().clickType()), 0);
}

struct OverlayTitleCase {
  bool video;
  game::LanguageType language;
  std::string title;
};

TEST_F(AdHostTest, WindowedOverlaySpeaksTheGamesLanguage) {
  const std::vector<OverlayTitleCase> cases = {{true, game::LanguageType::ch, "视频广告"},
                                               {true, game::LanguageType::en, "VIDEO ADVERT"},
                                               {false, game::LanguageType::ch, "插屏广告"},
                                               {false, game::LanguageType::en, "INTERSTITIAL"}};
  for (const OverlayTitleCase& c : cases) {
    SCOPED_TRACE(c.title);
    game::GameConfigMgr::getInstance().CurrLanguageType(c.language);
    // The overlay is opened directly, without Boot or a host, and after the language is set. Its
    // five seconds can't run out, as each case runs a single frame.
    engine::Ref<engine::GameObject> overlay = host::AdOverlay::Open(c.video, 5.0f);
    ASSERT_TRUE(overlay);
    engine::Transform* title = overlay->transform().Find("title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->gameObject().GetComponent<engine::Text>()->text(), c.title);
    engine::Destroy(*overlay);
    Frame();
  }
  game::GameConfigMgr::getInstance().CurrLanguageType(game::LanguageType::ch);
}

}  // namespace
}  // namespace host_test
