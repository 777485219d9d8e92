/*
 * Ties each battle component type to the string that ComponentRegistry knows it by.
 */
#include "game/battle/BattleComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/battle/AllPeoples.h"
#include "game/battle/BattleCam.h"
#include "game/battle/DestroyEff.h"
#include "game/battle/EnemyAI.h"
#include "game/battle/MainBattle.h"
#include "game/battle/SelfPlayer.h"

namespace game {

void RegisterBattleComponents() {
  // The strings are independent of the class names: after renaming a class, keep its string, or
  // prefabs and scenes that use it no longer match.
  engine::ComponentRegistry::Register<MainBattle>("MainBattle");
  engine::ComponentRegistry::Register<SelfPlayer>("SelfPlayer");
  engine::ComponentRegistry::Register<EnemyAI>("EnemyAI");
  engine::ComponentRegistry::Register<BattleCam>("BattleCam");
  engine::ComponentRegistry::Register<AllPeoples>("AllPeoples");
  engine::ComponentRegistry::Register<DestroyEff>("DestroyEff");
}

}  // namespace game
