/*
 * Answers social requests before each call returns, using the outcome held in outcome_ at that
 * moment. Login and sharing take the same path: log the request, hide the game, fill a result,
 * show the game, then run the callback, so the callback finds the game visible again. A login
 * leaves its state in loggedIn_, which a later status request reads. Hiding and showing reach the
 * game only through the callback that Init stores, so before Init they do nothing.
 */
#include "host/SocialSdk.h"

#include "engine/core/Log.h"

namespace host {
namespace {

void Note(const std::string& line) { engine::Log::Info("[Social] " + line); }

}  // namespace

std::optional<SocialSdk::Outcome> SocialSdk::ParseOutcome(const std::string& word) {
  if (word == "succeed") return Outcome::Succeed;
  if (word == "fail") return Outcome::Fail;
  if (word == "cancel") return Outcome::Cancel;
  return std::nullopt;
}

void SocialSdk::Init(const std::string& appId, InitCallback onInit, VisibilityCallback onVisibility) {
  appId_ = appId;
  onVisibility_ = std::move(onVisibility);
  // Initialising has no dialog to cancel: only a failure stops it.
  initialized_ = outcome_ != Outcome::Fail;
  Note("init app " + appId + (initialized_ ? ": done" : ": failed"));
  // Runs after a failed start too and carries no result, so the caller has to ask IsInitialized().
  if (onInit) onInit();
}

void SocialSdk::ActivateApp() {
  ++activations_;
  Note("app activated");
}

void SocialSdk::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                         std::function<void(const game::SocialLoginResult&)> callback) {
  std::string asked;
  // The comma goes in only once something has been added: "a" and "b" give "a,b".
  for (const std::string& p : permissions) asked += (asked.empty() ? "" : ",") + p;
  Note("login asking for " + asked);
  HideGame();
  game::SocialLoginResult result;
  switch (outcome_) {
    case Outcome::Succeed:
      result.loggedIn = true;
      result.userId = kUserId;
      result.permissions = permissions;
      break;
    case Outcome::Fail: result.error = "login failed"; break;
    case Outcome::Cancel: result.cancelled = true; break;
  }
  // Set on every outcome, so each attempt replaces the state an earlier login left.
  loggedIn_ = result.loggedIn;
  ShowGame();
  if (callback) callback(result);
}

void SocialSdk::LogOut() {
  loggedIn_ = false;
  Note("logged out");
}

void SocialSdk::RetrieveLoginStatus(std::function<void(const game::SocialStatusResult&)> callback) {
  Note("login status asked");
  game::SocialStatusResult result;
  if (outcome_ == Outcome::Fail) {
    result.error = "login status unavailable";
  } else if (outcome_ == Outcome::Cancel || !loggedIn_) {
    // Not being logged in sets only the failed flag, while an unavailable status carries an error
    // text. The cancel outcome lands here even after a successful login.
    result.failed = true;
  } else {
    result.userId = kUserId;
  }
  if (callback) callback(result);
}

void SocialSdk::ShareLink(const std::string& link, const std::string& title, const std::string& description,
                          const std::string& photoUrl, std::function<void(const game::SocialShareResult&)> callback) {
  Note("share " + link + " title \"" + title + "\" description \"" + description + "\" photo \"" + photoUrl + "\"");
  HideGame();
  game::SocialShareResult result;
  switch (outcome_) {
    // Only a successful share uses up a number: post_1, then post_2, however many failed in
    // between.
    case Outcome::Succeed: result.postId = "post_" + std::to_string(nextPostId_++); break;
    case Outcome::Fail: result.error = "share failed"; break;
    case Outcome::Cancel: result.cancelled = true; break;
  }
  ShowGame();
  if (callback) callback(result);
}

void SocialSdk::LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                            const std::map<std::string, std::string>& parameters) {
  std::string line = "app event " + name;
  if (valueToSum) line += " value " + std::to_string(*valueToSum);
  // The map is walked in key order, so the same parameters give the same log line.
  for (const auto& [key, value] : parameters) line += " " + key + "=\"" + value + "\"";
  Note(line);
}

void SocialSdk::HideGame() {
  if (onVisibility_) onVisibility_(false);
}

void SocialSdk::ShowGame() {
  if (onVisibility_) onVisibility_(true);
}

}  // namespace host
