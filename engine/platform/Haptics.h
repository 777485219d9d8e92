#pragma once

#include <vector>

namespace engine {

// Short buzzes of the device's vibrator: navigator.vibrate in the browser,
// SDL's haptic rumble natively where a device offers one (once OpenDevice
// has found it), nothing elsewhere. Every pulse is also remembered, so tests
// and headless runs can see what was asked for.
class Haptics {
 public:
  // Looks for a rumble device (natively; the browser needs none). False when
  // there is none: pulses are then only remembered.
  static bool OpenDevice();
  // Closes the device OpenDevice found.
  static void CloseDevice();
  // One buzz of `milliseconds`.
  static void Pulse(int milliseconds);
  // The pulses asked for since the last Clear, oldest first.
  static const std::vector<int>& pulses();
  static void Clear();
};

}  // namespace engine
