#include "game/ui/panels/PanelComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/ui/panels/NoGuangGaoPanel.h"

namespace game {

void RegisterPanelComponents() { engine::ComponentRegistry::Register<NoGuangGaoPanel>("NoGuangGaoPanel"); }

}  // namespace game
