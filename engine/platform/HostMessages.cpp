/*
 * Carries messages from a locked queue to root objects: Post appends under the mutex, and Step
 * takes the whole queue at one frame stage and delivers it in posting order.
 */
#include "engine/platform/HostMessages.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

// The first match in scene and root order wins, so of several roots with one name a single object
// gets the message.
GameObject* FindRoot(SceneManager& scenes, const std::string& name) {
  for (int s = 0; s < scenes.sceneCount(); ++s) {
    Scene& scene = scenes.GetSceneAt(s);
    if (!scene.isLoaded()) continue;
    for (int r = 0; r < scene.rootCount(); ++r) {
      GameObject& root = scene.GetRoot(r);
      if (!root.destroyed() && root.name() == name) return &root;
    }
  }
  return nullptr;
}

}  // namespace

HostMessages& HostMessages::Of(Application& app) {
  if (HostMessages* existing = app.System<HostMessages>()) return *existing;
  // The constructor is private, which rules out std::make_unique here.
  return app.AddSystem(std::unique_ptr<HostMessages>(new HostMessages(app)));
}

void HostMessages::Post(std::string objectName, std::string method, std::string arg) {
  std::lock_guard lock(mutex_);
  queue_.push_back({std::move(objectName), std::move(method), std::move(arg)});
}

std::size_t HostMessages::Pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

void HostMessages::Step(FrameStage stage) {
  if (stage != FrameStage::HostMessages) return;
  std::vector<Message> batch;
  {
    std::lock_guard lock(mutex_);
    // Delivery happens after the lock is released, so a handler may call Post without deadlocking
    // on the mutex.
    batch.swap(queue_);
  }
  for (const Message& message : batch) Deliver(message);
}

void HostMessages::Deliver(const Message& message) {
  GameObject* target = FindRoot(app_.Scenes(), message.objectName);
  if (!target) {
    Log::Warn("host message " + message.method + " dropped: no object named " + message.objectName);
    return;
  }
  target->SendMessage(message.method, message.arg, "host message");
}

}  // namespace engine
