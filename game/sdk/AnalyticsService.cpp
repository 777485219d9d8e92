/*
 * Keeps the one installed service in a function-local static, so Install destroys the service it
 * replaces and Current lends a pointer without ownership.
 */
#include "game/sdk/AnalyticsService.h"

namespace game {
namespace {

std::unique_ptr<AnalyticsService>& Slot() {
  static std::unique_ptr<AnalyticsService> service;
  return service;
}

}  // namespace

void AnalyticsService::Install(std::unique_ptr<AnalyticsService> service) { Slot() = std::move(service); }

AnalyticsService* AnalyticsService::Current() { return Slot().get(); }

}  // namespace game
