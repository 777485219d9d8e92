/*
 * Keeps one process-wide analytics service, which Current lends out as a raw pointer and a process
 * reset destroys.
 */
#include "game/sdk/AnalyticsService.h"

#include "engine/core/ProcessState.h"

namespace game {
namespace {

std::unique_ptr<AnalyticsService>& Slot() {
  static std::unique_ptr<AnalyticsService> service;
  return service;
}

[[maybe_unused]] const bool kReset = engine::ProcessState::OnReset([] { Slot().reset(); });

}  // namespace

// Replacing destroys the previous service, so pointers obtained earlier from Current dangle.
void AnalyticsService::Install(std::unique_ptr<AnalyticsService> service) { Slot() = std::move(service); }

AnalyticsService* AnalyticsService::Current() { return Slot().get(); }

}  // namespace game
