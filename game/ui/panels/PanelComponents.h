#pragma once

namespace game {

// Registers the panels' component types by name ("PlayerGuidePanel",
// "ZanfoDailyPanel", "CdkPanel", "NoGuangGaoPanel", "HuiHeEndPanel",
// "KeepFightingPanel", "KongTouJiangLiPanel"), so panel prefabs can carry
// them. Idempotent.
void RegisterPanelComponents();

}  // namespace game
