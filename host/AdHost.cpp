/*
 * Answers the game's advert calls from a table of known methods and plays out an advert's life as
 * queued messages. A call must name the one activity and pass Accepts before it is answered or
 * performed. Perform turns calls into state changes: Show puts an advert up, and Reward or Close
 * reports its end and leaves the clean-up to End. showing_ and record_ describe the advert on
 * screen; CanOffer reads showing_, so no second video or interstitial is on offer until End has
 * run.
 */
#include "host/AdHost.h"

#include <chrono>
#include <map>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/HostMessages.h"
#include "host/AdOverlay.h"

namespace host {
namespace {

constexpr const char* kGameObject = "SDKManager";  // where the host's messages go
constexpr const char* kNetwork = "standin";        // the "name" piece of every record
constexpr std::uint64_t kActivityId = 1;

struct Method {
  std::vector<std::string> signatures;  // argument lists, one letter per argument
  bool answersBool = false;
  bool answersInt = false;
  bool secretArguments = false;  // never shown in the host's log lines
};

// Every method of the advert host with the argument lists it takes.
const std::map<std::string, Method>& Methods() {
  // The values fill Method in field order: argument lists, bool answer, int answer, secret
  // arguments. An empty list string means no arguments, so HasOffer takes none or one "i".
  static const std::map<std::string, Method> table = {
      {"SetAge", {{"i"}}},
      {"SetZoneId", {{"s"}}},
      {"SetPushEnable", {{"b"}}},
      {"SetFacebookTestId", {{"s"}}},
      {"SetAdmobMaxRating", {{"s"}}},
      {"SetAdjustEventTokenID", {{"s"}, false, false, true}},
      {"SetDelayLoadVideoTime", {{"i"}}},
      {"GetTime", {{""}}},
      {"SetNoActivity", {{"b"}}},
      {"ResetAD", {{""}}},
      {"SetVersionCheckEnable", {{"b"}}},
      {"HasVideoOrTask", {{"s"}, false, true}},
      {"GetCheckCtrl", {{"", "s"}}},
      {"SetHomeShowInterstitial", {{"b"}}},
      {"HasInterstitial", {{"s"}, true}},
      {"ShowInterstitial", {{"s", "si"}}},
      {"HideInterstitial", {{""}}},
      {"HasVideo", {{"s"}, true}},
      {"ShowVideoAD", {{"s"}}},
      {"HasNative", {{"s"}, true}},
      {"ShowNative", {{"iiiis"}}},
      {"HideNative", {{""}}},
      {"HasBanner", {{"s"}, true}},
      {"ShowBanner", {{"", "i", "if"}}},
      {"HideBanner", {{""}}},
      {"ShowExit", {{""}}},
      {"HasIcon", {{""}, true}},
      {"ShowIcon", {{"iiii"}}},
      {"HideIcon", {{""}}},
      {"IconClick", {{""}}},
      {"HasOffer", {{"", "i"}, true}},
      {"ShowOffer", {{"", "i"}}},
      {"HasMore", {{""}, true}},
      {"ShowMore", {{""}}},
      {"ShowPush", {{""}}},
      {"isChildFacebook", {{"", "b"}}},
      {"SetLogOut", {{"b"}}},
  };
  return table;
}

// The arguments of a call as the host's log shows them: a secret one (the
// attribution token) only as the redaction mark.
std::string Shown(const std::string& method, const engine::HostArgs& args) {
  const auto it = Methods().find(method);
  if (it == Methods().end() || !it->second.secretArguments) return method + engine::HostBridge::Describe(args);
  engine::HostArgs hidden;
  for (const engine::HostArg& arg : args) {
    // Only strings are replaced, so the line still shows how many arguments the call had.
    hidden.push_back(std::holds_alternative<std::string>(arg) ? engine::HostArg(std::string(engine::Log::kRedacted))
                                                               : arg);
  }
  return method + engine::HostBridge::Describe(hidden);
}

std::string Join(const std::vector<std::string>& signatures) {
  std::string text;
  // The lists "" and "s" come out as "() or (s)".
  for (const std::string& s : signatures) text += (text.empty() ? "(" : " or (") + s + ")";
  return text;
}

}  // namespace

AdHost::AdHost(bool adsAvailable, bool headless) : adsAvailable_(adsAvailable), headless_(headless) {}

AdHost::~AdHost() {
  // The overlay lives in the scene kept across loads, so no scene change would remove it once the
  // host is gone.
  if (engine::GameObject* overlay = overlay_.Get()) engine::Destroy(*overlay);
}

// A null bridge passes through the cast as nullptr, so one check covers both no bridge and another
// kind of bridge.
AdHost* AdHost::Current() { return dynamic_cast<AdHost*>(engine::HostBridge::Current()); }

engine::HostBridge::Handle AdHost::Activity() { return Handle{kActivityId}; }

void AdHost::Call(Handle target, const std::string& method, const engine::HostArgs& args) {
  if (target.id != kActivityId) {
    engine::Log::Warn("AdHost: " + method + " called on no activity");
    return;
  }
  // Result::None lets a query through as a plain call; it is then logged, but the caller gets no
  // answer.
  if (Accepts(method, args, Result::None)) Perform(method, args);
}

bool AdHost::CallBool(Handle target, const std::string& method, const engine::HostArgs& args) {
  // Unlike in Call, a wrong target is not logged here: the caller simply gets false, as for a
  // refused method.
  if (target.id != kActivityId || !Accepts(method, args, Result::Bool)) return false;
  const bool answer = AnswerBool(method);
  std::string line = Shown(method, args) + " -> " + (answer ? "true" : "false");
  if (!answer && adsAvailable_ && showing_ != Kind::None) line += " (the " + ShowingKind() + " on screen must end first)";
  Note(line);
  return answer;
}

int AdHost::CallInt(Handle target, const std::string& method, const engine::HostArgs& args) {
  // HasVideoOrTask is the one method marked as answering an int, so the name needs no check once
  // Accepts agrees.
  if (target.id != kActivityId || !Accepts(method, args, Result::Int)) return 0;
  // HasVideoOrTask: 1 when a video (the stand-in has no tasks) can be offered.
  const int answer = CanOffer() ? 1 : 0;
  Note(Shown(method, args) + " -> " + std::to_string(answer));
  return answer;
}

bool AdHost::Accepts(const std::string& method, const engine::HostArgs& args, Result asked) const {
  const auto& table = Methods();
  auto it = table.find(method);
  if (it == table.end()) {
    engine::Log::Warn("AdHost: no host method " + method);
    return false;
  }
  const Method& entry = it->second;
  const std::string signature = engine::HostBridge::Signature(args);
  bool listed = false;
  // The whole signature must match: ShowInterstitial takes "s" and "si" but not "is".
  for (const std::string& s : entry.signatures) listed = listed || s == signature;
  if (!listed) {
    engine::Log::Warn("AdHost: " + method + " takes " + Join(entry.signatures) + ", not (" + signature + ")");
    return false;
  }
  if ((asked == Result::Bool && !entry.answersBool) || (asked == Result::Int && !entry.answersInt)) {
    engine::Log::Warn("AdHost: " + method + " does not answer that kind of value");
    return false;
  }
  return true;
}

bool AdHost::AnswerBool(const std::string& method) const {
  // A banner or native advert can be had while another advert is showing; a video or interstitial
  // cannot, since CanOffer also needs an empty screen.
  if (method == "HasVideo" || method == "HasInterstitial") return CanOffer();
  if (method == "HasBanner" || method == "HasNative") return adsAvailable_;
  // No icon adverts, offer wall or more-games page in the stand-in.
  return false;
}

void AdHost::Perform(const std::string& method, const engine::HostArgs& args) {
  // Logged before the switch below takes effect, so the SetLogOut that turns logging off still
  // appears and the one that turns it on does not.
  Note(Shown(method, args));
  if (method == "SetLogOut") {
    // std::get would throw on another type; Accepts has already held the call to one "b" argument.
    logging_ = std::get<bool>(args[0]);
  } else if (method == "SetAdjustEventTokenID") {
    attributionToken_ = std::get<std::string>(args[0]);
  } else if (method == "ShowVideoAD") {
    Show(Kind::Video);
  } else if (method == "ShowInterstitial") {
    Show(Kind::Interstitial);
  } else if (method == "HideInterstitial") {
    // Checked first so that a video stays up and Close does not warn about an empty screen.
    if (showing_ == Kind::Interstitial) Close();
  } else if (method == "ShowBanner") {
    bannerShown_ = adsAvailable_;
  } else if (method == "HideBanner") {
    bannerShown_ = false;
  } else if (method == "GetTime") {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    Post("GetTimeCallBack", std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()));
  } else if (method == "ShowExit") {
    // The stand-in's player always decides to stay.
    Post("ShowExitOnNoCallBack", "");
  } else if (method == "IconClick") {
    Post("IconClickCallBack", "");
  }
}

