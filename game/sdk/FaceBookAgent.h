#pragma once

#include "engine/core/Component.h"
#include "game/sdk/SocialLoginResult.h"
#include "game/sdk/SocialShareResult.h"
#include "game/sdk/SocialStatusResult.h"

namespace game {

class SocialService;

// Starts the social SDK when created and offers its login, logout,
// login-status, link sharing and one app event. Results are only logged;
// none changes the game. While the SDK shows its own screens the game's
// time stands still.
class FaceBookAgent : public engine::Component {
 public:
  // Completion of the SDK's initialisation: activates the app when it worked.
  void InitCallback();
  // The SDK hides (false) or shows (true) the game: time scale 0 or 1.
  void OnHideUnity(bool isGameShown);

  // Log in asking for "public_profile" and "email".
  void CallFBLogin();
  void AuthCallback(const SocialLoginResult& result);
  void CallFBLogout();
  void RetrieveLoginStatus();
  void LoginStatusCallback(const SocialStatusResult& result);
  // Shares the deployment's link with no title, description or picture.
  void ShareLink();
  void ShareCallback(const SocialShareResult& result);
  // The tutorial-completion app event with its three parameters.
  void LogAppEvent();

  const engine::ReceiverTable& Receivers() const override;

 protected:
  // Activates an initialised SDK, or initialises it.
  void Awake() override;

 private:
  // The installed SDK, or nullptr after logging that `what` went nowhere.
  static SocialService* Sdk(const char* what);
};

}  // namespace game
