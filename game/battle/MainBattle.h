#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/shell/Messenger.h"

namespace game {

// The arena's wiring: hands the camera, the fighters' roots and animators,
// the panel root and the two audio sources to the referee and the audio
// manager when the scene is created, and loads the opponent for the current
// level, again on every RELOAD_ENEMY_MODEL.
//
// Prefab fields: "selfRoot", "enemyRoot" (node paths; each has the child
// "selfModelRoot" / "enemyModelRoot").
class MainBattle : public engine::Component {
 public:
  // RELOAD_ENEMY_MODEL: drops the model in place and loads a new one a frame later.
  void UpdateEnemyModel();
  // Destroys the opponent model in place, if any (at the end of the frame).
  void CheckAndDeleteEnemy();
  // Hands the animator of the opponent model in place to the referee and
  // asks the main screen for the new head.
  void UpdateEnemyAnimator();

  engine::Ref<engine::Transform> selfRoot() const { return selfRoot_; }
  engine::Ref<engine::Transform> enemyRoot() const { return enemyRoot_; }

  void Load(const engine::Fields& fields) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine ShowEnemyModel();
  // Draws the opponent for the level and places its model under the root.
  void PlaceEnemyModel();
  // The model for the current level; a regular level also draws the opponent
  // record into the referee. "" when there is nothing to load.
  std::string DrawEnemyModel() const;
  std::string DrawRegularEnemy() const;
  void WireScene() const;

  engine::Ref<engine::Transform> selfRoot_;   // the player's side
  engine::Ref<engine::Transform> enemyRoot_;  // the opponent's side
  engine::Ref<engine::GameObject> leaving_;   // the replaced model until it is gone
  messenger::Subscription listener_;  // RELOAD_ENEMY_MODEL, from Awake to OnDestroy
};

}  // namespace game
