#include "game/battle/DestroyEff.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

namespace game {

void DestroyEff::Load(const engine::Fields& fields) { tm = fields.Float("tm", tm); }

void DestroyEff::OnEnable() {
  if (scheduled_) return;
  scheduled_ = true;
  // Counted down frame by frame as a delayed destruction would be: it ends
  // on the same frame either way.
  Invoke([this] { Expire(); }, tm);
}

void DestroyEff::Expire() {
  if (!reuse_) {
    engine::Destroy(gameObject());
    return;
  }
  scheduled_ = false;
  gameObject().SetActive(false);
}

}  // namespace game
