#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Transform;

// A loaded scene: a name and the root objects it owns, in order.
class Scene {
 public:
  explicit Scene(std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  bool isLoaded() const { return loaded_; }
  void MarkLoaded() { loaded_ = true; }

  int rootCount() const { return static_cast<int>(roots_.size()); }
  GameObject& GetRoot(int index) const { return *roots_[static_cast<std::size_t>(index)]; }
  // A root object by name, or a path below it ("Canvas/panelRoot").
  GameObject* Find(std::string_view path) const;
  // Runs OnDisable/OnDestroy of every object and frees them.
  void DestroyAll();

 private:
  friend class GameObject;
  friend class Transform;
  friend class SceneManager;

  void AddRoot(std::unique_ptr<GameObject> object);
  std::unique_ptr<GameObject> RemoveRoot(GameObject& object);

  std::string name_;
  bool loaded_ = false;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace engine
