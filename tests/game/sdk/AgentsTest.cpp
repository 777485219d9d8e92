#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/io/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/sdk/AndroidSdkObj.h"
#include "game/sdk/FaceBookAgent.h"
#include "game/sdk/SceneButtonClick.h"
#include "game/sdk/UmengAgent.h"
#include "tests/game/sdk/SdkTestSupport.h"

namespace sdk_test {
namespace {

using game::FaceBookAgent;
using game::SceneButtonClick;

// A social SDK whose answers the test sets, and which remembers its calls.
class FakeSocial final : public game::SocialService {
 public:
  // Held through a shared_ptr by both the fixture and the fake, so a test can still change answers
  // and read records after the fake has been handed over to SocialService, or removed from it.
  struct State {
    bool initialized = false;
    // Init copies this into initialized, so false plays an SDK that calls back without having
    // become ready.
    bool initWorks = true;
    int activations = 0;
    std::vector<std::string> calls;
    // Empty until Init has run; a test calls it to play the SDK covering or uncovering the game.
    VisibilityCallback visibility;
    game::SocialLoginResult login;
    game::SocialStatusResult status;
    game::SocialShareResult share;
  };
  explicit FakeSocial(std::shared_ptr<State> state) : state_(std::move(state)) {}

  bool IsInitialized() const override { return state_->initialized; }
  // onInit carries no result, so initialized has to be settled before it runs: a callback that
  // asks IsInitialized then gets the answer chosen by initWorks.
  void Init(const std::string& appId, InitCallback onInit, VisibilityCallback onVisibility) override {
    state_->calls.push_back("Init " + appId);
    appId_ = appId;
    state_->initialized = state_->initWorks;
    state_->visibility = std::move(onVisibility);
    onInit();
  }
  std::string AppId() const override { return appId_; }
  void ActivateApp() override { ++state_->activations; }
  // Each permission is added with a space before it, so {"public_profile", "email"} is recorded as
  // "LogIn public_profile email". The callback runs before this returns, with whatever State holds
  // at that moment.
  void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                std::function<void(const game::SocialLoginResult&)> callback) override {
    std::string asked;
    for (const std::string& p : permissions) asked += " " + p;
    state_->calls.push_back("LogIn" + asked);
    callback(state_->login);
  }
  void LogOut() override { state_->calls.push_back("LogOut"); }
  void RetrieveLoginStatus(std::function<void(const game::SocialStatusResult&)> callback) override {
    callback(state_->status);
  }
  // The bars keep empty fields visible: a link with nothing else is recorded with three bars
  // behind it.
  void ShareLink(const std::string& link, const std::string& title, const std::string& description,
                 const std::string& photo, std::function<void(const game::SocialShareResult&)> callback) override {
    state_->calls.push_back("Share " + link + "|" + title + "|" + description + "|" + photo);
    callback(state_->share);
  }
  // Records whether a sum was given, not its value. The parameters come out of a std::map, so they
  // appear in key order whatever order the caller added them in, and tests can compare the whole
  // string.
  void LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                   const std::map<std::string, std::string>& parameters) override {
    std::string call = "AppEvent " + name + (valueToSum ? " sum" : "");
    for (const auto& [key, value] : parameters) call += " " + key + "=" + value;
    state_->calls.push_back(call);
  }

 private:
  std::shared_ptr<State> state_;
  std::string appId_;
};

// Installs the fake but creates no agent, which leaves each test free to adjust State and the
// settings first.
class AgentsTest : public SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    game::SocialService::Install(std::make_unique<FakeSocial>(social));
  }
  void TearDown() override {
    // The service is installed through a static call and would outlive the test, so the fake is
    // taken out before the base fixture is torn down.
    game::SocialService::Install(nullptr);
    SdkTest::TearDown();
  }
  // Adding the component is enough to run the agent's start-up against the installed service. Each
  // call makes a new object, so a second call plays a second agent meeting the same SDK state.
  FaceBookAgent& Agent() {
    engine::GameObject& go = engine::GameObject::Create("sdk");
    return go.AddComponent<FaceBookAgent>();
  }
  std::shared_ptr<FakeSocial::State> social = std::make_shared<FakeSocial::State>();
};

