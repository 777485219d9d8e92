/*
 * Fills three global service slots with new objects built from the run's options, passing each
 * over by unique_ptr, and empties the same slots again by installing null in place of each object.
 */
#include "host/StandIns.h"

#include <memory>

#include "engine/platform/HostBridge.h"
#include "game/sdk/AnalyticsService.h"
#include "game/sdk/SocialService.h"
#include "host/AdHost.h"
#include "host/AnalyticsSdk.h"

namespace host {

void InstallStandIns(const HostOptions& options) {
  engine::HostBridge::Install(std::make_unique<AdHost>(options.adsAvailable, options.headless));
  game::AnalyticsService::Install(std::make_unique<AnalyticsSdk>(options.dataDir));
  game::SocialService::Install(std::make_unique<SocialSdk>(options.socialOutcome));
}

void RemoveStandIns() {
  engine::HostBridge::Install(nullptr);
  game::AnalyticsService::Install(nullptr);
  game::SocialService::Install(nullptr);
}

}  // namespace host
