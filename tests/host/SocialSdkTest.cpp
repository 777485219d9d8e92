#include "host/SocialSdk.h"

#include "engine/core/Time.h"
#include "game/sdk/FaceBookAgent.h"
#include "game/sdk/SocialService.h"
#include "tests/host/HostTestSupport.h"

namespace host_test {
namespace {

using Outcome = host::SocialSdk::Outcome;

// The social agent on the real stand-in; the agent's log lines tell what
// the SDK answered.
class SocialSdkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.Scenes().CreateScene("t");
    // Deployment settings are global, so this resets whatever another test put there; the link
    // test sets its own afterwards.
    game::DeploymentSettings::Use({});
  }
  // The service outlives a single test, so it is emptied here, while the fixture's log and
  // application still exist.
  void TearDown() override { game::SocialService::Install(nullptr); }

  host::SocialSdk& Install(Outcome outcome) {
    auto sdk = std::make_unique<host::SocialSdk>(outcome);
    // The reference is taken before the pointer is moved away. The service owns the object from
    // then on, so a later Install may leave this reference dangling.
    host::SocialSdk& installed = *sdk;
    game::SocialService::Install(std::move(sdk));
    return installed;
  }
  // Every call makes another object in the scene that SetUp created, so a test keeps the returned
  // reference instead of calling again.
  game::FaceBookAgent& Agent() { return engine::GameObject::Create("sdk").AddComponent<game::FaceBookAgent>(); }

  engine::Log::Capture log;
  engine::Application app;
};

TEST_F(SocialSdkTest, HidingAndShowingTheGameDrivesTheTimeScale) {
  host::SocialSdk& sdk = Install(Outcome::Succeed);
  Agent();
  sdk.HideGame();
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  sdk.ShowGame();
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(SocialSdkTest, LoginScreenPausesTheGameUntilItCloses) {
  Install(Outcome::Succeed);
  game::FaceBookAgent& agent = Agent();
  // Drops what creating the agent logged, so the list below holds just the hide and show caused by
  // the login.
  log.Clear();
  agent.CallFBLogin();
  std::vector<std::string> shown;
  for (const auto& line : log.Lines()) {
    // With a start position of 0, rfind matches only at the beginning of the line, which makes
    // this a prefix test.
    if (line.text.rfind("Is game shown: ", 0) == 0) shown.push_back(line.text);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"Is game shown: false", "Is game shown: true"}));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

struct OutcomeCase {
  Outcome outcome;
  std::vector<std::string> lines;   // the agent logs each of these
  std::vector<std::string> absent;  // and none of these
};

TEST_F(SocialSdkTest, OutcomeSettingDecidesEveryAnswer) {
  const std::vector<OutcomeCase> cases = {
      {Outcome::Succeed,
       {"Initialized the Facebook SDK", "UserId: ", "Permission: public_profile", "Permission: email", "Success: ",
        "post_1"},
       {"ShareLink Error", "User cancelled login"}},
      {Outcome::Fail,
       {"Failed to Initialize the Facebook SDK", "User cancelled login", "Error: login status unavailable",
        "ShareLink Error: share failed"},
       {"Success: "}},
      {Outcome::Cancel,
       {"Initialized the Facebook SDK", "User cancelled login", "Failure: Access Token could not be retrieved",
        "ShareLink Error: "},
       {"Success: "}},
  };
  for (const OutcomeCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.outcome));
    // Cleared before the agent is created, because the initialization message is among the
    // expected lines. Without it, "Success: " from the first case would also break the absence
    // checks of the next two.
    log.Clear();
    Install(c.outcome);
    game::FaceBookAgent& agent = Agent();
    agent.CallFBLogin();
    agent.RetrieveLoginStatus();
    agent.ShareLink();
    for (const std::string& line : c.lines) EXPECT_TRUE(log.Contains(line)) << line;
    for (const std::string& line : c.absent) EXPECT_FALSE(log.Contains(line)) << line;
  }
}

TEST_F(SocialSdkTest, LogOutEndsTheSessionAndTheStatusSaysSo) {
  host::SocialSdk& sdk = Install(Outcome::Succeed);
  game::FaceBookAgent& agent = Agent();
  agent.CallFBLogin();
  EXPECT_TRUE(sdk.loggedIn());
  agent.CallFBLogout();
  EXPECT_FALSE(sdk.loggedIn());
  // Removes the lines of the earlier login and logout, so the failure below can come only from the
  // status request.
  log.Clear();
  agent.RetrieveLoginStatus();
  EXPECT_TRUE(log.Contains("Failure: Access Token could not be retrieved"));
}

TEST_F(SocialSdkTest, AppEventAndTheLinkAreLogged) {
  game::DeploymentSettings settings;
  settings.shareLink = "https://example.test/share";
  game::DeploymentSettings::Use(settings);
  Install(Outcome::Succeed);
  game::FaceBookAgent& agent = Agent();
  agent.LogAppEvent();
  agent.ShareLink();
  EXPECT_TRUE(log.Contains("app event fb_mobile_tutorial_completion fb_content_id=\"tutorial_step_1\""));
  EXPECT_TRUE(log.Contains("share https://example.test/share title \"\" description \"\" photo \"\""));
}

TEST_F(SocialSdkTest, OutcomeWords) {
  EXPECT_EQ(host::SocialSdk::ParseOutcome("succeed"), Outcome::Succeed);
  EXPECT_EQ(host::SocialSdk::ParseOutcome("fail"), Outcome::Fail);
  EXPECT_EQ(host::SocialSdk::ParseOutcome("cancel"), Outcome::Cancel);
  // An unknown word gives no value instead of falling back to one of the outcomes, so the caller
  // can tell a typing mistake from a choice.
  EXPECT_EQ(host::SocialSdk::ParseOutcome("maybe"), std::nullopt);
}

}  // namespace
}  // namespace host_test
