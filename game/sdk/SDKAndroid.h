#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/platform/HostBridge.h"

namespace game {

// One operation per method of the advert host: each builds the argument
// list in the host's order and calls the host method of the same name on
// the host activity. Queries answer what the host answers. Without an
// installed host bridge a call is logged and answered with false or 0.
class SDKAndroid : public engine::Component {
 public:
  void SetAge(int age);
  // The ad network's zone identifier.
  void SetZoneId(const std::string& zoneId);
  void SetPushEnable(bool enable);
  void SetFacebookTestId(const std::string& fbTestId);
  void SetAdmobMaxRating(const std::string& admobMaxRating);
  // The attribution service's event token; sent once at start-up. The log
  // redacts it from then on.
  void SetAdjustEventTokenID(const std::string& tokenID);
  // Nothing: the host initialises its SDKs itself.
  void InitSDK() {}
  void SetDelayLoadVideoTime(int time);
  // The answer comes back as the message "GetTimeCallBack".
  void GetTime();
  void SetNoActivity(bool noActivity);
  void ResetAD();
  void SetVersionCheckEnable(bool versionEnable);
  int HasVideoOrTask(const std::string& page);
  void GetCheckCtrl();
  void GetCheckCtrl(const std::string& key);
  void SetHomeShowInterstitial(bool homeShowInterstitial);
  bool HasInterstitial(const std::string& page);
  void ShowInterstitial(const std::string& page);
  void ShowInterstitial(const std::string& page, int type);
  void HideInterstitial();
  bool HasVideo(const std::string& page);
  void ShowVideoAD(const std::string& page);
  bool HasNative(const std::string& page);
  void ShowNative(int width, int height, int x, int y, const std::string& page);
  void HideNative();
  bool HasBanner(const std::string& page);
  void ShowBanner();
  void ShowBanner(int gravity);
  void ShowBanner(int gravity, float setTranslationY);
  void HideBanner();
  // The answers come back as "ShowExitOnExitCallBack" / "ShowExitOnNoCallBack".
  void ShowExit();
  bool HasIcon();
  void ShowIcon(int width, int height, int x, int y);
  void HideIcon();
  void IconClick();
  bool HasOffer();
  bool HasOffer(int taskType);
  void ShowOffer();
  void ShowOffer(int taskType);
  bool HasMore();
  void ShowMore();
  void ShowPush();
  // Host method "isChildFacebook", handed the flag like its sibling setters.
  void IsChildFacebook(bool isChild);
  // The host's own logging switch.
  void SetLogOut(bool enable);

  // The host activity: looked up on the first call and kept for the life
  // of the component.
  engine::HostBridge::Handle GetAndroid();

 private:
  void Send(const std::string& method, const engine::HostArgs& args = {});
  bool Ask(const std::string& method, const engine::HostArgs& args = {});
  int AskInt(const std::string& method, const engine::HostArgs& args = {});
  // The installed bridge, or nullptr after logging that `method` went nowhere.
  static engine::HostBridge* Bridge(const std::string& method);

  engine::HostBridge::Handle jo;  // the cached host activity
};

}  // namespace game
