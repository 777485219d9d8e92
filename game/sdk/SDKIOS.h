#pragma once

#include "engine/core/Component.h"

namespace game {

// Reserved for an iOS counterpart of SDKAndroid. Nothing creates or calls
// it: on every platform the bridge talks to its host through SDKAndroid.
class SDKIOS : public engine::Component {};

}  // namespace game