TEST_F(AgentsTest, AndroidSdkObjAddsTheSocialAgentThenTheAnalyticsAgent) {
  engine::GameObject& go = engine::GameObject::Create("sdk");
  go.AddComponent<game::AndroidSdkObj>();
  const auto& components = go.Components();
  // An assertion rather than an expectation, because the next lines index entries 2 and 3 and
  // would read past the end of a shorter list.
  ASSERT_EQ(components.size(), 4u);  // Transform, AndroidSdkObj, FaceBookAgent, UmengAgent
  EXPECT_NE(dynamic_cast<FaceBookAgent*>(components[2].get()), nullptr);
  EXPECT_NE(dynamic_cast<game::UmengAgent*>(components[3].get()), nullptr);
  EXPECT_EQ(analytics->starts, std::vector<std::string>{"c41d7e02a9f3b6580d2e91ab|umeng"});
}

TEST_F(AgentsTest, BridgeStartUpStartsAnalyticsBeforeAnyEvent) {
  game::CreateSdkManager();
  ASSERT_EQ(analytics->starts.size(), 1u);
  EXPECT_TRUE(analytics->events.empty());
  // Compared with the build's own flag, so the test holds in development and release builds alike.
  EXPECT_EQ(analytics->logSwitches, std::vector<bool>{game::UmengAgent::IsDevelopmentBuild()});
  EXPECT_NE(game::SDKMnager::Instance()->gameObject().GetComponent<game::UmengAgent>(), nullptr);
  game::CreateSdkManager();
  EXPECT_EQ(analytics->starts.size(), 1u) << "the start-up hook runs once";
  EXPECT_FALSE(log.Contains("c41d7e02a9f3b6580d2e91ab")) << "the analytics key is never logged";
}

TEST_F(AgentsTest, SocialAgentInitialisesOrActivates) {
  // The id has to be in the settings before Agent(), since start-up is when it is passed to Init.
  game::DeploymentSettings settings;
  settings.socialAppId = "app-77";
  game::DeploymentSettings::Use(settings);
  Agent();
  EXPECT_EQ(social->calls, std::vector<std::string>{"Init app-77"});
  EXPECT_EQ(social->activations, 1) << "activated once initialised";
  EXPECT_TRUE(log.Contains("FB.Init() called with app-77"));

  // The first agent left State.initialized true, so the call list stays at one Init while
  // activations goes from 1 to 2.
  Agent();  // already initialised: only activates
  EXPECT_EQ(social->calls.size(), 1u);
  EXPECT_EQ(social->activations, 2);
}

TEST_F(AgentsTest, FailedInitialisationIsLoggedAndNotActivated) {
  // The init callback still runs here; what changes is that IsInitialized answers false inside it,
  // and the agent has to notice that.
  social->initWorks = false;
  Agent();
  EXPECT_EQ(social->activations, 0);
  EXPECT_TRUE(log.Contains("Failed to Initialize the Facebook SDK"));
}

TEST_F(AgentsTest, HidingTheGameStopsTimeAndShowingResumesIt) {
  Agent();
  // Stops the test if Init stored no callback, because calling an empty std::function throws.
  ASSERT_TRUE(social->visibility);
  social->visibility(false);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  // Exact comparison of floats is meant: with a time scale of 0 nothing may be added, not even a
  // rounding error.
  const float before = engine::Time::time();
  Seconds(1.0f);
  EXPECT_EQ(engine::Time::time(), before) << "game time stands still under the SDK's screen";
  social->visibility(true);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(log.Contains("Is game shown: false"));
  EXPECT_TRUE(log.Contains("Is game shown: true"));
}

TEST_F(AgentsTest, LoginAsksForProfileAndEmailAndLogsTheResult) {
  FaceBookAgent& agent = Agent();
  social->login = {true, false, "", "u-1", {"public_profile", "email"}};
  agent.CallFBLogin();
  EXPECT_EQ(social->calls.back(), "LogIn public_profile email");
  EXPECT_TRUE(log.Contains("u-1"));
  EXPECT_EQ(log.Count("public_profile"), 1) << "each granted permission on a line of its own";
  EXPECT_TRUE(log.Contains("email"));

  // The same agent sees the new answer because the fake reads State at each call rather than when
  // it is built.
  social->login = {false, true, "", "", {}};
  agent.CallFBLogin();
  EXPECT_TRUE(log.Contains("User cancelled login"));
  agent.CallFBLogout();
  EXPECT_EQ(social->calls.back(), "LogOut");
  EXPECT_TRUE(log.Contains("LogOut"));
}

