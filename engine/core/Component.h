#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Messages.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Fields;
class GameObject;
class Transform;

// A behaviour attached to a GameObject. Lifecycle, in order:
//   Awake      once, when the component first exists in an active object
//   OnEnable   each time it becomes active and enabled
//   Start      once, before its first Update (at the start of a later frame)
//   Update     every frame while active and enabled
//   OnDisable  each time it stops being active and enabled
//   OnDestroy  once, when it is destroyed (only if Awake ran)
// Routines and delayed calls belong to the component: they stop when its
// object is deactivated and die with it.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;

  bool enabled() const { return enabled_; }
  void enabled(bool value);
  bool isActiveAndEnabled() const;

  // Methods that clips and the host may call by name; empty by default.
  virtual const ReceiverTable& Receivers() const;
  // Reads the component's authored fields from a prefab (before Awake).
  virtual void Load(const Fields& fields);
  // Registered type name, for logs and dumps.
  std::string TypeName() const;

  // Starts `routine` under `name`: it runs at once up to its first wait.
  void StartRoutine(std::string_view name, Routine routine);
  // Stops every routine started under `name`.
  void StopRoutine(std::string_view name);
  void StopAllRoutines();
  bool IsRoutineRunning(std::string_view name) const;

  // Calls `action` after `seconds` of scaled time (at the earliest next frame).
  void Invoke(std::function<void()> action, float seconds);
  void CancelInvokes();

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The default does nothing and says so, and the loop stops calling it.
  virtual void Update() { updates_ = false; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class Application;

  struct RoutineSlot {
    std::string name;
    Routine routine;
    bool stopped = false;
    bool running = false;  // its body is on the stack: never freed then
  };
  struct DelayedCall {
    float remaining;
    int queuedFrame;
    std::function<void()> action;
    bool due = false;
  };

  void Activate();    // object became active in hierarchy
  void Deactivate();  // object stops being active in hierarchy
  void TearDown();    // destruction: OnDisable/OnDestroy as due
  void RunStart();
  void RunUpdate() { Update(); }
  void StepRoutines(float scaledDelta, float unscaledDelta, int frame);
  // `due` is the caller's to reuse from frame to frame, so that calls come
  // due without an allocation.
  void StepInvokes(float scaledDelta, int frame, std::vector<std::function<void()>>& due);
  void Run(RoutineSlot& slot);
  // A slot for a new routine: an ended one's when there is one.
  std::unique_ptr<RoutineSlot> TakeSlot(std::string_view name, Routine routine);
  void PruneRoutines();
  bool HasRoutines() const { return !routines_.empty(); }
  bool HasInvokes() const { return !invokes_.empty(); }

  GameObject* gameObject_ = nullptr;  // the owner; set when attached
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool destroyed_ = false;
  bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
  bool updates_ = true;         // false once the default Update ran
  std::vector<std::unique_ptr<RoutineSlot>> routines_;  // slots never move
  std::vector<std::unique_ptr<RoutineSlot>> spareSlots_;  // of ended routines, for the next ones
  std::vector<DelayedCall> invokes_;
};

}  // namespace engine
