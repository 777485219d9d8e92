#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace game {

// The hit effect of one fighter: the burst "eff_baodian" at the local origin
// of that fighter's effect root, a scene object outside the model (so a
// replaced model does not take a burst in flight with it). Bursts are made
// once and shown again once their time is over, so a blow allocates nothing;
// they stay under the root for the next model of that side.
class FighterEffects {
 public:
  explicit FighterEffects(std::string rootPath) : rootPath_(std::move(rootPath)) {}

  // Looks the effect root up in the loaded scenes (logs when it is missing)
  // and takes over the bursts an earlier model of this side kept there.
  void Bind();
  // Shows one burst under the effect root (nothing without a root).
  void Show();
  engine::Ref<engine::Transform> Root() const { return root_; }

 private:
  // The root outlives the models: without this every new opponent would
  // make one more burst and leave it hidden under the root for good.
  void AdoptKeptBursts();
  // A burst made before whose time is over, or nullptr.
  engine::GameObject* FreeBurst();
  // Shows a burst made before as a new one would appear.
  void ShowAgain(engine::GameObject& burst);

  std::string rootPath_;                 // "nan02_root/selfEffRoot" or "nan01_root/enemyEffRoot"
  engine::Ref<engine::Transform> root_;  // found by Bind
  std::vector<engine::Ref<engine::GameObject>> bursts_;  // every burst made under root_
};

}  // namespace game
