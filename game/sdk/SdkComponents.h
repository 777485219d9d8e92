#pragma once

namespace game {

// Registers the component types of the advert, analytics and social layer
// by name ("SDKMnager", "SDKAndroid", "SDKIOS", "AndroidSdkObj",
// "UmengAgent", "FaceBookAgent", "SceneButtonClick"). Idempotent.
void RegisterSdkComponents();

// The layer's start-up hook, run once before the boot scene loads (an
// Application must exist): reads the deployment settings (throws
// std::runtime_error naming the file and position when they are
// malformed), then creates the persistent object "SDKManager" with the
// advert bridge and an AndroidSdkObj, whose agents start the analytics and
// social SDKs installed by the platform. Install the SDKs first.
void CreateSdkManager();

}  // namespace game
