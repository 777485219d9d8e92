/*
 * Records each requested pulse in a short list and plays it, natively on one SDL haptic device and
 * in the browser through the page. The list and the device pointer are function-local statics
 * shared by the static methods. Pulse records before it plays, so the list fills even when
 * OpenDevice found nothing.
 */
#include "engine/platform/Haptics.h"

#include <SDL.h>

#include "engine/core/Log.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/web/WebPage.h"
#endif

namespace engine {
namespace {

#ifndef __EMSCRIPTEN__
constexpr float kStrength = 0.75f;  // of the rumble's full force
#endif
constexpr std::size_t kRemembered = 64;

// Full room from the start, so that a pulse in a fight never allocates.
std::vector<int>& Asked() {
  static std::vector<int> asked = [] {
    std::vector<int> room;
    room.reserve(kRemembered);
    return room;
  }();
  return asked;
}

SDL_Haptic*& Device() {
  static SDL_Haptic* device = nullptr;
  return device;
}

}  // namespace

bool Haptics::OpenDevice() {
#ifdef __EMSCRIPTEN__
  return true;
#else
  if (Device()) return true;
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return false;
  // Stops at the first device that can rumble; one that opens but cannot is closed before the next
  // index.
  for (int index = 0; index < SDL_NumHaptics() && !Device(); ++index) {
    SDL_Haptic* device = SDL_HapticOpen(index);
    if (device && SDL_HapticRumbleSupported(device) == SDL_TRUE && SDL_HapticRumbleInit(device) == 0) {
      Device() = device;
      Log::Info(std::string("Haptics: rumble on ") + SDL_HapticName(index));
    } else if (device) {
      SDL_HapticClose(device);
    }
  }
  // Balances the init above, since CloseDevice returns early without a device.
  if (!Device()) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  return Device() != nullptr;
#endif
}

void Haptics::CloseDevice() {
  if (!Device()) return;
  SDL_HapticClose(Device());
  Device() = nullptr;
  SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void Haptics::Pulse(int milliseconds) {
  if (milliseconds <= 0) return;
  std::vector<int>& asked = Asked();
  // With 64 remembered, the oldest goes first, so the size never outgrows the reserved room.
  if (asked.size() == kRemembered) asked.erase(asked.begin());
  asked.push_back(milliseconds);
#ifdef __EMSCRIPTEN__
  web::WebPage::Vibrate(milliseconds);
#else
  if (Device()) SDL_HapticRumblePlay(Device(), kStrength, static_cast<Uint32>(milliseconds));
#endif
}

const std::vector<int>& Haptics::pulses() { return Asked(); }

void Haptics::Clear() { Asked().clear(); }

}  // namespace engine
