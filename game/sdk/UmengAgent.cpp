#include "game/sdk/UmengAgent.h"

#include "engine/core/Log.h"
#include "game/sdk/AnalyticsService.h"
#include "game/sdk/DeploymentSettings.h"

namespace game {

bool UmengAgent::IsDevelopmentBuild() {
#ifdef NDEBUG
  return false;
#else
  return true;
#endif
}

void UmengAgent::Awake() {
  AnalyticsService* analytics = AnalyticsService::Current();
  if (!analytics) {
    engine::Log::Warn("UmengAgent: no analytics service installed");
    return;
  }
  const DeploymentSettings& settings = DeploymentSettings::Current();
  // Without a key analytics is off; loading the settings said so once.
  if (!settings.AnalyticsOn()) return;
  analytics->Start(settings.analyticsKey, settings.analyticsChannel);
  analytics->SetLogEnabled(IsDevelopmentBuild());
}

}  // namespace game
