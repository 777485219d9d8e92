/*
 * Keeps the installed social SDK in one owning slot: installing another destroys the previous one,
 * and a process-state reset leaves the slot empty.
 */
#include "game/sdk/SocialService.h"

#include "engine/core/ProcessState.h"

namespace game {
namespace {

std::unique_ptr<SocialService>& Slot() {
  static std::unique_ptr<SocialService> service;
  return service;
}

[[maybe_unused]] const bool kReset = engine::ProcessState::OnReset([] { Slot().reset(); });

}  // namespace

void SocialService::Install(std::unique_ptr<SocialService> service) { Slot() = std::move(service); }

SocialService* SocialService::Current() { return Slot().get(); }

}  // namespace game
