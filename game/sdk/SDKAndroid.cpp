/*
 * Forwards typed calls to the host activity by method name. Each operation packs its arguments
 * into a list and goes through Send when it wants no answer, Ask for a bool or AskInt for a
 * number. Those three get the bridge from Bridge, which warns when none is installed, and the
 * activity from GetAndroid, which caches it in jo. Method names, argument order and argument types
 * form a contract with the host that the C++ compiler cannot check, so a change here needs the
 * same change there.
 */
#include "game/sdk/SDKAndroid.h"

#include "engine/core/Log.h"

namespace game {

void SDKAndroid::SetAge(int age) { Send("SetAge", {age}); }
void SDKAndroid::SetZoneId(const std::string& zoneId) { Send("SetZoneId", {zoneId}); }
void SDKAndroid::SetPushEnable(bool enable) { Send("SetPushEnable", {enable}); }
void SDKAndroid::SetFacebookTestId(const std::string& fbTestId) { Send("SetFacebookTestId", {fbTestId}); }
void SDKAndroid::SetAdmobMaxRating(const std::string& admobMaxRating) { Send("SetAdmobMaxRating", {admobMaxRating}); }
void SDKAndroid::SetAdjustEventTokenID(const std::string& tokenID) {
  // Whatever handed it over, the token is a secret: no bridge's log shows it.
  engine::Log::AddSecret(tokenID);
  // The order matters: registering the token after this call would be too late for a log line
  // written during it.
  Send("SetAdjustEventTokenID", {tokenID});
}
void SDKAndroid::SetDelayLoadVideoTime(int time) { Send("SetDelayLoadVideoTime", {time}); }
void SDKAndroid::GetTime() { Send("GetTime"); }
void SDKAndroid::SetNoActivity(bool noActivity) { Send("SetNoActivity", {noActivity}); }
void SDKAndroid::ResetAD() { Send("ResetAD"); }
void SDKAndroid::SetVersionCheckEnable(bool versionEnable) { Send("SetVersionCheckEnable", {versionEnable}); }
// The host answers this query with a number, so it goes through AskInt; a result of 0 can also
// mean that no bridge is installed.
int SDKAndroid::HasVideoOrTask(const std::string& page) { return AskInt("HasVideoOrTask", {page}); }
// Both overloads send the same host method name, so the argument list alone tells the host which
// one is meant.
void SDKAndroid::GetCheckCtrl() { Send("GetCheckCtrl"); }
void SDKAndroid::GetCheckCtrl(const std::string& key) { Send("GetCheckCtrl", {key}); }
void SDKAndroid::SetHomeShowInterstitial(bool homeShowInterstitial) {
  Send("SetHomeShowInterstitial", {homeShowInterstitial});
}
bool SDKAndroid::HasInterstitial(const std::string& page) { return Ask("HasInterstitial", {page}); }
void SDKAndroid::ShowInterstitial(const std::string& page) { Send("ShowInterstitial", {page}); }
void SDKAndroid::ShowInterstitial(const std::string& page, int type) { Send("ShowInterstitial", {page, type}); }
void SDKAndroid::HideInterstitial() { Send("HideInterstitial"); }
bool SDKAndroid::HasVideo(const std::string& page) { return Ask("HasVideo", {page}); }
void SDKAndroid::ShowVideoAD(const std::string& page) { Send("ShowVideoAD", {page}); }
bool SDKAndroid::HasNative(const std::string& page) { return Ask("HasNative", {page}); }
// Size goes first, then position, then page: ShowNative(300, 250, 10, 20, "home") sends {300, 250,
// 10, 20, "home"}.
void SDKAndroid::ShowNative(int width, int height, int x, int y, const std::string& page) {
  Send("ShowNative", {width, height, x, y, page});
}
void SDKAndroid::HideNative() { Send("HideNative"); }
bool SDKAndroid::HasBanner(const std::string& page) { return Ask("HasBanner", {page}); }
void SDKAndroid::ShowBanner() { Send("ShowBanner"); }
void SDKAndroid::ShowBanner(int gravity) { Send("ShowBanner", {gravity}); }
void SDKAndroid::ShowBanner(int gravity, float setTranslationY) { Send("ShowBanner", {gravity, setTranslationY}); }
void SDKAndroid::HideBanner() { Send("HideBanner"); }
void SDKAndroid::ShowExit() { Send("ShowExit"); }
bool SDKAndroid::HasIcon() { return Ask("HasIcon"); }
void SDKAndroid::ShowIcon(int width, int height, int x, int y) { Send("ShowIcon", {width, height, x, y}); }
void SDKAndroid::HideIcon() { Send("HideIcon"); }
void SDKAndroid::IconClick() { Send("IconClick"); }
bool SDKAndroid::HasOffer() { return Ask("HasOffer"); }
bool SDKAndroid::HasOffer(int taskType) { return Ask("HasOffer", {taskType}); }
void SDKAndroid::ShowOffer() { Send("ShowOffer"); }
void SDKAndroid::ShowOffer(int taskType) { Send("ShowOffer", {taskType}); }
bool SDKAndroid::HasMore() { return Ask("HasMore"); }
void SDKAndroid::ShowMore() { Send("ShowMore"); }
void SDKAndroid::ShowPush() { Send("ShowPush"); }
// The host name starts with a lowercase "i", unlike the C++ method; the string must keep that
// spelling to match.
void SDKAndroid::IsChildFacebook(bool isChild) { Send("isChildFacebook", {isChild}); }
void SDKAndroid::SetLogOut(bool enable) { Send("SetLogOut", {enable}); }

engine::HostBridge::Handle SDKAndroid::GetAndroid() {
  // Only a non-null handle ends the search. Without a bridge, or with a null activity, jo stays
  // empty and the next call tries again.
  if (jo) return jo;
  if (engine::HostBridge* bridge = engine::HostBridge::Current()) jo = bridge->Activity();
  return jo;
}

// The bridge is tested before GetAndroid is reached, so without one the call ends after the
// warning and jo is left alone.
void SDKAndroid::Send(const std::string& method, const engine::HostArgs& args) {
  if (engine::HostBridge* bridge = Bridge(method)) bridge->Call(GetAndroid(), method, args);
}

// The && turns a missing bridge into false, so a caller cannot tell it from a host that answers
// no.
bool SDKAndroid::Ask(const std::string& method, const engine::HostArgs& args) {
  engine::HostBridge* bridge = Bridge(method);
  return bridge && bridge->CallBool(GetAndroid(), method, args);
}

int SDKAndroid::AskInt(const std::string& method, const engine::HostArgs& args) {
  engine::HostBridge* bridge = Bridge(method);
  return bridge ? bridge->CallInt(GetAndroid(), method, args) : 0;
}

// The bridge is looked up on each call and not cached, so one installed later is picked up by the
// next operation. `method` is used for the warning alone.
engine::HostBridge* SDKAndroid::Bridge(const std::string& method) {
  engine::HostBridge* bridge = engine::HostBridge::Current();
  if (!bridge) engine::Log::Warn("SDKAndroid: no host bridge installed, " + method + " not sent");
  return bridge;
}

}  // namespace game
