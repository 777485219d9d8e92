#pragma once

#include "engine/core/Component.h"

namespace game {

// Starts the analytics SDK when created, with the deployment's key and
// channel, so it is running before the game's first event; a deployment
// without a key leaves it off. The SDK's own
// logging is on in development builds of the engine and off in release
// builds (not the game's ProductType).
class UmengAgent : public engine::Component {
 public:
  // Whether this binary is a development build (compiled without NDEBUG).
  static bool IsDevelopmentBuild();

 protected:
  void Awake() override;
};

}  // namespace game
