/*
 * Registers GameCtrl with the engine's component registry under its own name.
 */
#include "game/boot/BootComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/boot/GameCtrl.h"

namespace game {

void RegisterBootComponents() { engine::ComponentRegistry::Register<GameCtrl>("GameCtrl"); }

}  // namespace game
