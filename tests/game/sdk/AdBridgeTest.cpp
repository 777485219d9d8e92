/*
 * Checks the bridge between the game and its Android host in both directions. Calls on the facade
 * or on SDKAndroid must reach the host as an exact method name and argument list, which the fake
 * host records in calls. Messages from the host arrive through HostSays and become advert records
 * in adBaseDic. SDKMnager::Init makes the bridge object, but the start-up calls go out only with
 * the first frame, so a test needs Init and Frame, or StartBridge, before it uses the bridge.
 */
#include <functional>

#include "engine/core/Scene.h"
#include "game/sdk/SDKAndroid.h"
#include "game/shell/EventType.h"
#include "tests/game/sdk/SdkTestSupport.h"

namespace sdk_test {
namespace {

using game::SDKAndroid;
using game::SDKMnager;
using game::messenger::EventType;

class AdBridgeTest : public SdkTest {};

TEST_F(AdBridgeTest, FirstFrameHandsLoggingSwitchThenTokenToHost) {
  SDKMnager::Init();
  EXPECT_TRUE(host->calls.empty()) << "nothing is sent before the first frame";
  Frame();
  // A recorded call is the method name, one letter per argument type (b bool, i int, s string, f
  // float) and the values in brackets. The order counts: the logging switch goes first, then the
  // token.
  EXPECT_EQ(host->calls, (std::vector<std::string>{"SetLogOut:b(true)", "SetAdjustEventTokenID:s(\"pq3wkd\")"}));
}

TEST_F(AdBridgeTest, DeploymentSettingsDriveStartUpAndSilenceBothSides) {
  game::DeploymentSettings settings;
  settings.bridgeLogging = false;
  settings.attributionToken = "";
  // The settings must be in place before Init and the first frame, since the start-up calls take
  // their values from them.
  game::DeploymentSettings::Use(settings);
  SDKMnager::Init();
  Frame();
  EXPECT_EQ(host->calls, (std::vector<std::string>{"SetLogOut:b(false)"})) << "an empty token is not sent";

  // Start-up lines are dropped, so the check below covers only the three host messages.
  log.Clear();
  HostSays("AdShow", "video#net1#42");
  HostSays("AdClicked", "x#y");
  HostSays("Rewarded", "");
  EXPECT_FALSE(log.Contains("[SDKManager]")) << "no bridge line with logging off";
  // Only the AdShow text leaves a record; the other two messages add none.
  EXPECT_EQ(Bridge().adBaseDic().size(), 1u) << "records are still kept";
}

TEST_F(AdBridgeTest, BridgeObjectIsMadeOnceAndSurvivesSceneLoads) {
  // The loader accepts any scene name without building anything, so "next" can be loaded without
  // content.
  app.Scenes().SetLoader([](engine::Scene&, const std::string&) { return true; });
  SDKMnager::Init();
  SDKMnager::Init();
  app.Scenes().LoadScene("next", engine::LoadSceneMode::Single);
  Frame();
  ASSERT_TRUE(SDKMnager::Instance());
  EXPECT_EQ(Bridge().gameObject().name(), "SDKManager");
  EXPECT_EQ(Bridge().gameObject().GetComponents<SDKMnager>().size(), 1u);
  // A Single load replaces the current scene, so the bridge lasts because it belongs to the
  // persistent one.
  EXPECT_EQ(Bridge().gameObject().scene(), &app.Scenes().PersistentScene());
  EXPECT_TRUE(SDKMnager::Android());
}

TEST_F(AdBridgeTest, HostActivityIsLookedUpOnceAndKept) {
  StartBridge();
  Bridge().HasVideo("demoScene");
  Bridge().ShowVideoAD("demoScene");
  Bridge().ShowBanner();
  // Three calls share one lookup, so the activity is cached after it is first needed.
  EXPECT_EQ(host->activityLookups, 1);
}

// Every host method name and argument list is part of the contract with the
// host, whether or not the game calls it.
TEST_F(AdBridgeTest, EveryOperationCallsItsHostMethodWithItsArguments) {
  StartBridge();
  SDKAndroid& android = *SDKMnager::Android();
  SDKMnager& facade = Bridge();
  // Overloads share a host name and differ only in signature: ShowBanner goes out as (), i or if
  // depending on its arguments. IsChildFacebook is sent with a small first letter, and a host
  // method must be matched by that exact spelling.
  const std::vector<std::pair<std::function<void()>, std::string>> cases = {
      {[&] { android.SetAge(12); }, "SetAge:i(12)"},
      {[&] { android.SetZoneId("z1"); }, "SetZoneId:s(\"z1\")"},
      {[&] { android.SetPushEnable(true); }, "SetPushEnable:b(true)"},
      {[&] { android.SetFacebookTestId("fb"); }, "SetFacebookTestId:s(\"fb\")"},
      {[&] { android.SetAdmobMaxRating("T"); }, "SetAdmobMaxRating:s(\"T\")"},
      {[&] { android.SetAdjustEventTokenID("abc123"); }, "SetAdjustEventTokenID:s(\"abc123\")"},
      {[&] { facade.SetDelayLoadVideoTime(3); }, "SetDelayLoadVideoTime:i(3)"},
      {[&] { android.GetTime(); }, "GetTime:()"},
      {[&] { android.SetNoActivity(false); }, "SetNoActivity:b(false)"},
      {[&] { facade.ResetAD(); }, "ResetAD:()"},
      {[&] { android.SetVersionCheckEnable(true); }, "SetVersionCheckEnable:b(true)"},
      {[&] { EXPECT_EQ(android.HasVideoOrTask("p"), 7); }, "HasVideoOrTask:s(\"p\")"},
      {[&] { android.GetCheckCtrl(); }, "GetCheckCtrl:()"},
      {[&] { facade.GetCheckCtrl("k"); }, "GetCheckCtrl:s(\"k\")"},
      {[&] { facade.SetHomeShowInterstitial(true); }, "SetHomeShowInterstitial:b(true)"},
      {[&] { facade.HasInterstitial("p"); }, "HasInterstitial:s(\"p\")"},
      {[&] { facade.ShowInterstitial("p"); }, "ShowInterstitial:s(\"p\")"},
      {[&] { facade.ShowInterstitial("p", 2); }, "ShowInterstitial:si(\"p\", 2)"},
      {[&] { android.HideInterstitial(); }, "HideInterstitial:()"},
      {[&] { facade.HasVideo("p"); }, "HasVideo:s(\"p\")"},
      {[&] { facade.ShowVideoAD("p"); }, "ShowVideoAD:s(\"p\")"},
      {[&] { android.HasNative("p"); }, "HasNative:s(\"p\")"},
      {[&] { android.ShowNative(1, 2, 3, 4, "p"); }, "ShowNative:iiiis(1, 2, 3, 4, \"p\")"},
      {[&] { android.HideNative(); }, "HideNative:()"},
      {[&] { facade.HasBanner("p"); }, "HasBanner:s(\"p\")"},
      {[&] { facade.ShowBanner(); }, "ShowBanner:()"},
      {[&] { facade.ShowBanner(80); }, "ShowBanner:i(80)"},
      {[&] { facade.ShowBanner(80, 2.5f); }, "ShowBanner:if(80, 2.5)"},
      {[&] { facade.HideBanner(); }, "HideBanner:()"},
      {[&] { android.ShowExit(); }, "ShowExit:()"},
      {[&] { android.HasIcon(); }, "HasIcon:()"},
      {[&] { android.ShowIcon(1, 2, 3, 4); }, "ShowIcon:iiii(1, 2, 3, 4)"},
      {[&] { android.HideIcon(); }, "HideIcon:()"},
      {[&] { android.IconClick(); }, "IconClick:()"},
      {[&] { android.HasOffer(); }, "HasOffer:()"},
      {[&] { android.HasOffer(2); }, "HasOffer:i(2)"},
      {[&] { android.ShowOffer(); }, "ShowOffer:()"},
      {[&] { android.ShowOffer(2); }, "ShowOffer:i(2)"},
      {[&] { android.HasMore(); }, "HasMore:()"},
      {[&] { android.ShowMore(); }, "ShowMore:()"},
      {[&] { android.ShowPush(); }, "ShowPush:()"},
      {[&] { facade.IsChildFacebook(true); }, "isChildFacebook:b(true)"},
      {[&] { facade.SetLogOut(false); }, "SetLogOut:b(false)"},
  };
  for (const auto& [call, expected] : cases) {
    // Emptied before each row, so the comparison also catches an extra call, not just a missing
    // one.
    host->calls.clear();
    call();
    EXPECT_EQ(host->calls, std::vector<std::string>{expected});
  }
  host->calls.clear();
  android.InitSDK();
  EXPECT_TRUE(host->calls.empty()) << "InitSDK calls nothing";
}

TEST_F(AdBridgeTest, QueriesAnswerWhatTheHostAnswers) {
  StartBridge();
  // The two answers are opposite, so a query wired to the wrong host method would fail.
  host->hasVideo = false;
  host->hasInterstitial = true;
  EXPECT_FALSE(Bridge().HasVideo("demoScene"));
  EXPECT_TRUE(Bridge().HasInterstitial("demoScene"));
}

TEST_F(AdBridgeTest, WithoutHostBridgeCallsAreLoggedAndQueriesSayNo) {
  StartBridge();
  // The host is taken away after start-up, so the query meets a bridge that worked before and must
  // still answer false instead of failing.
  engine::HostBridge::Install(nullptr);
  EXPECT_FALSE(Bridge().HasVideo("demoScene"));
  EXPECT_TRUE(log.Contains("no host bridge installed, HasVideo not sent"));
}

// The last two fields are what must be true after all texts of a row have been delivered to one
// bridge.
struct RecordCase {
  std::vector<std::string> texts;  // delivered as "AdShow" in order
  std::map<std::string, std::vector<std::string>> records;  // key → type, name, id
  std::vector<std::string> lines;                            // bridge lines, in order
};

TEST_F(AdBridgeTest, AdvertRecordsAreParsedKeyedAndLogged) {
  // The text splits at # into type, name and id, and the key is type followed by id, so
  // "video#net1#42" is kept under "video42". Empty parts count, so "a##b" has three; parts after
  // the third are dropped, and fewer than three store nothing. Different adverts can share a key:
  // "x" + "1" and "x1" + "" both give "x1", and the later one replaces the earlier.
  const std::vector<RecordCase> cases = {
      {{"video#net1#42"},
       {{"video42", {"video", "net1", "42"}}},
       {"strLength[0]===>:video || strLength[1]===>:net1 || strLength[2]===>:42"}},
      {{"video#net1#42", "video#net2#42"},
       {{"video42", {"video", "net2", "42"}}},
       {"strLength[0]===>:video", "video42   is exist"}},
      {{"a##b"}, {{"ab", {"a", "", "b"}}}, {"strLength[1]===>: ||"}},
      {{"a#b#c#d#e"}, {{"ac", {"a", "b", "c"}}}, {}},
      {{"x#n#1", "x1#m#"}, {{"x1", {"x1", "m", ""}}}, {"x1   is exist"}},
      {{"only#two"}, {}, {"SetADBase strLength.length < 3"}},
      {{""}, {}, {"SetADBase adBaseStr is empty"}},
      {{"###"}, {{"", {"", "", ""}}}, {}},
  };
  for (const RecordCase& c : cases) {
    // The first text names the row in a failure message, so texts must not be empty as a list.
    SCOPED_TRACE(c.texts.front());
    // A bridge of its own: the dictionary only grows.
    if (SDKMnager* previous = SDKMnager::Instance().Get()) previous->gameObject().DestroyNow();
    StartBridge();
    // Clears the lines logged while starting, so only lines caused by the texts are searched.
    log.Clear();
    for (const std::string& text : c.texts) HostSays("AdShow", text);
    // Copied into plain vectors so the whole dictionary can be compared at once, including keys
    // that should not be there.
    std::map<std::string, std::vector<std::string>> stored;
    for (const auto& [key, ad] : Bridge().adBaseDic()) stored[key] = {ad.type, ad.name, ad.id};
    EXPECT_EQ(stored, c.records);
    // The search resumes after the last match, so the expected lines must appear in order, though
    // others may stand between them.
    std::size_t from = 0;
    for (const std::string& line : c.lines) {
      bool found = false;
      for (std::size_t i = from; i < log.Lines().size() && !found; ++i) {
        // A substring match is enough, which lets rows quote only the part of a line that matters.
        if (log.Lines()[i].text.find(line) != std::string::npos) {
          found = true;
          from = i + 1;
        }
      }
      EXPECT_TRUE(found) << "missing, or out of order: " << line;
    }
  }
}

}  // namespace
}  // namespace sdk_test
