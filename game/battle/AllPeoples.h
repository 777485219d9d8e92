#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/shell/GameTypes.h"
#include "game/shell/Messenger.h"

namespace engine {
class Animator;
}

namespace game {

// The crowd: two groups of spectators that sway while idle and cheer with
// raised arms, switched by SHOW_PEOPLES_ANIM.
//
// Prefab fields: "peoplesOne", "peoplesTwo" (lists of node paths, each node
// with an Animator).
class AllPeoples : public engine::Component {
 public:
  // SHOW_PEOPLES_ANIM: 2 sends every spectator back to idle, anything else cheers.
  void ShowPeopleAnim(CrowdMood mood);

  const std::vector<engine::Ref<engine::Animator>>& PeoplesOne() const { return peoplesOne; }
  const std::vector<engine::Ref<engine::Animator>>& PeoplesTwo() const { return peoplesTwo; }

  void Load(const engine::Fields& fields) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // Sets `name` to `value` on every spectator, first group first.
  void SetAll(const char* name, bool value) const;

  std::vector<engine::Ref<engine::Animator>> peoplesOne;  // first group of spectators
  std::vector<engine::Ref<engine::Animator>> peoplesTwo;  // second group of spectators
  messenger::Subscription listener_;  // SHOW_PEOPLES_ANIM, from Awake to OnDestroy
};

}  // namespace game
