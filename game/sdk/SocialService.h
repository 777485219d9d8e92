#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/sdk/SocialLoginResult.h"
#include "game/sdk/SocialShareResult.h"
#include "game/sdk/SocialStatusResult.h"

namespace game {

// The social SDK as the game uses it. Results arrive through the callbacks
// given with each request. While the SDK shows a screen of its own it
// reports that the game is hidden, and shown again afterwards. The platform
// start-up installs one; without it the agent only logs.
class SocialService {
 public:
  using InitCallback = std::function<void()>;
  using VisibilityCallback = std::function<void(bool isGameShown)>;

  virtual ~SocialService() = default;

  // Makes `service` the one the game talks to (nullptr removes it).
  static void Install(std::unique_ptr<SocialService> service);
  // The installed service, or nullptr.
  static SocialService* Current();

  virtual bool IsInitialized() const = 0;
  // Initialises the SDK for `appId`; `onInit` runs when it is done (check
  // IsInitialized), `onVisibility` whenever the SDK hides or shows the game.
  virtual void Init(const std::string& appId, InitCallback onInit, VisibilityCallback onVisibility) = 0;
  // The app id the SDK was initialised with (empty before).
  virtual std::string AppId() const = 0;
  // Tells the SDK the app came to the foreground.
  virtual void ActivateApp() = 0;

  virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                        std::function<void(const SocialLoginResult&)> callback) = 0;
  virtual void LogOut() = 0;
  virtual void RetrieveLoginStatus(std::function<void(const SocialStatusResult&)> callback) = 0;
  virtual void ShareLink(const std::string& link, const std::string& title, const std::string& description,
                         const std::string& photoUrl, std::function<void(const SocialShareResult&)> callback) = 0;
  // An app event with an optional value to sum and its parameters.
  virtual void LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                           const std::map<std::string, std::string>& parameters) = 0;
};

}  // namespace game
