/*
 * Builds, activates, messages and destroys the nodes of a scene tree. A node is owned by its
 * parent Transform or, at the root, by its Scene, and Place hands it over before its Transform is
 * activated. Activity is cached in each node: a change first refreshes the cache down the subtree,
 * and only then do hooks run. Destruction likewise runs the hooks while the tree is whole and
 * frees the node afterwards. Changes to activity or components raise the tree version, which tells
 * the frame loop to gather its components again.
 */
#include "engine/core/GameObject.h"

#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(std::string name, std::unique_ptr<Transform> transform) : name_(std::move(name)) {
  // The raw pointer is taken before ownership moves into components_, where the Transform must be
  // first. Its hooks wait for Place, when the node has a position in the tree.
  transform_ = transform.get();
  transform_->gameObject_ = this;
  components_.push_back(std::move(transform));
}

GameObject::~GameObject() {
  // Refs to this object or its components, used after this, name it.
  NoteName(*this, name_);
  for (const auto& component : components_) NoteName(*component, name_);
}

GameObject& GameObject::Create(std::string name, Transform* parent) {
  return Create(std::move(name), std::make_unique<Transform>(), parent);
}

GameObject& GameObject::Create(std::string name, std::unique_ptr<Transform> transform, Transform* parent,
                               Scene* scene) {
  std::unique_ptr<GameObject> object(new GameObject(std::move(name), std::move(transform)));
  return Place(std::move(object), parent, scene);
}

GameObject& GameObject::Place(std::unique_ptr<GameObject> object, Transform* parent, Scene* target) {
  // The object itself stays put on the heap, so this reference outlives the moves below.
  GameObject& placed = *object;
  if (parent) {
    parent->Attach(std::move(object));
  } else {
    // Used only without a parent: the given scene wins, then the active one. With neither, the
    // throw frees the object, which has not been handed over yet.
    Scene* scene = target;
    if (!scene && Application::Exists()) scene = Application::Current().Scenes().GetActiveScene();
    if (!scene) throw std::logic_error("GameObject::Create(" + placed.name() + "): no active scene");
    scene->AddRoot(std::move(object));
  }
  // Freshly placed objects have no components but their Transform, which
  // still deserves its Awake/OnEnable when active.
  if (placed.activeInHierarchy()) placed.transform_->Activate();
  return placed;
}

void GameObject::RefreshActiveInHierarchy() {
  const Transform* parent = transform_->parent();
  // Reads the parent's cached flag, so the parent must be refreshed first. Take A over B over C,
  // with B switched off itself: when A goes inactive, B was false already, the walk stops there,
  // and C is false too.
  const bool active = activeSelf_ && !destroyed_ && (!parent || parent->gameObject().activeInHierarchy_);
  if (active == activeInHierarchy_) return;  // then the children's states stand too
  activeInHierarchy_ = active;
  NoteTreeChange();
  for (const auto& child : transform_->children_) child->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  const bool before = activeInHierarchy_;
  activeSelf_ = active;
  // The whole subtree reads its new state before the first hook runs.
  RefreshActiveInHierarchy();
  // Under an inactive parent the effective state stays the same, so only activeSelf_ changes and
  // no hook runs.
  if (before != activeInHierarchy_) PropagateActivation(activeInHierarchy_);
}

void GameObject::PropagateActivation(bool becameActive) {
  // Index loops: hooks may add components or children as they run.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& component = *components_[i];
    if (becameActive) {
      // A component added by a hook was already activated in AddComponent; its flags make this
      // second call do nothing.
      component.Activate();
    } else {
      component.Deactivate();
    }
    // The nested SetActive has already sent its own hooks down the tree, so going on would deliver
    // outdated ones.
    if (becameActive != activeInHierarchy()) return;  // a hook flipped us back
  }
  for (std::size_t i = 0; i < transform_->children_.size(); ++i) {
    GameObject& child = *transform_->children_[i];
    // A child switched off itself did not change state, and neither did anything below it.
    if (child.activeSelf_ && !child.destroyed_) child.PropagateActivation(becameActive);
  }
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
  Component& added = *component;
  added.gameObject_ = this;
  components_.push_back(std::move(component));
  // Owner and list entry are set first because Awake and OnEnable may look up the object and its
  // components. On an inactive object, Awake waits until it becomes active.
  if (activeInHierarchy()) added.Activate();
  return added;
}

bool GameObject::HasReceiver(std::string_view method) const {
  for (const auto& component : components_) {
    if (component->destroyed_) continue;
    for (const Receiver& receiver : component->Receivers()) {
      if (receiver.name == method) return true;
    }
  }
  return false;
}

bool GameObject::SendMessage(std::string_view method, const MessageArg& arg, std::string_view context) {
  bool handled = false;
  Ref<GameObject> self(this);
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Ref<Component> component(components_[i].get());
    if (component->destroyed_) continue;
    for (const Receiver& receiver : component->Receivers()) {
      if (receiver.name != method) continue;
      receiver.call(*component, arg);
      handled = true;
      // The receiver may have destroyed this object or the component, so the loop leaves before
      // touching either again.
      if (!self || !component) return true;
    }
  }
  if (!handled) {
    std::string line = "SendMessage " + std::string(method) + " has no receiver on " + transform_->Path();
    if (!context.empty()) line += " (" + std::string(context) + ")";
    Log::Error(line);
  }
  return handled;
}

void GameObject::TearDownTree() {
  if (destroyed_) return;
  // Components first, then the children, while the tree is still whole.
  for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->TearDown();
  for (std::size_t i = 0; i < transform_->children_.size(); ++i) transform_->children_[i]->TearDownTree();
  // Set only after the hooks: Component::TearDown runs OnDisable only while the object still reads
  // as active.
  destroyed_ = true;
  activeInHierarchy_ = false;
  NoteTreeChange();  // the children, torn down above, read false already
}

void GameObject::DestroyNow() {
  if (!destroyed_) TearDownTree();
  Transform* parent = transform_->parent();
  // Releasing the owner frees this object and its subtree.
  if (parent) {
    // This object is gone once reset() returns, so no member may be used after it.
    parent->Detach(*this).reset();
  } else if (scene_) {
    scene_->RemoveRoot(*this).reset();
  }
}

void GameObject::DestroyComponentNow(Component& component) {
  // transform_ points at this component without owning it and would dangle.
  if (&component == transform_) {
    Log::Error("Destroying the Transform of " + name_ + " is not allowed");
    return;
  }
  component.TearDown();
  // Must come before the erase, which frees the component and ends the reference's validity.
  NoteName(component, name_);
  std::erase_if(components_, [&](const std::unique_ptr<Component>& c) { return c.get() == &component; });
  NoteTreeChange();
}

void GameObject::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (auto& child : transform_->children_) child->SetSceneRecursive(scene);
}

void Destroy(GameObject& object, float seconds) {
  if (Application::Exists()) {
    Application::Current().QueueDestroy(object, seconds);
  } else {
    // With no frame loop to queue on, destruction is immediate and `seconds` is ignored.
    object.DestroyNow();
  }
}

void Destroy(Component& component, float seconds) {
  if (Application::Exists()) {
    Application::Current().QueueDestroy(component, seconds);
  } else {
    component.gameObject().DestroyComponentNow(component);
  }
}

}  // namespace engine
