/*
 * Animates a camera's field of view by giving the tween a getter and a setter, both in degrees.
 */
#include "engine/render/CameraTween.h"

#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"

namespace engine {

TweenHandle DOFieldOfView(Camera& camera, float degrees, float seconds) {
  return Tweens::Drive(
      camera, degrees, seconds, [](Camera& c) { return c.fieldOfView(); },
      [](Camera& c, float value) { c.fieldOfView(value); });
}

}  // namespace engine
