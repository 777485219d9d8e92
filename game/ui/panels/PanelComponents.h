#pragma once

namespace game {

// Registers the side panels' component types by name ("PlayerGuidePanel",
// "ZanfoDailyPanel", "CdkPanel", "NoGuangGaoPanel"), so panel prefabs can
// carry them. Idempotent.
void RegisterPanelComponents();

}  // namespace game
