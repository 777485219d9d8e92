#pragma once

#include "engine/core/Component.h"

namespace game {

// Removes the spawned effect that carries it `tm` seconds after it appears.
//
// Prefab fields: "tm" (seconds, default 1).
class DestroyEff : public engine::Component {
 public:
  // Lifetime of the object, in seconds of scaled time.
  float tm = 1.0f;

  void Load(const engine::Fields& fields) override;

 protected:
  void OnEnable() override;

 private:
  bool scheduled_ = false;  // the destruction is asked for once only
};

}  // namespace game
