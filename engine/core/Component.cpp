/*
 * Runs a component's lifecycle hooks, routines and delayed calls. The owning GameObject drives
 * Activate, Deactivate and TearDown, whose flags keep Awake to a single run and pair OnEnable with
 * OnDisable. New work is announced to the Application when one exists, and RunStart, StepRoutines
 * and StepInvokes carry it out. Hooks, routine bodies and delayed actions may call back into the
 * component, so the flag guarding a hook changes before that hook runs.
 */
#include "engine/core/Component.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }

void Component::enabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  GameObject::NoteTreeChange();
  // Before Awake, or under an inactive object, only the flag is stored; Activate reads it once the
  // object becomes active.
  if (!gameObject_ || !gameObject_->activeInHierarchy() || !awoken_) return;
  if (value) {
    enabledCalled_ = true;
    OnEnable();
    if (!started_ && Application::Exists()) Application::Current().QueueStart(*this);
  } else if (enabledCalled_) {
    enabledCalled_ = false;
    OnDisable();
  }
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

const ReceiverTable& Component::Receivers() const {
  static const ReceiverTable none;
  return none;
}

void Component::Load(const Fields&) {}

std::string Component::TypeName() const { return ComponentRegistry::NameOf(*this); }

void Component::StartRoutine(std::string_view name, Routine routine) {
  if (routine.Done()) return;
  routines_.push_back(TakeSlot(name, std::move(routine)));
  if (Application::Exists()) Application::Current().TrackRoutines(*this);
  // The slot lives on the heap, so this reference holds even when the body starts another routine
  // and routines_ grows.
  Run(*routines_.back());  // up to its first wait, now
  PruneRoutines();
}

void Component::Run(RoutineSlot& slot) {
  slot.running = true;
  slot.routine.Resume(slot.name);
  slot.running = false;
}

std::unique_ptr<Component::RoutineSlot> Component::TakeSlot(std::string_view name, Routine routine) {
  if (spareSlots_.empty()) return std::make_unique<RoutineSlot>(RoutineSlot{std::string(name), std::move(routine)});
  std::unique_ptr<RoutineSlot> slot = std::move(spareSlots_.back());
  spareSlots_.pop_back();
  slot->name.assign(name);  // into the room of the last name it held
  slot->routine = std::move(routine);
  // A reused slot may still be marked from its last routine; uncleared, StepRoutines would skip
  // the new one.
  slot->stopped = false;
  slot->running = false;
  return slot;
}

void Component::PruneRoutines() {
  // An ended routine's frame goes now; its slot is kept for the next one.
  for (std::unique_ptr<RoutineSlot>& slot : routines_) {
    // A slot whose body is on the stack stays even when stopped, since clearing it would destroy
    // the frame in use; a later prune takes it.
    if (slot->running || !(slot->stopped || slot->routine.Done())) continue;
    slot->routine = Routine();
    spareSlots_.push_back(std::move(slot));
  }
  std::erase_if(routines_, [](const std::unique_ptr<RoutineSlot>& slot) { return !slot; });
}

void Component::StopRoutine(std::string_view name) {
  for (auto& slot : routines_) {
    if (slot->name == name) slot->stopped = true;
  }
}

void Component::StopAllRoutines() {
  for (auto& slot : routines_) slot->stopped = true;
}

bool Component::IsRoutineRunning(std::string_view name) const {
  return std::any_of(routines_.begin(), routines_.end(), [&](const std::unique_ptr<RoutineSlot>& slot) {
    return slot->name == name && !slot->stopped && !slot->routine.Done();
  });
}

void Component::Invoke(std::function<void()> action, float seconds) {
  invokes_.push_back({seconds, Time::frameCount(), std::move(action)});
  if (Application::Exists()) Application::Current().TrackInvokes(*this);
}

void Component::CancelInvokes() { invokes_.clear(); }

void Component::Activate() {
  if (destroyed_) return;
  if (!awoken_) {
    awoken_ = true;
    Awake();
    if (destroyed_ || !gameObject_->activeInHierarchy()) return;
  }
  // Awake may have switched enabled off and on again, which already ran OnEnable; enabledCalled_
  // prevents a second call.
  if (enabled_ && !enabledCalled_) {
    enabledCalled_ = true;
    OnEnable();
    if (!started_ && Application::Exists()) Application::Current().QueueStart(*this);
  }
}

void Component::Deactivate() {
  if (enabledCalled_) {
    enabledCalled_ = false;
    OnDisable();
  }
  StopAllRoutines();
}

void Component::TearDown() {
  if (destroyed_) return;
  if (gameObject_ && gameObject_->activeInHierarchy()) Deactivate();
  destroyed_ = true;
  GameObject::NoteTreeChange();
  // Needed for an inactive object, which skipped Deactivate but may still hold routines.
  StopAllRoutines();
  invokes_.clear();
  if (awoken_) OnDestroy();
}

void Component::RunStart() {
  // Disabling and re-enabling before Start calls QueueStart twice; a second run ends here.
  if (started_) return;
  started_ = true;
  GameObject::NoteTreeChange();
  Start();
}

void Component::StepRoutines(float scaledDelta, float unscaledDelta, int frame) {
  // Index loop: a routine body may start new routines, which append; those
  // wait for the next frame because they suspended during this one.
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    RoutineSlot& slot = *routines_[i];
    if (slot.stopped || slot.running) continue;
    if (slot.routine.Ready(scaledDelta, unscaledDelta, frame)) Run(slot);
  }
  PruneRoutines();
}

void Component::StepInvokes(float scaledDelta, int frame, std::vector<std::function<void()>>& due) {
  due.clear();
  for (auto& call : invokes_) {
    // The frame stamp keeps a call out of the frame that queued it. With 0 seconds queued in frame
    // 10, frame 10 skips it; in frame 11 a delta of 0.02 leaves -0.02, so it is due.
    if (call.queuedFrame == frame) continue;
    call.remaining -= scaledDelta;
    if (call.remaining <= kTimeEpsilon) {
      call.due = true;
      // Moved out before any action runs, because an action may call Invoke and reallocate
      // invokes_.
      due.push_back(std::move(call.action));
    }
  }
  std::erase_if(invokes_, [](const DelayedCall& call) { return call.due; });
  for (auto& action : due) {
    // An action may tear the component down; the remaining ones are then dropped.
    if (destroyed_) break;
    action();
  }
  due.clear();
}

}  // namespace engine
