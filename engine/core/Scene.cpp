/*
 * Keeps one scene's root objects: AddRoot and RemoveRoot move ownership of a root in and out, Find
 * starts a path lookup at the roots, and the destructor runs DestroyAll.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() { DestroyAll(); }

GameObject* Scene::Find(std::string_view path) const {
  std::size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (const auto& root : roots_) {
    if (root->name() != head || root->destroyed()) continue;
    if (slash == std::string_view::npos) return root.get();
    // When the rest of the path isn't below this root, the loop goes on to later roots of the same
    // name.
    if (Transform* found = root->transform().Find(path.substr(slash + 1))) return &found->gameObject();
  }
  return nullptr;
}

// The loop ends only because DestroyNow takes the root out of roots_, last root first.
void Scene::DestroyAll() {
  while (!roots_.empty()) roots_.back()->DestroyNow();
}

void Scene::AddRoot(std::unique_ptr<GameObject> object) {
  object->SetSceneRecursive(this);
  roots_.push_back(std::move(object));
  GameObject::NoteTreeChange();
}

std::unique_ptr<GameObject> Scene::RemoveRoot(GameObject& object) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == &object; });
  std::unique_ptr<GameObject> owned = std::move(*it);
  roots_.erase(it);
  GameObject::NoteTreeChange();
  return owned;
}

}  // namespace engine
