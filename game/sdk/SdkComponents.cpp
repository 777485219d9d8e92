#include "game/sdk/SdkComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "game/sdk/AndroidSdkObj.h"
#include "game/sdk/DeploymentSettings.h"
#include "game/sdk/FaceBookAgent.h"
#include "game/sdk/SDKAndroid.h"
#include "game/sdk/SDKIOS.h"
#include "game/sdk/SDKMnager.h"
#include "game/sdk/SceneButtonClick.h"
#include "game/sdk/UmengAgent.h"

namespace game {

void RegisterSdkComponents() {
  engine::ComponentRegistry::Register<SDKMnager>("SDKMnager");
  engine::ComponentRegistry::Register<SDKAndroid>("SDKAndroid");
  engine::ComponentRegistry::Register<SDKIOS>("SDKIOS");
  engine::ComponentRegistry::Register<AndroidSdkObj>("AndroidSdkObj");
  engine::ComponentRegistry::Register<UmengAgent>("UmengAgent");
  engine::ComponentRegistry::Register<FaceBookAgent>("FaceBookAgent");
  engine::ComponentRegistry::Register<SceneButtonClick>("SceneButtonClick");
}

void CreateSdkManager() {
  DeploymentSettings::Use(DeploymentSettings::Load());
  const bool existed = static_cast<bool>(SDKMnager::Instance());
  SDKMnager::Init();
  // The agents ride on the bridge's object: it is the one object that
  // exists before any scene, so analytics runs before the first event.
  if (!existed) SDKMnager::Instance()->gameObject().AddComponent<AndroidSdkObj>();
}

}  // namespace game
