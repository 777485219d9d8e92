#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Messages.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

// A node of a scene: a name, an active flag, a Transform (always its first
// component) and further components, which it owns.
class GameObject final : public Object {
 public:
  // Creates an active object under `parent`, or at the root of the active
  // scene when `parent` is null. The returned reference is valid for the
  // current call only; keep a Ref<GameObject>.
  static GameObject& Create(std::string name, Transform* parent = nullptr);
  // The same with a Transform subclass (RectTransform for UI nodes); a root
  // object goes into `scene` when given.
  static GameObject& Create(std::string name, std::unique_ptr<Transform> transform, Transform* parent,
                            Scene* scene = nullptr);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  // A new name changes which paths find the object.
  void name(std::string value) {
    name_ = std::move(value);
    NoteTreeChange();
  }
  int layer() const { return layer_; }
  void layer(int value) { layer_ = value; }

  bool activeSelf() const { return activeSelf_; }
  // Active itself and under active parents, and not destroyed. Kept up to
  // date by SetActive, reparenting and destruction, so reading it is free.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Runs OnEnable/OnDisable (and Awake the first time) down the tree.
  void SetActive(bool active);

  Transform& transform() const { return *transform_; }
  Scene* scene() const { return scene_; }

  template <class T>
  T* GetComponent() const {
    for (const auto& component : components_) {
      if (auto* typed = dynamic_cast<T*>(component.get()); typed && !component->destroyed_) return typed;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : components_) {
      if (auto* typed = dynamic_cast<T*>(component.get()); typed && !component->destroyed_) found.push_back(typed);
    }
    return found;
  }
  // Depth-first, this object first; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (int i = 0; i < transform_->childCount(); ++i) {
      if (T* found = transform_->GetChild(i).gameObject().GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    CollectInChildren<T>(found, includeInactive);
    return found;
  }

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    return static_cast<T&>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  Component& AddComponent(std::unique_ptr<Component> component);
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // Calls every receiver named `method` on this object's components. A name
  // with no receiver logs an error (mentioning `context` when given) and
  // changes nothing. Returns whether some receiver ran.
  bool SendMessage(std::string_view method, const MessageArg& arg = {}, std::string_view context = {});
  bool HasReceiver(std::string_view method) const;

  // Destruction, run by the frame loop: OnDisable/OnDestroy down the tree,
  // then the object leaves its parent and is freed.
  void DestroyNow();
  void DestroyComponentNow(Component& component);
  bool destroyed() const { return destroyed_; }

  // Changes whenever which components the frame loop updates, or their
  // order, may have changed (activation, reparenting, sibling order, a
  // component started, enabled, disabled or destroyed), so the loop
  // gathers them again only then.
  static std::uint64_t TreeVersion() { return treeVersion_; }
  // Called by the core on each such change.
  static void NoteTreeChange() { ++treeVersion_; }
  // Changes whenever objects that already existed may have changed places
  // in the tree order (reparenting, sibling order, a root moving to another
  // scene); new and destroyed objects leave the others' order alone.
  static std::uint64_t OrderVersion() { return orderVersion_; }
  static void NoteOrderChange() {
    ++orderVersion_;
    ++treeVersion_;
  }

 private:
  friend class Transform;
  friend class Scene;

  GameObject(std::string name, std::unique_ptr<Transform> transform);
  static GameObject& Place(std::unique_ptr<GameObject> object, Transform* parent, Scene* scene);
  void PropagateActivation(bool becameActive);
  // Recomputes activeInHierarchy_ from the parent's, and the children's
  // where this one changed.
  void RefreshActiveInHierarchy();
  void TearDownTree();
  void SetSceneRecursive(Scene* scene);
  template <class T>
  void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (T* own : GetComponents<T>()) found.push_back(own);
    for (int i = 0; i < transform_->childCount(); ++i) {
      transform_->GetChild(i).gameObject().CollectInChildren<T>(found, includeInactive);
    }
  }

  static inline std::uint64_t treeVersion_ = 0;
  static inline std::uint64_t orderVersion_ = 0;

  std::string name_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;  // the cache activeInHierarchy() reads
  bool destroyed_ = false;
  Scene* scene_ = nullptr;
  Transform* transform_ = nullptr;  // == components_[0]
  std::vector<std::unique_ptr<Component>> components_;
};

// Destroys `object` at the end of the frame, or after `seconds` of scaled time.
void Destroy(GameObject& object, float seconds = 0.0f);
void Destroy(Component& component, float seconds = 0.0f);

}  // namespace engine
