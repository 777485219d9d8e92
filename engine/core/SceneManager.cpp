/*
 * Owns the loaded scenes and swaps them, at once through LoadScene or later through a queue.
 * LoadSceneAsync only files a request; ProcessLoads takes those of earlier frames and hands them
 * to Load, the path LoadScene uses too. Load drops the old scenes in single mode, adds an empty
 * one and lets the loader fill it. The active and persistent pointers refer into the owned list,
 * so unloading clears them before their scene is freed.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

void AsyncOperation::completed(std::function<void(AsyncOperation&)> callback) {
  if (done_) {
    callback(*this);
  } else {
    callbacks_.push_back(std::move(callback));
  }
}

SceneManager::SceneManager() = default;

SceneManager::~SceneManager() { UnloadAll(); }

Scene& SceneManager::CreateScene(const std::string& name) {
  scenes_.push_back(std::make_unique<Scene>(name));
  Scene& scene = *scenes_.back();
  scene.MarkLoaded();
  if (!active_) active_ = &scene;
  return scene;
}

Scene* SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) { return Load(name, mode); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  auto operation = std::make_shared<AsyncOperation>();
  operation->sceneName_ = name;
  operation->mode_ = mode;
  operation->requestedFrame_ = Time::frameCount();
  pending_.push_back(operation);
  return operation;
}

bool SceneManager::SetActiveScene(Scene* scene) {
  if (!scene || !scene->isLoaded()) return false;
  active_ = scene;
  return true;
}

Scene* SceneManager::GetSceneByName(const std::string& name) const {
  for (const auto& scene : scenes_) {
    if (scene->name() == name) return scene.get();
  }
  return nullptr;
}

Scene& SceneManager::PersistentScene() {
  if (!persistent_) {
    scenes_.push_back(std::make_unique<Scene>("DontDestroyOnLoad"));
    persistent_ = scenes_.back().get();
    persistent_->MarkLoaded();
  }
  return *persistent_;
}

void SceneManager::DontDestroyOnLoad(GameObject& root) {
  if (root.transform().parent()) {
    Log::Warn("DontDestroyOnLoad only works for root objects: " + root.name());
    return;
  }
  Scene& persistent = PersistentScene();
  if (root.scene() == &persistent) return;
  persistent.AddRoot(root.scene()->RemoveRoot(root));
  GameObject::NoteOrderChange();
}

void SceneManager::ProcessLoads(int frame) {
  // Completions run callbacks that may request further loads: take a batch.
  std::vector<std::shared_ptr<AsyncOperation>> ready;
  for (auto& operation : pending_) {
    // A load requested during frame 10 is taken at frame 11 at the earliest; one held back by
    // allowSceneActivation stays queued.
    if (operation->requestedFrame_ < frame && operation->allowSceneActivation) ready.push_back(operation);
  }
  std::erase_if(pending_, [&](const auto& op) { return std::find(ready.begin(), ready.end(), op) != ready.end(); });
  for (auto& operation : ready) {
    Load(operation->sceneName_, operation->mode_);
    operation->done_ = true;
    // done_ is already set, so a callback that calls completed() again has its argument run at
    // once, and the list being walked does not grow.
    auto callbacks = std::move(operation->callbacks_);
    for (auto& callback : callbacks) callback(*operation);
  }
}

Scene* SceneManager::Load(const std::string& name, LoadSceneMode mode) {
  if (mode == LoadSceneMode::Single) UnloadAllBut(persistent_);
  scenes_.push_back(std::make_unique<Scene>(name));
  Scene* scene = scenes_.back().get();
  // The scene counts as loaded while its objects wake, so that objects they
  // create land in it if it is the active one.
  scene->MarkLoaded();
  if (mode == LoadSceneMode::Single || !active_) active_ = scene;
  // A failed load is only logged: the empty scene stays listed and is still returned, and in
  // single mode the former scenes are already gone.
  if (!loader_ || !loader_(*scene, name)) {
    Log::Error("Scene '" + name + "' couldn't be loaded");
  }
  return scene;
}

void SceneManager::UnloadAllBut(const Scene* keep) {
  std::vector<std::unique_ptr<Scene>> kept;
  for (auto& scene : scenes_) {
    if (scene.get() == keep) kept.push_back(std::move(scene));
  }
  std::vector<std::unique_ptr<Scene>> dropping;
  for (auto& scene : scenes_) {
    if (scene) dropping.push_back(std::move(scene));
  }
  // The list and the active pointer are settled before anything is destroyed, so OnDestroy code
  // that asks the manager finds only the kept scene and no active one.
  scenes_ = std::move(kept);
  active_ = nullptr;
  dropping.clear();  // OnDestroy of every object in them
}

void SceneManager::UnloadAll() {
  // Scenes go last to first, each off the list before it is freed. The loop also catches a scene
  // created by an OnDestroy, and clearing the queue last drops loads requested meanwhile.
  while (!scenes_.empty()) {
    std::unique_ptr<Scene> last = std::move(scenes_.back());
    scenes_.pop_back();
    if (last.get() == active_) active_ = nullptr;
    if (last.get() == persistent_) persistent_ = nullptr;
    last.reset();
  }
  pending_.clear();
}

}  // namespace engine
