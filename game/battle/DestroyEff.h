#pragma once

#include "engine/core/Component.h"

namespace game {

// Removes the spawned effect that carries it `tm` seconds after it appears;
// once kept for reuse, only hides it then, to be shown again.
//
// Prefab fields: "tm" (seconds, default 1).
class DestroyEff : public engine::Component {
 public:
  // Lifetime of the object, in seconds of scaled time.
  float tm = 1.0f;

  void Load(const engine::Fields& fields) override;
  // From now on the effect is hidden when its time is over, not destroyed.
  void KeepForReuse() { reuse_ = true; }
  bool keptForReuse() const { return reuse_; }

 protected:
  void OnEnable() override;

 private:
  void Expire();

  bool scheduled_ = false;  // one end is asked for each showing
  bool reuse_ = false;
};

}  // namespace game
