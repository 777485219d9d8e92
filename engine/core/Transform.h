#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace engine {

class GameObject;

// A pose owed to some nodes and written only when one of them is looked at.
// An animator keeps the pose of its last step here instead of writing it
// every frame: a run with no window may never look at it.
class DeferredPose {
 public:
  bool owed() const { return owed_; }
  // Writes the owed pose onto its nodes.
  virtual void Settle() = 0;
  // From now on every pose is written when it is taken (two owners of one
  // node could otherwise settle in a different order than they stepped).
  void WriteAtOnce() {
    atOnce_ = true;
    if (owed_) Settle();
  }

 protected:
  ~DeferredPose() = default;
  bool owed_ = false;
  bool atOnce_ = false;
};

// Placement in the tree. A Transform owns its children's GameObjects in
// order; root objects are owned by their Scene.
class Transform : public Component {
 public:
  Transform() = default;

  Transform* parent() const { return parent_; }
  // Moves this object under `newParent` (nullptr: to the root of its scene).
  // With worldPositionStays the world placement is kept, otherwise the local.
  void SetParent(Transform* newParent, bool worldPositionStays = true);

  int childCount() const { return static_cast<int>(children_.size()); }
  Transform& GetChild(int index) const;
  // Finds a descendant by a path of names such as "power/powerTouch"; an
  // empty path finds this transform. Inactive objects are found too.
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetAsLastSibling();
  // Path of names from the scene root ("Canvas/panelRoot/mainuiPanel").
  std::string Path() const;

  // Every read and write of the placement first settles a pose owed to this
  // node, so that it always shows the latest one.
  const glm::vec3& localPosition() const {
    Settle();
    return localPosition_;
  }
  void localPosition(const glm::vec3& value) {
    Settle();
    localPosition_ = value;
  }
  const glm::quat& localRotation() const {
    Settle();
    return localRotation_;
  }
  void localRotation(const glm::quat& value) {
    Settle();
    localRotation_ = value;
  }
  // Local rotation as Euler angles in degrees (x, y, z).
  glm::vec3 localEulerAngles() const;
  void localEulerAngles(const glm::vec3& degrees);
  const glm::vec3& localScale() const {
    Settle();
    return localScale_;
  }
  void localScale(const glm::vec3& value) {
    Settle();
    localScale_ = value;
  }

  glm::vec3 position() const;
  void position(const glm::vec3& world);
  glm::quat rotation() const;
  void rotation(const glm::quat& world);
  glm::vec3 lossyScale() const;

  glm::mat4 localToWorldMatrix() const;
  glm::mat4 LocalMatrix() const;

  // Who owes this node a pose (nullptr for none); one at most. Not owned:
  // the owner takes itself off before it goes.
  DeferredPose* poseOwner() const { return poseOwner_; }
  void poseOwner(DeferredPose* owner) { poseOwner_ = owner; }

 private:
  friend class GameObject;
  friend class Scene;

  std::unique_ptr<GameObject> Detach(GameObject& child);
  void Attach(std::unique_ptr<GameObject> child);
  void Settle() const {
    if (poseOwner_ && poseOwner_->owed()) poseOwner_->Settle();
  }

  Transform* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  DeferredPose* poseOwner_ = nullptr;
};

}  // namespace engine
