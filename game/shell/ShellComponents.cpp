/*
 * Makes the shell's click component creatable by name through the engine's component registry.
 */
#include "game/shell/ShellComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/shell/ClickListener.h"

namespace game {

void RegisterShellComponents() { engine::ComponentRegistry::Register<ClickListener>("ClickListener"); }

}  // namespace game