TEST_F(AgentsTest, LoginStatusOutcomes) {
  FaceBookAgent& agent = Agent();
  // The log is not cleared between cases, so each expected line has to differ from the others;
  // otherwise an earlier case could satisfy a later check.
  const std::vector<std::pair<game::SocialStatusResult, std::string>> cases = {
      {{"no network", false, ""}, "Error: no network"},
      {{"", true, ""}, "Failure: Access Token could not be retrieved"},
      {{"", false, "u-9"}, "Success: u-9"},
  };
  for (const auto& [result, line] : cases) {
    social->status = result;
    agent.RetrieveLoginStatus();
    EXPECT_TRUE(log.Contains(line)) << line;
  }
}

TEST_F(AgentsTest, ShareOutcomes) {
  game::DeploymentSettings settings;
  settings.shareLink = "https://example.test/x";
  game::DeploymentSettings::Use(settings);
  FaceBookAgent& agent = Agent();
  // The order matters. "ShareLink Error: " is the beginning of the "denied" line, so the case with
  // the flag set and no error text has to be checked before that line is logged.
  const std::vector<std::pair<game::SocialShareResult, std::string>> cases = {
      {{true, "", ""}, "ShareLink Error: "},
      {{false, "denied", ""}, "ShareLink Error: denied"},
      {{false, "", ""}, "ShareLink success!"},
      {{false, "", "post-5"}, "post-5"},
  };
  for (const auto& [result, line] : cases) {
    social->share = result;
    agent.ShareLink();
    EXPECT_TRUE(log.Contains(line)) << line;
  }
  // Only the link was set, so title, description and photo arrive empty.
  EXPECT_EQ(social->calls.back(), "Share https://example.test/x|||");
  EXPECT_EQ(log.Count("ShareLink success!"), 1) << "a post id is logged instead";
}

TEST_F(AgentsTest, AppEventCarriesItsThreeParametersAndNoSum) {
  Agent().LogAppEvent();
  EXPECT_EQ(social->calls.back(),
            "AppEvent fb_mobile_tutorial_completion fb_content_id=tutorial_step_1 "
            "fb_description=First step in the tutorial, clicking the first button! fb_success=1");
}

TEST_F(AgentsTest, AgentWithoutSocialSdkOnlyLogs) {
  // Removed before the agent exists, so start-up, login and share all have to cope with having no
  // service.
  game::SocialService::Install(nullptr);
  FaceBookAgent& agent = Agent();
  agent.CallFBLogin();
  agent.ShareLink();
  EXPECT_TRUE(log.Contains("no social SDK installed"));
}

// ---- The advert test page ----

class TestPageTest : public SdkTest {
 protected:
  // Builds the smallest page the handlers need: the bridge first, since button presses go through
  // to the host, then a page object with a child text. The child's name matters, because the
  // interstitial test looks it up as "msg".
  void SetUp() override {
    SdkTest::SetUp();
    StartBridge();
    engine::GameObject& go = engine::GameObject::Create("page");
    engine::GameObject& text = engine::GameObject::Create("msg", &go.transform());
    page = engine::RefTo(&go.AddComponent<SceneButtonClick>());
    page->msg(engine::RefTo(&text.AddComponent<engine::Text>()));
  }
  engine::Ref<SceneButtonClick> page;
};

// One press of the interstitial button: the type passed in, whether the host has an advert, the
// host calls expected in order, and the text expected afterwards.
struct ChaYeCase {
  int type;
  bool available;
  std::vector<std::string> calls;
  std::string msg;
};

TEST_F(TestPageTest, InterstitialButtonByType) {
  // Type 0 uses the host call without a number, while 1, 2 and 3 pass theirs on. Type 3 is shown
  // but has no description, so the text stays as it was, just as it does when no advert is
  // available.
  const std::vector<ChaYeCase> cases = {
      {0, true, {"HasInterstitial:s(\"demoScene\")", "ShowInterstitial:s(\"demoScene\")"}, "插页0 表示包括广告和运营"},
      {1, true, {"HasInterstitial:s(\"demoScene\")", "ShowInterstitial:si(\"demoScene\", 1)"},
       "插页1 表示只包括广告, 没有广告采用运营补填"},
      {2, true, {"HasInterstitial:s(\"demoScene\")", "ShowInterstitial:si(\"demoScene\", 2)"}, "插页2 表示只出运营"},
      {3, true, {"HasInterstitial:s(\"demoScene\")", "ShowInterstitial:si(\"demoScene\", 3)"}, "before"},
      {0, false, {"HasInterstitial:s(\"demoScene\")"}, "before"},
  };
  for (const ChaYeCase& c : cases) {
    SCOPED_TRACE(c.type);
    host->calls.clear();
    host->hasInterstitial = c.available;
    // A known text is written before each press, so "before" afterwards proves that the handler
    // left it alone rather than that an earlier case set it.
    page->transform().Find("msg")->gameObject().GetComponent<engine::Text>()->text("before");
    page->OnChaYeBtnClick(c.type);
    EXPECT_EQ(host->calls, c.calls);
    EXPECT_EQ(page->msgText(), c.msg);
  }
  EXPECT_EQ(static_cast<int>(game::ZanfoAndroidSdkMgr::getInstance().clickType()), 0) << "the page sets no request kind";
  EXPECT_EQ(NoticesAsked(), 0) << "the page shows no notice";
}

