/*
 * Drives the social SDK through its asynchronous calls and logs what comes back. Awake activates
 * an SDK that is already initialised, or else starts its initialisation, whose completion arrives
 * in InitCallback. The login, status and share requests each pass a lambda that holds the agent by
 * handle and forwards the result to the matching callback method. Sdk looks the service up afresh
 * for each operation, so a missing SDK costs a warning and the request is dropped.
 */
#include "game/sdk/FaceBookAgent.h"

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "game/sdk/DeploymentSettings.h"
#include "game/sdk/SocialService.h"

namespace game {

using engine::Log;

void FaceBookAgent::Awake() {
  SocialService* sdk = Sdk("Init");
  if (!sdk) return;
  // An agent created later in the run can find the SDK initialised already; it then activates the
  // app and does not register callbacks again.
  if (sdk->IsInitialized()) {
    sdk->ActivateApp();
    return;
  }
  // The SDK keeps its callbacks for the whole run: they hold this agent by
  // handle and fall silent once it is gone.
  engine::Ref<FaceBookAgent> self(this);
  sdk->Init(
      DeploymentSettings::Current().socialAppId,
      [self] {
        if (FaceBookAgent* agent = self.Get()) agent->InitCallback();
      },
      [self](bool isGameShown) {
        if (FaceBookAgent* agent = self.Get()) agent->OnHideUnity(isGameShown);
      });
  Log::Info("FB.Init() called with " + sdk->AppId());
}

// The completion carries no success flag, so the outcome is read from IsInitialized, on an SDK
// looked up again and not on the pointer Awake had.
void FaceBookAgent::InitCallback() {
  SocialService* sdk = Sdk("ActivateApp");
  if (sdk && sdk->IsInitialized()) {
    Log::Info("Initialized the Facebook SDK");
    sdk->ActivateApp();
  } else {
    Log::Info("Failed to Initialize the Facebook SDK");
  }
}

void FaceBookAgent::OnHideUnity(bool isGameShown) {
  // The time scale is global, so 0 halts scaled time for the whole game and not just for this
  // object.
  engine::Time::timeScale(isGameShown ? 1.0f : 0.0f);
  Log::Info(std::string("Is game shown: ") + (isGameShown ? "true" : "false"));
}

void FaceBookAgent::CallFBLogin() {
  SocialService* sdk = Sdk("LogInWithReadPermissions");
  if (!sdk) return;
  // The answer may come after this agent is destroyed; the handle then yields null and the result
  // is dropped, where a captured `this` would dangle.
  engine::Ref<FaceBookAgent> self(this);
  sdk->LogInWithReadPermissions({"public_profile", "email"}, [self](const SocialLoginResult& result) {
    if (FaceBookAgent* agent = self.Get()) agent->AuthCallback(result);
  });
}

void FaceBookAgent::AuthCallback(const SocialLoginResult& result) {
  if (!result.loggedIn) {
    Log::Info("User cancelled login");
    return;
  }
  Log::Info("UserId: " + result.userId);
  for (const std::string& permission : result.permissions) Log::Info("Permission: " + permission);
}

void FaceBookAgent::CallFBLogout() {
  if (SocialService* sdk = Sdk("LogOut")) sdk->LogOut();
  Log::Info("LogOut");
}

void FaceBookAgent::RetrieveLoginStatus() {
  SocialService* sdk = Sdk("RetrieveLoginStatus");
  if (!sdk) return;
  engine::Ref<FaceBookAgent> self(this);
  sdk->RetrieveLoginStatus([self](const SocialStatusResult& result) {
    if (FaceBookAgent* agent = self.Get()) agent->LoginStatusCallback(result);
  });
}

void FaceBookAgent::LoginStatusCallback(const SocialStatusResult& result) {
  // An error text takes precedence over the failed flag, so a result with both logs the text.
  if (!result.error.empty()) {
    Log::Info("Error: " + result.error);
  } else if (result.failed) {
    Log::Info("Failure: Access Token could not be retrieved");
  } else {
    Log::Info("Success: " + result.userId);
  }
}

void FaceBookAgent::ShareLink() {
  SocialService* sdk = Sdk("ShareLink");
  if (!sdk) return;
  engine::Ref<FaceBookAgent> self(this);
  sdk->ShareLink(DeploymentSettings::Current().shareLink, "", "", "", [self](const SocialShareResult& result) {
    if (FaceBookAgent* agent = self.Get()) agent->ShareCallback(result);
  });
}

// A share without a post id still counts as a success; when there is an id, the id itself becomes
// the log line.
void FaceBookAgent::ShareCallback(const SocialShareResult& result) {
  if (result.cancelled || !result.error.empty()) {
    Log::Info("ShareLink Error: " + result.error);
  } else if (result.postId.empty()) {
    Log::Info("ShareLink success!");
  } else {
    Log::Info(result.postId);
  }
}

void FaceBookAgent::LogAppEvent() {
  SocialService* sdk = Sdk("LogAppEvent");
  if (!sdk) return;
  // The optional second argument is left unset, so the event carries its name and the three string
  // parameters.
  sdk->LogAppEvent("fb_mobile_tutorial_completion", std::nullopt,
                   {{"fb_content_id", "tutorial_step_1"},
                    {"fb_description", "First step in the tutorial, clicking the first button!"},
                    {"fb_success", "1"}});
}

// The table is built on the first call and shared by all agents, which is why a reference to it
// can be returned.
const engine::ReceiverTable& FaceBookAgent::Receivers() const {
  // So a test page's buttons can reach the operations by name.
  static const engine::ReceiverTable table = {
      engine::On("CallFBLogin", &FaceBookAgent::CallFBLogin),
      engine::On("CallFBLogout", &FaceBookAgent::CallFBLogout),
      engine::On("RetrieveLoginStatus", &FaceBookAgent::RetrieveLoginStatus),
      engine::On("ShareLink", &FaceBookAgent::ShareLink),
      engine::On("LogAppEvent", &FaceBookAgent::LogAppEvent),
  };
  return table;
}

// `what` serves the warning text alone; callers must test the result before using it.
SocialService* FaceBookAgent::Sdk(const char* what) {
  SocialService* sdk = SocialService::Current();
  if (!sdk) Log::Warn(std::string("FaceBookAgent: no social SDK installed, ") + what + " not done");
  return sdk;
}

}  // namespace game
