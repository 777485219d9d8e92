/*
 * Carries the game's advert calls to the host and brings the host's messages back. Init builds one
 * persistent object with both components and keeps a reference to each in a static slot; the
 * facade methods go through the host-call component's slot and do nothing, or answer false, when
 * it is empty. Coming back, the receiver table maps message names to methods: advert messages
 * first store their record, then a reward goes to the rewarded-video router and a close may reach
 * the main screen. DeploymentSettings::Use has to run before Init, because the constructor copies
 * its values.
 */
#include "game/sdk/SDKMnager.h"

#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/platform/HostMessages.h"
#include "game/sdk/DeploymentSettings.h"
#include "game/sdk/SDKAndroid.h"
#include "game/sdk/VideoRequest.h"
#include "game/sdk/ZanfoAndroidSdkMgr.h"
#include "game/shell/EventType.h"
#include "game/shell/Messenger.h"

namespace game {
namespace {

constexpr const char* kLogTag = "[SDKManager] ";

// A function-local static is built on first use, so the slot does not depend on the order in which
// files initialise their globals.
engine::Ref<SDKMnager>& InstanceSlot() {
  static engine::Ref<SDKMnager> instance;
  return instance;
}

engine::Ref<SDKAndroid>& AndroidSlot() {
  static engine::Ref<SDKAndroid> android;
  return android;
}

// Both slots outlive a process-state reset, so they are emptied here; otherwise Init could take a
// bridge from the earlier run for the current one and return early.
[[maybe_unused]] const bool kReset = engine::ProcessState::OnReset([] {
  InstanceSlot() = nullptr;
  AndroidSlot() = nullptr;
});

// Split at every '#', keeping empty pieces ("a##b" is three pieces).
std::vector<std::string> SplitPieces(const std::string& text) {
  // Starting with one empty piece makes the result one longer than the number of '#': "" gives one
  // piece, "a#b" two.
  std::vector<std::string> pieces(1);
  for (char c : text) {
    if (c == '#') {
      pieces.emplace_back();
    } else {
      pieces.back() += c;
    }
  }
  return pieces;
}

}  // namespace

void SDKMnager::Init() {
  if (InstanceSlot()) return;
  engine::Application& app = engine::Application::Current();
  // Host messages need their queue in the frame loop from the first frame.
  engine::HostMessages::Of(app);
  // Made straight in the persistent scene: start-up runs this before any
  // scene exists.
  engine::GameObject& go = engine::GameObject::Create(kObjectName, std::make_unique<engine::Transform>(), nullptr,
                                                      &app.Scenes().PersistentScene());
  InstanceSlot() = engine::RefTo(&go.AddComponent<SDKMnager>());
  // Start and the facade reach the host through this slot, so it has to be filled before Start
  // runs.
  AndroidSlot() = engine::RefTo(&go.AddComponent<SDKAndroid>());
  app.Scenes().DontDestroyOnLoad(go);
}

engine::Ref<SDKMnager> SDKMnager::Instance() { return InstanceSlot(); }

engine::Ref<SDKAndroid> SDKMnager::Android() { return AndroidSlot(); }

SDKMnager::SDKMnager()
    : adjustTokenID_(DeploymentSettings::Current().attributionToken),
      isLogOut_(DeploymentSettings::Current().bridgeLogging) {}

// Each current value is passed as the fallback, so an absent field keeps what the constructor took
// from the deployment settings. A token given here may differ from the deployment's, so it is
// registered for redaction in its own right.
void SDKMnager::Load(const engine::Fields& fields) {
  adjustTokenID_ = fields.String("adjustTokenID", adjustTokenID_);
  engine::Log::AddSecret(adjustTokenID_);
  isLogOut_ = fields.Bool("isLogOut", isLogOut_);
}

// The switch goes first so that the host's logging is already set when the token arrives. The
// token is sent from here alone, so one set through the setter after Start does not reach the
// host.
void SDKMnager::Start() {
  SetLogOut(isLogOut_);
  if (!adjustTokenID_.empty()) {
    if (SDKAndroid* android = AndroidSlot().Get()) android->SetAdjustEventTokenID(adjustTokenID_);
  }
}

// The strings are the names the host sends, so they must stay as they are even if a method is
// renamed. The table is built once and shared by every instance.
const engine::ReceiverTable& SDKMnager::Receivers() const {
  static const engine::ReceiverTable table = {
      engine::On("Rewarded", &SDKMnager::Rewarded),
      engine::On("AdShow", &SDKMnager::AdShow),
      engine::On("AdClosed", &SDKMnager::AdClosed),
      engine::On("AdClicked", &SDKMnager::AdClicked),
      engine::On("GetTimeCallBack", &SDKMnager::GetTimeCallBack),
      engine::On("IconClickCallBack", &SDKMnager::IconClickCallBack),
      engine::On("ShowExitOnExitCallBack", &SDKMnager::ShowExitOnExitCallBack),
      engine::On("ShowExitOnNoCallBack", &SDKMnager::ShowExitOnNoCallBack),
  };
  return table;
}

// ---- Facade ----

void SDKMnager::SetDelayLoadVideoTime(int time) {
  if (SDKAndroid* android = AndroidSlot().Get()) android->SetDelayLoadVideoTime(time);
}
void SDKMnager::ResetAD() {
  if (SDKAndroid* android = AndroidSlot().Get()) android->ResetAD();
}
void SDKMnager::GetCheckCtrl(const std::string& key) {
  if (SDKAndroid* android = AndroidSlot().Get()) android->GetCheckCtrl(key);
}
void SDKMnager::SetHomeShowInterstitial(bool homeShowInterstitial) {
  if (SDKAndroid* android = AndroidSlot().Get()) android->SetHomeShowInterstitial(homeShowInterstitial);
}
bool SDKMnager::HasInterstitial(const std::string& page) {
  SDKAndroid* android = AndroidSlot().Get();
  return android && android->HasInterstitial(page);
}
void SDKMnager::ShowInterstitial(const std::string& page) {
  if (SDKAndroid* android = AndroidSlot().Get()) android->ShowInterstitial(page);
}
void SDKMnager::ShowInterstitial(const std::string& page, int type) {
  if (SDKAndroid* android = AndroidSlot().Get()) android->ShowInterstitial(page, type);
}
bool SDKMnager::HasVideo(const std::string& page) {
  SDKAndroid* android = AndroidSlot().Get();
  return android && android->HasVideo(page);
}
void SDKMnager::ShowVideoAD(const std::string& page) {
  if (SDKAndroid* android = AndroidSlot().Get()) android->ShowVideoAD(page);
}
void SDKMnager::HasBanner(const std::string& page) {
  if (SDKAndroid* android = AndroidSlot().Get()) android->HasBanner(page);
}
void SDKMnager::ShowBanner() {
  if (SDKAndroid* android = AndroidSlot().Get()) android->ShowBanner();
}
void SDKMnager::ShowBanner(int gravity) {
  if (SDKAndroid* android = AndroidSlot().Get()) android->ShowBanner(gravity);
}
void SDKMnager::ShowBanner(int gravity, float setTranslationY) {
  if (SDKAndroid* android = AndroidSlot().Get()) android->ShowBanner(gravity, setTranslationY);
}
void SDKMnager::HideBanner() {
  if (SDKAndroid* android = AndroidSlot().Get()) android->HideBanner();
}
void SDKMnager::IsChildFacebook(bool isChild) {
  if (SDKAndroid* android = AndroidSlot().Get()) android->IsChildFacebook(isChild);
}
// Changes the host's logging only; the bridge's own lines follow isLogOut_, which stays as it was.
void SDKMnager::SetLogOut(bool enable) {
  if (SDKAndroid* android = AndroidSlot().Get()) android->SetLogOut(enable);
}

// ---- Host messages ----

void SDKMnager::Rewarded(const std::string& msg) {
  SetADBase(msg);
  LogOut("Rewarded adID ==>:" + msg);
  // The router gets the raw text even when SetADBase has rejected it as empty or too short.
  ZanfoAndroidSdkMgr::getInstance().OnRewarded(msg);
}

void SDKMnager::AdShow(const std::string& msg) {
  SetADBase(msg);
  LogOut("AdShow adID ==>:" + msg);
}

void SDKMnager::AdClosed(const std::string& msg) {
  SetADBase(msg);
  LogOut("onAdClosed adID ==>:" + msg);
  ZanfoAndroidSdkMgr& router = ZanfoAndroidSdkMgr::getInstance();
  if (router.clickType() != VideoRequest::weaken) return;
  // Cleared before the broadcast, so a listener that starts a new request has its kind left in
  // place instead of wiped afterwards.
  router.clickType(VideoRequest::none);
  messenger::Messenger::Broadcast(messenger::EventType::SHOW_MAINUI_WEAKEN_RETURN, false);
}

void SDKMnager::AdClicked(const std::string& msg) {
  SetADBase(msg);
  LogOut("onAdClicked adID ==>:" + msg);
}

void SDKMnager::GetTimeCallBack(const std::string& time) { LogOut("GetTimeCallBack time ==>:" + time); }
void SDKMnager::IconClickCallBack() { LogOut("IconClickCallBack"); }
void SDKMnager::ShowExitOnExitCallBack() { LogOut("ShowExitOnExitCallBack"); }
void SDKMnager::ShowExitOnNoCallBack() { LogOut("ShowExitOnNoCallBack"); }

// ---- Records and logging ----

void SDKMnager::SetADBase(const std::string& adBaseStr) {
  if (adBaseStr.empty()) {
    LogOut("SetADBase adBaseStr is empty");
    return;
  }
  const std::vector<std::string> pieces = SplitPieces(adBaseStr);
  // Pieces past the third are ignored, and empty ones count: "1##5" passes with an empty name,
  // while "1#5" is rejected.
  if (pieces.size() < 3) {
    LogOut("SetADBase strLength.length < 3");
    return;
  }
  ADBase record{pieces[0], pieces[1], pieces[2]};
  // The name is not part of the key: "1#home#5" and "1#shop#5" both land on "15", and the later
  // one wins. The key is built before the record is moved into the map, since the move may empty
  // its strings.
  const std::string key = record.type + record.id;
  // A known key only changes the log line; the record is replaced either way.
  if (adBaseDic_.contains(key)) {
    LogOut(record.type + record.id + "   is exist");
  } else {
    LogOut("strLength[0]===>:" + pieces[0] + " || strLength[1]===>:" + pieces[1] +
           " || strLength[2]===>:" + pieces[2]);
  }
  adBaseDic_[key] = std::move(record);
}

void SDKMnager::LogOut(const std::string& param) const {
  if (isLogOut_) engine::Log::Info(kLogTag + param);
}

nlohmann::json SDKMnager::DumpRecords() const {
  // Starting from an explicit object makes an empty map dump as {} and not as null.
  nlohmann::json records = nlohmann::json::object();
  for (const auto& [key, record] : adBaseDic_) {
    records[key] = {{"type", record.type}, {"name", record.name}, {"id", record.id}};
  }
  return records;
}

}  // namespace game
