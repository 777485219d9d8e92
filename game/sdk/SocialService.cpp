/*
 * Keeps the installed service in one owning slot; Install destroys the previous one, so pointers
 * from Current then dangle.
 */
#include "game/sdk/SocialService.h"

namespace game {
namespace {

std::unique_ptr<SocialService>& Slot() {
  static std::unique_ptr<SocialService> service;
  return service;
}

}  // namespace

void SocialService::Install(std::unique_ptr<SocialService> service) { Slot() = std::move(service); }

SocialService* SocialService::Current() { return Slot().get(); }

}  // namespace game