TEST_F(TestPageTest, VideoAndBannerButtons) {
  // The case without a video comes first, while the page text is still empty, so "" shows that a
  // refused press writes nothing.
  host->hasVideo = false;
  page->OnShiPinBtnClick();
  EXPECT_EQ(host->calls, std::vector<std::string>{"HasVideo:s(\"demoScene\")"});
  EXPECT_EQ(page->msgText(), "");
  host->hasVideo = true;
  page->OnShiPinBtnClick();
  EXPECT_EQ(host->calls.back(), "ShowVideoAD:s(\"demoScene\")");
  EXPECT_EQ(page->msgText(), "视频广告");

  // The banner type makes no difference to the result: 0 and 5 give the same host call and the
  // same text.
  for (int type : {0, 5}) {
    host->calls.clear();
    page->OnBannerClick(type);
    EXPECT_EQ(host->calls, std::vector<std::string>{"ShowBanner:()"}) << type;
    EXPECT_EQ(page->msgText(), "Banner广告");
  }
  page->OnHideBannerBtnClick();
  EXPECT_EQ(host->calls.back(), "HideBanner:()");
  EXPECT_EQ(page->msgText(), "隐藏Banner广告");
}

TEST_F(TestPageTest, TheShippedSceneHasAWorkingButtonPerHandler) {
  // Missing assets fail the test instead of skipping it, and FAIL also returns before the scene is
  // loaded.
  if (!HaveAssets()) FAIL() << "TAPBRAWL_ASSETS is not set";
  app.Scenes().SetLoader(&engine::Prefab::LoadScene);
  engine::Scene* scene = app.Scenes().LoadScene("AdTestScene", engine::LoadSceneMode::Additive);
  ASSERT_NE(scene, nullptr);
  engine::GameObject* pageNode = scene->Find("Canvas/panelRoot/adTestPage");
  ASSERT_NE(pageNode, nullptr);
  // Returns just the calls made by this one press, because the list is cleared first. The lambda
  // returns a value, so it can't use ASSERT, which needs a void function; a missing button is
  // reported and gives an empty list.
  const auto click = [&](const char* button) {
    host->calls.clear();
    engine::Transform* node = pageNode->transform().Find(button);
    EXPECT_NE(node, nullptr) << button;
    if (node) node->gameObject().GetComponent<engine::Button>()->Click();
    return host->calls;
  };
  auto* shipped = pageNode->GetComponent<SceneButtonClick>();
  EXPECT_EQ(click("chaYe3").back(), "ShowInterstitial:si(\"demoScene\", 3)");
  EXPECT_EQ(click("chaYe0").back(), "ShowInterstitial:s(\"demoScene\")");
  EXPECT_EQ(shipped->msgText(), "插页0 表示包括广告和运营");
  EXPECT_EQ(click("shiPin").back(), "ShowVideoAD:s(\"demoScene\")");
  EXPECT_EQ(click("banner"), std::vector<std::string>{"ShowBanner:()"});
  EXPECT_EQ(click("hideBanner"), std::vector<std::string>{"HideBanner:()"});
  // These buttons have to exist and be clickable, yet make no host call. The log check below also
  // covers them, so their clicks need a receiver too.
  for (const char* placeholder :
       {"yuanSheng", "hideYuanSheng", "tuiChu", "icon", "hideIcon", "jiFenQiang", "more", "push"}) {
    EXPECT_TRUE(click(placeholder).empty()) << placeholder;
  }
  EXPECT_FALSE(log.Contains("has no receiver"));
}

}  // namespace
}  // namespace sdk_test
