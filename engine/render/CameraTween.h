#pragma once

#include "engine/tween/TweenHandle.h"

namespace engine {

class Camera;

// Tweens the camera's vertical field of view to `degrees` over `seconds`;
// destroying the camera ends the tween quietly.
TweenHandle DOFieldOfView(Camera& camera, float degrees, float seconds);

}  // namespace engine
