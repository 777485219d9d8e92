#pragma once

#include <cstdint>
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"

namespace engine {

class Component;
class GameObject;

// The points of a frame at which engine systems outside the core step.
enum class FrameStage { Input, HostMessages, Tweens, Animators, Render };

// An engine service stepped by the frame loop (input, tweens, animators,
// renderer…). It is told every stage and acts on the ones it cares about.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void Step(FrameStage stage) = 0;
};

// The frame loop and the owner of the scenes and engine systems. One exists
// at a time (tests make their own); `Current()` reaches it.
//
// RunFrame(dt) does, in order: input → host messages → scene load
// completions → Start of new components → Update → routines → delayed calls
// → tweens → animators → end-of-frame destruction → render.
class Application {
 public:
  Application();
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  static Application& Current();
  static bool Exists();

  SceneManager& Scenes() { return scenes_; }
  void RunFrame(float unscaledSeconds);
  // RunFrame in its two parts: everything before the render, and the render.
  // A window steps its first frame's game while its renderer is still being
  // made, and renders it once the renderer is there.
  void RunGameStages(float unscaledSeconds);
  void RunRenderStage();

  // Adds a system; systems are stepped in the order they were added.
  template <class T>
  T& AddSystem(std::unique_ptr<T> system) {
    T& added = *system;
    systems_.push_back({typeid(T), std::move(system)});
    return added;
  }
  template <class T>
  T* System() const {
    for (const auto& entry : systems_) {
      if (entry.type == typeid(T)) return static_cast<T*>(entry.system.get());
    }
    return nullptr;
  }

  // Called by the core: bookkeeping of components that need a frame stage.
  void QueueStart(Component& component);
  void TrackRoutines(Component& component);
  void TrackInvokes(Component& component);
  void QueueDestroy(Object& object, float seconds);

  // Asks the loop driver to stop after this frame with `exitCode`.
  void Quit(int exitCode = 0);
  bool quitRequested() const { return quitRequested_; }
  int exitCode() const { return exitCode_; }

 private:
  struct SystemEntry {
    std::type_index type;
    std::unique_ptr<EngineSystem> system;
  };
  struct PendingDestroy {
    Ref<Object> target;
    float remaining;
    int queuedFrame;
  };

  void StepSystems(FrameStage stage);
  void RunStarts();
  void RunUpdates();
  void RunRoutines();
  void RunInvokes();
  void RunDestruction();
  void CollectActiveComponents();
  void WalkUpdaters();
  // May still update some day: started, not destroyed, Update not found empty.
  static bool MayUpdate(const Component& component);

  SceneManager scenes_;
  std::vector<SystemEntry> systems_;
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Ref<Component>> routineOwners_;
  std::vector<Ref<Component>> invokeOwners_;
  std::vector<PendingDestroy> pendingDestroy_;
  std::vector<Ref<Component>> frameComponents_;  // gathered again when the tree changed
  std::vector<Ref<Component>> scratch_;       // one stage's working copy; never two at once
  std::vector<Ref<Object>> dueScratch_;       // what this frame's destruction frees
  std::vector<std::function<void()>> dueCalls_;  // one component's delayed calls due now
  std::uint64_t gatheredVersion_ = ~std::uint64_t{0};  // GameObject::TreeVersion() they reflect
  // Every component that may update, shown or not, in tree order; walked
  // again only when one started or objects changed places.
  std::vector<Ref<Component>> updaters_;
  std::uint64_t walkedOrder_ = ~std::uint64_t{0};  // GameObject::OrderVersion() it reflects
  bool startedSinceWalk_ = true;
  bool quitRequested_ = false;
  int exitCode_ = 0;
};

}  // namespace engine
