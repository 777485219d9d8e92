/*
 * Connects the component names that prefabs carry to the C++ classes behind them. The string is
 * the key, so changing one here means changing it in the prefabs as well, and a new component
 * needs its own line.
 */
#include "game/ui/panels/PanelComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/ui/panels/CdkPanel.h"
#include "game/ui/panels/HuiHeEndPanel.h"
#include "game/ui/panels/KeepFightingPanel.h"
#include "game/ui/panels/KongTouJiangLiPanel.h"
#include "game/ui/panels/LanguageLabel.h"
#include "game/ui/panels/NoGuangGaoPanel.h"
#include "game/ui/panels/PlayerGuidePanel.h"
#include "game/ui/panels/ZanfoDailyPanel.h"

namespace game {

void RegisterPanelComponents() {
  engine::ComponentRegistry::Register<NoGuangGaoPanel>("NoGuangGaoPanel");
  engine::ComponentRegistry::Register<PlayerGuidePanel>("PlayerGuidePanel");
  engine::ComponentRegistry::Register<ZanfoDailyPanel>("ZanfoDailyPanel");
  engine::ComponentRegistry::Register<CdkPanel>("CdkPanel");
  engine::ComponentRegistry::Register<HuiHeEndPanel>("HuiHeEndPanel");
  engine::ComponentRegistry::Register<KeepFightingPanel>("KeepFightingPanel");
  engine::ComponentRegistry::Register<KongTouJiangLiPanel>("KongTouJiangLiPanel");
  // Not a panel itself but a caption component, registered here so that layouts can name it too.
  engine::ComponentRegistry::Register<LanguageLabel>("LanguageLabel");
}

}  // namespace game
