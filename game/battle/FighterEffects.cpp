/*
 * Pools hit bursts under one scene node. Bind finds that node and must run first, since Show does
 * nothing without it. Show reuses a listed burst or loads a new one; DestroyEff deactivates a kept
 * burst when its time ends, and being inactive is what marks it free.
 */
#include "game/battle/FighterEffects.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/battle/DestroyEff.h"
#include "game/battle/SceneLookup.h"
#include "game/shell/Util.h"

namespace game {

void FighterEffects::Bind() {
  engine::GameObject* node = SceneLookup::Find(rootPath_);
  root_ = engine::RefTo(node ? &node->transform() : nullptr);
  if (!node) {
    engine::Log::Warn("effRoot not found:" + rootPath_);
    return;
  }
  AdoptKeptBursts();
}

void FighterEffects::AdoptKeptBursts() {
  bursts_.clear();
  for (int i = 0; i < root_->childCount(); ++i) {
    engine::GameObject& child = root_->GetChild(i).gameObject();
    const auto* end = child.GetComponent<DestroyEff>();
    // A burst still playing is adopted too; FreeBurst passes over it until DestroyEff hides it.
    if (end && end->keptForReuse() && !child.destroyed()) bursts_.emplace_back(child);
  }
}

void FighterEffects::Show() {
  if (!root_) return;
  if (engine::GameObject* burst = FreeBurst()) {
    ShowAgain(*burst);
    return;
  }
  engine::GameObject* burst = util::Util::LoadEffect(root_.Get(), "eff_baodian", glm::vec3(0.0f), glm::vec3(1.0f));
  if (!burst) return;
  if (auto* end = burst->GetComponent<DestroyEff>()) {
    // Without this mark DestroyEff would destroy the burst when its time ends, leaving nothing to
    // reuse.
    end->KeepForReuse();
    bursts_.emplace_back(*burst);
  }
}

engine::GameObject* FighterEffects::FreeBurst() {
  std::erase_if(bursts_, [this](const engine::Ref<engine::GameObject>& burst) {
    return !burst || burst->destroyed() || burst->transform().parent() != root_.Get();
  });
  for (const engine::Ref<engine::GameObject>& burst : bursts_) {
    // Overlapping blows do not share a burst: while the only one is active, Show loads a second.
    if (!burst->activeSelf()) return burst.Get();
  }
  return nullptr;
}

void FighterEffects::ShowAgain(engine::GameObject& burst) {
  // As a new one: last under the root, at its origin, turned as the world
  // (the template's own turn, kept when it was placed under the root).
  engine::Transform& transform = burst.transform();
  transform.SetAsLastSibling();
  transform.rotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  transform.localPosition(glm::vec3(0.0f));
  transform.localScale(glm::vec3(1.0f));
  if (auto* animator = burst.GetComponent<engine::Animator>()) animator->Restart();
  // Activation starts a new DestroyEff countdown, as Expire cleared its scheduled flag.
  burst.SetActive(true);
}

}  // namespace game
