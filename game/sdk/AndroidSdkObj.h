#pragma once

#include "engine/core/Component.h"

namespace game {

// Carries the social and analytics agents: when created it adds a
// FaceBookAgent and then a UmengAgent to its own object.
class AndroidSdkObj : public engine::Component {
 protected:
  void Awake() override;
};

}  // namespace game
