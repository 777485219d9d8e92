/*
 * Switches two groups of spectators between calm and cheering. Load resolves their animators from
 * the prefab, and Awake gives each group its own controller and then subscribes to the mood event.
 * From there ShowPeopleAnim handles each event by setting a pair of opposite bools through SetAll,
 * until OnDestroy ends the subscription.
 */
#include "game/battle/AllPeoples.h"

#include "engine/anim/Animator.h"
#include "game/battle/AnimParams.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/shell/EventType.h"
#include "game/shell/Messenger.h"
#include "game/shell/Util.h"

namespace game {

using messenger::EventType;
using messenger::Messenger;

namespace {

// An absent key gives an empty group, while a listed node that is null or has no Animator is
// reported through Fail under that key.
std::vector<engine::Ref<engine::Animator>> AnimatorsAt(const engine::Fields& fields, const std::string& key) {
  std::vector<engine::Ref<engine::Animator>> found;
  if (!fields.Has(key)) return found;
  for (engine::GameObject* node : fields.Nodes(key)) {
    auto* animator = node ? node->GetComponent<engine::Animator>() : nullptr;
    if (!animator) fields.Fail(key, "a spectator has no Animator");
    found.emplace_back(animator);
  }
  return found;
}

}  // namespace

void AllPeoples::Load(const engine::Fields& fields) {
  peoplesOne = AnimatorsAt(fields, "peoplesOne");
  peoplesTwo = AnimatorsAt(fields, "peoplesTwo");
}

void AllPeoples::Awake() {
  auto first = util::Util::LoadAnimatorControllerByNameAndFolder("people_anim1", "guanzhong");
  auto second = util::Util::LoadAnimatorControllerByNameAndFolder("people_anim2", "guanzhong");
  for (const auto& people : peoplesOne) {
    if (people) people->runtimeAnimatorController(first);
  }
  for (const auto& people : peoplesTwo) {
    if (people) people->runtimeAnimatorController(second);
  }
  // Subscribed last, so both groups have the controllers carrying the crowd bools before an event
  // can reach ShowPeopleAnim.
  listener_ = Messenger::Subscribe(EventType::SHOW_PEOPLES_ANIM, this, &AllPeoples::ShowPeopleAnim);
}

// The subscription calls into this object, so it must end before the object goes.
void AllPeoples::OnDestroy() { listener_.Reset(); }

void AllPeoples::ShowPeopleAnim(CrowdMood mood) {
  // The opposite bool is cleared on everyone first, so no spectator ever
  // sees both set and flickers between the two states.
  if (mood == CrowdMood::idle) {
    SetAll(animparams::kCrowdCheer, false);
    SetAll(animparams::kCrowdCalm, true);
  } else {
    SetAll(animparams::kCrowdCalm, false);
    SetAll(animparams::kCrowdCheer, true);
  }
}

void AllPeoples::SetAll(const char* name, bool value) const {
  for (const auto& people : peoplesOne) util::Util::DoAnimByName(people, name, value);
  for (const auto& people : peoplesTwo) util::Util::DoAnimByName(people, name, value);
}

}  // namespace game
