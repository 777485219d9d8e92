/*
 * Enters the main screen's two component types in the engine's registry, each under a string equal
 * to its class name.
 */
#include "game/ui/main/MainUiComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/ui/main/EnemySpeechBubble.h"
#include "game/ui/main/MainUiPanel.h"

namespace game {

void RegisterMainUiComponents() {
  engine::ComponentRegistry::Register<MainUiPanel>("MainUiPanel");
  engine::ComponentRegistry::Register<EnemySpeechBubble>("EnemySpeechBubble");
}

}  // namespace game
