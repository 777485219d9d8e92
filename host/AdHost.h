#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/platform/HostBridge.h"

namespace host {

// Stand-in for the phone's advert host. It answers the game's calls by
// method name, checks each argument list against the host's, and reports
// back only through messages queued for the object "SDKManager", as the
// real host does. Availability follows a policy (`--ads always|never`, the
// script's `ads on|off`); one advert is on screen at a time, and while it
// is, the host has no other to offer.
//
// A shown advert posts "AdShow" at once. In a window it plays an overlay
// with a 5-second countdown and a close control; headless it waits for the
// script. Finished, a video posts "Rewarded" then "AdClosed"; closed early,
// only "AdClosed". Interstitials show and close the same way and never
// post "Rewarded". The host's log lines show every call with its arguments,
// except the attribution token, which they show as "[redacted]".
class AdHost final : public engine::HostBridge {
 public:
  // How long the windowed overlay plays before the advert counts as watched.
  static constexpr float kVideoSeconds = 5.0f;

  AdHost(bool adsAvailable, bool headless);
  ~AdHost() override;

  // The installed host bridge when it is an AdHost, else nullptr.
  static AdHost* Current();

  Handle Activity() override;
  void Call(Handle target, const std::string& method, const engine::HostArgs& args) override;
  bool CallBool(Handle target, const std::string& method, const engine::HostArgs& args) override;
  int CallInt(Handle target, const std::string& method, const engine::HostArgs& args) override;

  // Whether the host has adverts to offer (when none is on screen).
  void SetAdsAvailable(bool available);
  bool AdsAvailable() const { return adsAvailable_; }

  // The advert on screen was watched to the end ("host reward").
  void Reward();
  // The advert on screen was closed before the end ("host close").
  void Close();
  // Whether an advert is on screen, and which: "video", "interstitial", "".
  bool Showing() const { return showing_ != Kind::None; }
  std::string ShowingKind() const;

  // What the game handed over: the host's logging switch and attribution token.
  bool hostLogging() const { return logging_; }
  const std::string& attributionToken() const { return attributionToken_; }
  bool bannerShown() const { return bannerShown_; }

 private:
  enum class Kind { None, Video, Interstitial };
  enum class Result { None, Bool, Int };

  // False (after a warning) when `method` is unknown or `args` is not one
  // of its argument lists; a query called as a plain call is fine.
  bool Accepts(const std::string& method, const engine::HostArgs& args, Result asked) const;
  void Perform(const std::string& method, const engine::HostArgs& args);
  bool AnswerBool(const std::string& method) const;
  void Show(Kind kind);
  // Takes the advert off screen after its closing messages.
  void End();
  void Post(const std::string& method, const std::string& arg) const;
  void Note(const std::string& line) const;
  bool CanOffer() const { return adsAvailable_ && showing_ == Kind::None; }

  bool adsAvailable_;
  bool headless_;
  bool logging_ = true;
  bool bannerShown_ = false;
  std::string attributionToken_;
  Kind showing_ = Kind::None;
  std::string record_;  // "type#name#id" of the advert on screen
  int nextAdId_ = 1;
  engine::Ref<engine::GameObject> overlay_;  // windowed runs only
};

}  // namespace host
