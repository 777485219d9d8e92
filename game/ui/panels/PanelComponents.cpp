#include "game/ui/panels/PanelComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/ui/panels/CdkPanel.h"
#include "game/ui/panels/NoGuangGaoPanel.h"
#include "game/ui/panels/PlayerGuidePanel.h"
#include "game/ui/panels/ZanfoDailyPanel.h"

namespace game {

void RegisterPanelComponents() {
  engine::ComponentRegistry::Register<NoGuangGaoPanel>("NoGuangGaoPanel");
  engine::ComponentRegistry::Register<PlayerGuidePanel>("PlayerGuidePanel");
  engine::ComponentRegistry::Register<ZanfoDailyPanel>("ZanfoDailyPanel");
  engine::ComponentRegistry::Register<CdkPanel>("CdkPanel");
}

}  // namespace game