void AdHost::SetAdsAvailable(bool available) {
  // Affects later requests only: an advert on screen runs to its end and bannerShown_ stays as it
  // is.
  adsAvailable_ = available;
  Note(std::string("adverts ") + (available ? "available" : "unavailable"));
}

std::string AdHost::ShowingKind() const {
  switch (showing_) {
    case Kind::Video: return "video";
    case Kind::Interstitial: return "interstitial";
    case Kind::None: break;
  }
  return "";
}

void AdHost::Show(Kind kind) {
  if (!adsAvailable_) {
    Note("no advert to show");
    return;
  }
  if (showing_ != Kind::None) {
    Note("an advert is already on screen; request ignored");
    return;
  }
  // Set before the record is built, as ShowingKind reads it: a video shown first gets
  // "video#standin#1". Refused requests use up no id.
  showing_ = kind;
  record_ = ShowingKind() + "#" + kNetwork + "#" + std::to_string(nextAdId_++);
  Post("AdShow", record_);
  if (!headless_) overlay_ = AdOverlay::Open(kind == Kind::Video, kVideoSeconds);
}

void AdHost::Reward() {
  if (showing_ == Kind::None) {
    engine::Log::Warn("AdHost: no advert on screen to reward");
    return;
  }
  // The reward goes out before the closing message, and both before End, which clears the record
  // they carry.
  if (showing_ == Kind::Video) Post("Rewarded", record_);
  Post("AdClosed", record_);
  End();
}

void AdHost::Close() {
  if (showing_ == Kind::None) {
    engine::Log::Warn("AdHost: no advert on screen to close");
    return;
  }
  Post("AdClosed", record_);
  End();
}

void AdHost::End() {
  showing_ = Kind::None;
  record_.clear();
  if (engine::GameObject* overlay = overlay_.Get()) engine::Destroy(*overlay);
  overlay_ = nullptr;
}

void AdHost::Post(const std::string& method, const std::string& arg) const {
  // Messages are queued on the running application; without one the message is lost, not kept for
  // later.
  if (!engine::Application::Exists()) {
    engine::Log::Warn("AdHost: no game running, " + method + " not sent");
    return;
  }
  engine::HostMessages::Of(engine::Application::Current()).Post(kGameObject, method, arg);
  Note("-> " + std::string(kGameObject) + "." + method + "(" + arg + ")");
}

void AdHost::Note(const std::string& line) const {
  // Warnings go straight to the log, so this switch does not silence them.
  if (logging_) engine::Log::Info("[AdHost] " + line);
}

}  // namespace host
