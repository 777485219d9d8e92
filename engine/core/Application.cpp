#include "engine/core/Application.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
Application* current = nullptr;

// Forgets the owners that are gone or have nothing left to run, then steps
// each active one. The steps go over a copy in `scratch`: a step may start
// work on another component, which joins `owners`.
template <class HasWork, class Step>
void StepOwners(std::vector<Ref<Component>>& owners, std::vector<Ref<Component>>& scratch, HasWork hasWork, Step step) {
  std::erase_if(owners, [&](const Ref<Component>& ref) { return !ref || !hasWork(*ref); });
  scratch.assign(owners.begin(), owners.end());
  for (Ref<Component>& ref : scratch) {
    if (Component* component = ref.Get(); component && component->isActiveAndEnabled()) step(*component);
  }
}

}  // namespace

Application::Application() {
  if (current) throw std::logic_error("only one Application may exist at a time");
  current = this;
  Time::Reset();
}

Application::~Application() {
  // Scenes go first: their OnDestroy hooks may still reach systems.
  scenes_.UnloadAll();
  systems_.clear();
  current = nullptr;
}

Application& Application::Current() {
  if (!current) throw std::logic_error("no Application exists");
  return *current;
}

bool Application::Exists() { return current != nullptr; }

void Application::RunFrame(float unscaledSeconds) {
  RunGameStages(unscaledSeconds);
  RunRenderStage();
}

void Application::RunGameStages(float unscaledSeconds) {
  Time::BeginFrame(unscaledSeconds);
  StepSystems(FrameStage::Input);
  StepSystems(FrameStage::HostMessages);
  scenes_.ProcessLoads(Time::frameCount());
  RunStarts();
  RunUpdates();
  RunRoutines();
  RunInvokes();
  StepSystems(FrameStage::Tweens);
  StepSystems(FrameStage::Animators);
  RunDestruction();
}

void Application::RunRenderStage() {
  StepSystems(FrameStage::Render);
  Log::Flush();  // the frame's lines in one write
}

void Application::StepSystems(FrameStage stage) {
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i].system->Step(stage);
}

void Application::QueueStart(Component& component) { pendingStart_.emplace_back(component); }

void Application::TrackRoutines(Component& component) {
  Ref<Component> ref(component);
  if (std::find(routineOwners_.begin(), routineOwners_.end(), ref) == routineOwners_.end()) {
    routineOwners_.push_back(ref);
  }
}

void Application::TrackInvokes(Component& component) {
  Ref<Component> ref(component);
  if (std::find(invokeOwners_.begin(), invokeOwners_.end(), ref) == invokeOwners_.end()) {
    invokeOwners_.push_back(ref);
  }
}

void Application::QueueDestroy(Object& object, float seconds) { pendingDestroy_.push_back({Ref<Object>(object), seconds, Time::frameCount()}); }

void Application::Quit(int exitCode) {
  quitRequested_ = true;
  exitCode_ = exitCode;
}

void Application::RunStarts() {
  // Starts may create components that start on the next frame. The two
  // lists trade places, each keeping its room, so no frame allocates.
  std::vector<Ref<Component>>& starting = scratch_;
  starting.clear();
  starting.swap(pendingStart_);
  for (Ref<Component>& ref : starting) {
    Component* component = ref.Get();
    if (!component) continue;
    // One disabled before its first frame is queued again when enabled.
    if (component->isActiveAndEnabled()) {
      component->RunStart();
      startedSinceWalk_ = true;
    }
  }
}

bool Application::MayUpdate(const Component& component) {
  return component.started_ && !component.destroyed_ && component.updates_;
}

void Application::WalkUpdaters() {
  updaters_.clear();
  walkedOrder_ = GameObject::OrderVersion();
  startedSinceWalk_ = false;
  // Inactive subtrees too: what is hidden now may be shown again without a
  // new walk.
  auto visit = [this](auto& self, GameObject& object) -> void {
    for (const auto& component : object.Components()) {
      if (MayUpdate(*component)) updaters_.emplace_back(component.get());
    }
    Transform& transform = object.transform();
    for (int i = 0; i < transform.childCount(); ++i) self(self, transform.GetChild(i).gameObject());
  };
  for (int s = 0; s < scenes_.sceneCount(); ++s) {
    Scene& scene = scenes_.GetSceneAt(s);
    for (int r = 0; r < scene.rootCount(); ++r) visit(visit, scene.GetRoot(r));
  }
}

void Application::CollectActiveComponents() {
  // The tree is walked again only when a component started or objects
  // changed places; otherwise the list of those that may update, kept in
  // tree order, gives this frame's by their flags.
  if (startedSinceWalk_ || walkedOrder_ != GameObject::OrderVersion()) WalkUpdaters();
  std::erase_if(updaters_, [](const Ref<Component>& ref) { return !ref || !MayUpdate(*ref); });
  frameComponents_.clear();
  gatheredVersion_ = GameObject::TreeVersion();
  for (const Ref<Component>& ref : updaters_) {
    if (ref->enabled_ && ref->gameObject().activeInHierarchy()) frameComponents_.push_back(ref);
  }
}

void Application::RunUpdates() {
  // Gathered at the start of the frame, as before any Update could change
  // the tree; changes made now count from the next frame.
  if (gatheredVersion_ != GameObject::TreeVersion()) CollectActiveComponents();
  for (std::size_t i = 0; i < frameComponents_.size(); ++i) {
    Component* component = frameComponents_[i].Get();
    if (component && component->updates_ && component->isActiveAndEnabled()) component->RunUpdate();
  }
}

void Application::RunRoutines() {
  const float scaled = Time::deltaTime();
  const float unscaled = Time::unscaledDeltaTime();
  const int frame = Time::frameCount();
  StepOwners(
      routineOwners_, scratch_, [](const Component& owner) { return owner.HasRoutines(); },
      [&](Component& owner) { owner.StepRoutines(scaled, unscaled, frame); });
}

void Application::RunInvokes() {
  const float scaled = Time::deltaTime();
  const int frame = Time::frameCount();
  StepOwners(
      invokeOwners_, scratch_, [](const Component& owner) { return owner.HasInvokes(); },
      [&](Component& owner) { owner.StepInvokes(scaled, frame, dueCalls_); });
}

void Application::RunDestruction() {
  const float scaled = Time::deltaTime();
  std::vector<Ref<Object>>& due = dueScratch_;
  due.clear();
  const int frame = Time::frameCount();
  for (PendingDestroy& pending : pendingDestroy_) {
    if (pending.queuedFrame != frame) pending.remaining -= scaled;
    if (pending.remaining <= kTimeEpsilon) {
      due.push_back(pending.target);
      pending.target = nullptr;
    }
  }
  std::erase_if(pendingDestroy_, [](const PendingDestroy& p) { return !p.target; });
  for (Ref<Object>& ref : due) {
    Object* object = ref.Get();
    if (!object) continue;  // already gone with its parent
    if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
      gameObject->DestroyNow();
    } else if (auto* component = dynamic_cast<Component*>(object)) {
      component->gameObject().DestroyComponentNow(*component);
    }
  }
}

}  // namespace engine
