#pragma once

#include <optional>
#include <string>

#include "game/sdk/SocialService.h"

namespace host {

// Stand-in for the social SDK. Every request is logged and answered at
// once with the outcome a setting chooses: all succeed, all fail, or the
// player cancels every dialog. Logging in and sharing open the SDK's own
// screen: the game is reported hidden before the answer and shown again.
class SocialSdk final : public game::SocialService {
 public:
  enum class Outcome { Succeed, Fail, Cancel };

  explicit SocialSdk(Outcome outcome = Outcome::Succeed) : outcome_(outcome) {}

  // "succeed", "fail" or "cancel"; nothing for another word.
  static std::optional<Outcome> ParseOutcome(const std::string& word);
  void SetOutcome(Outcome outcome) { outcome_ = outcome; }

  bool IsInitialized() const override { return initialized_; }
  void Init(const std::string& appId, InitCallback onInit, VisibilityCallback onVisibility) override;
  std::string AppId() const override { return appId_; }
  void ActivateApp() override;
  void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                std::function<void(const game::SocialLoginResult&)> callback) override;
  void LogOut() override;
  void RetrieveLoginStatus(std::function<void(const game::SocialStatusResult&)> callback) override;
  void ShareLink(const std::string& link, const std::string& title, const std::string& description,
                 const std::string& photoUrl, std::function<void(const game::SocialShareResult&)> callback) override;
  void LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                   const std::map<std::string, std::string>& parameters) override;

  // The SDK's own screen opens (the game is hidden) and closes again.
  void HideGame();
  void ShowGame();

  bool loggedIn() const { return loggedIn_; }
  int activations() const { return activations_; }

 private:
  static constexpr const char* kUserId = "10000000001";

  Outcome outcome_;
  bool initialized_ = false;
  bool loggedIn_ = false;
  int activations_ = 0;
  int nextPostId_ = 1;
  std::string appId_;
  VisibilityCallback onVisibility_;
};

}  // namespace host
