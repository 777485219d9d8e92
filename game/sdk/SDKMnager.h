#pragma once

#include <map>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/sdk/ADBase.h"

namespace game {

class SDKAndroid;

// The advert bridge: the facade the game calls to reach the advert host,
// and the receiver of the host's messages, which the host addresses to the
// scene object "SDKManager". It decides nothing about rewards: a finished
// video goes to the rewarded-video router, which knows who asked for it.
class SDKMnager : public engine::Component {
 public:
  // The name the host sends its messages to.
  static constexpr const char* kObjectName = "SDKManager";

  // Token and logging switch come from the deployment settings.
  SDKMnager();

  // Creates the object "SDKManager" with an SDKMnager and an SDKAndroid,
  // kept across scene loads. Runs once per run (a second call does
  // nothing while the bridge lives); start-up calls it before any scene.
  static void Init();
  // The bridge and its host-call component; null until Init.
  static engine::Ref<SDKMnager> Instance();
  static engine::Ref<SDKAndroid> Android();

  // Facade over SDKAndroid (does nothing / answers false before Init).
  void SetDelayLoadVideoTime(int time);
  void ResetAD();
  // Asks the host; the facade has no answer to give back.
  void GetCheckCtrl(const std::string& key);
  void SetHomeShowInterstitial(bool homeShowInterstitial);
  bool HasInterstitial(const std::string& page);
  void ShowInterstitial(const std::string& page);
  void ShowInterstitial(const std::string& page, int type);
  bool HasVideo(const std::string& page);
  void ShowVideoAD(const std::string& page);
  // Asks the host and drops its answer.
  void HasBanner(const std::string& page);
  void ShowBanner();
  void ShowBanner(int gravity);
  void ShowBanner(int gravity, float setTranslationY);
  void HideBanner();
  void IsChildFacebook(bool isChild);
  void SetLogOut(bool enable);

  // Host messages (receivers by the same names). The record text is
  // "type#name#id".
  void Rewarded(const std::string& msg);
  void AdShow(const std::string& msg);
  // Cancels a pending weaken request (kind 7) and tells the main screen.
  void AdClosed(const std::string& msg);
  void AdClicked(const std::string& msg);
  void GetTimeCallBack(const std::string& time);
  void IconClickCallBack();
  void ShowExitOnExitCallBack();
  void ShowExitOnNoCallBack();

  // Parses a host record and stores it under type + id (replacing any
  // record there); an empty text or fewer than three pieces is logged and
  // ignored.
  void SetADBase(const std::string& adBaseStr);
  // One log line with the bridge's tag, when logging is on.
  void LogOut(const std::string& param) const;

  // Every advert the host has reported, keyed by type + id.
  const std::map<std::string, ADBase>& adBaseDic() const { return adBaseDic_; }
  // The same as JSON for the headless dump: key → {type, name, id}.
  nlohmann::json DumpRecords() const;
  // The attribution token handed to the host at start; empty sends none.
  const std::string& adjustTokenID() const { return adjustTokenID_; }
  void adjustTokenID(std::string value) { adjustTokenID_ = std::move(value); }
  // One switch for the logs of both sides: the bridge's and the host's.
  bool isLogOut() const { return isLogOut_; }
  void isLogOut(bool value) { isLogOut_ = value; }

  const engine::ReceiverTable& Receivers() const override;
  // Optional fields "adjustTokenID" and "isLogOut" override the deployment.
  void Load(const engine::Fields& fields) override;

 protected:
  // Hands the logging switch, then the attribution token, to the host.
  void Start() override;

 private:
  std::string adjustTokenID_;
  std::map<std::string, ADBase> adBaseDic_;
  bool isLogOut_ = true;
};

}  // namespace game
