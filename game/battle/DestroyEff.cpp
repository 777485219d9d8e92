/*
 * Starts one countdown of tm seconds on the first enable; later enables do not ask again.
 */
#include "game/battle/DestroyEff.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

namespace game {

void DestroyEff::Load(const engine::Fields& fields) { tm = fields.Float("tm", tm); }

void DestroyEff::OnEnable() {
  if (scheduled_) return;
  scheduled_ = true;
  engine::Destroy(gameObject(), tm);
}

}  // namespace game
