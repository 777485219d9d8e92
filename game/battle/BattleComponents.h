#pragma once

namespace game {

// Registers the battle's component types by name for prefabs and scenes:
// "MainBattle", "SelfPlayer", "EnemyAI", "BattleCam", "AllPeoples", "DestroyEff".
void RegisterBattleComponents();

}  // namespace game
