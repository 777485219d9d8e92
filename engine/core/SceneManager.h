#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Scene;

enum class LoadSceneMode { Single, Additive };

// A pending scene load. It completes on a later frame; with
// allowSceneActivation false it waits (at progress 0.9) until allowed.
class AsyncOperation {
 public:
  bool isDone() const { return done_; }
  float progress() const { return done_ ? 1.0f : 0.9f; }
  bool allowSceneActivation = true;
  // Called on the main thread between frames when the scene is in place;
  // a callback added after completion runs at once.
  void completed(std::function<void(AsyncOperation&)> callback);

 private:
  friend class SceneManager;
  std::string sceneName_;
  LoadSceneMode mode_ = LoadSceneMode::Additive;
  bool done_ = false;
  int requestedFrame_ = 0;
  std::vector<std::function<void(AsyncOperation&)>> callbacks_;
};

// Owns the loaded scenes. One of them is active: new objects go there.
// Objects marked DontDestroyOnLoad live in a scene of their own that a
// single-mode load never unloads.
class SceneManager {
 public:
  // Fills a new scene from its asset; returns false when there is none.
  using SceneLoader = std::function<bool(Scene& scene, const std::string& name)>;

  SceneManager();
  ~SceneManager();

  void SetLoader(SceneLoader loader) { loader_ = std::move(loader); }

  // An empty scene, made active when no scene is active yet.
  Scene& CreateScene(const std::string& name);
  // Loads `name` now (single mode unloads every other scene first).
  Scene* LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                 LoadSceneMode mode = LoadSceneMode::Additive);

  Scene* GetActiveScene() const { return active_; }
  bool SetActiveScene(Scene* scene);
  Scene* GetSceneByName(const std::string& name) const;
  int sceneCount() const { return static_cast<int>(scenes_.size()); }
  Scene& GetSceneAt(int index) const { return *scenes_[static_cast<std::size_t>(index)]; }

  void DontDestroyOnLoad(GameObject& root);
  Scene& PersistentScene();

  // Frame stage: completes pending loads requested on earlier frames.
  void ProcessLoads(int frame);
  // Destroys every scene (application shutdown).
  void UnloadAll();

 private:
  Scene* Load(const std::string& name, LoadSceneMode mode);
  void UnloadAllBut(const Scene* keep);

  SceneLoader loader_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* active_ = nullptr;
  Scene* persistent_ = nullptr;
  std::vector<std::shared_ptr<AsyncOperation>> pending_;
};

}  // namespace engine
