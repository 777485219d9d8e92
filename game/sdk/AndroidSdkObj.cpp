/*
 * Puts both agents on the object this component sits on, so they share its lifetime.
 */
#include "game/sdk/AndroidSdkObj.h"

#include "engine/core/GameObject.h"
#include "game/sdk/FaceBookAgent.h"
#include "game/sdk/UmengAgent.h"

namespace game {

void AndroidSdkObj::Awake() {
  gameObject().AddComponent<FaceBookAgent>();
  gameObject().AddComponent<UmengAgent>();
}

}  // namespace game
