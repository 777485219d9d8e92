#include "game/battle/FighterEffects.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/battle/SceneLookup.h"
#include "game/shell/Util.h"

namespace game {

void FighterEffects::Bind() {
  engine::GameObject* node = SceneLookup::Find(rootPath_);
  root_ = engine::RefTo(node ? &node->transform() : nullptr);
  if (!node) engine::Log::Warn("effRoot not found:" + rootPath_);
}

void FighterEffects::Show() const {
  if (!root_) return;
  util::Util::LoadEffect(root_.Get(), "eff_baodian", glm::vec3(0.0f), glm::vec3(1.0f));
}

}  // namespace game
