/*
 * Places a node in the tree and in space. Only the local position, rotation and scale are stored;
 * world values are worked out on each call by walking up the parents, and the world setters
 * convert back into the parent's space. SetParent moves ownership of the GameObject between child
 * lists and the scene's roots, using Detach and Attach, then restores the world placement if
 * asked.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

Transform& Transform::GetChild(int index) const {
  // at() throws std::out_of_range for a bad index; a negative one becomes a huge size_t and throws
  // too.
  return children_.at(static_cast<std::size_t>(index))->transform();
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Empty parts are skipped, so "a//b" finds the same node as "a/b".
    if (head.empty()) continue;
    const Transform* next = nullptr;
    // The first living child of that name is taken for good: a later sibling of the same name is
    // not tried, even if the rest of the path exists only below it.
    for (const auto& child : current->children_) {
      if (child->name() == head && !child->destroyed()) {
        next = &child->transform();
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
  }
  return const_cast<Transform*>(current);
}

int Transform::GetSiblingIndex() const {
  const auto& siblings = parent_ ? parent_->children_ : gameObject().scene()->roots_;
  for (std::size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i].get() == &gameObject()) return static_cast<int>(i);
  }
  return -1;
}

void Transform::SetAsLastSibling() {
  auto& siblings = parent_ ? parent_->children_ : gameObject().scene()->roots_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& o) { return o.get() == &gameObject(); });
  // Moves one entry to the end and keeps the order of the others: B in A B C D gives A C D B.
  if (it != siblings.end()) std::rotate(it, it + 1, siblings.end());
  GameObject::NoteOrderChange();
}

std::string Transform::Path() const {
  std::string path = gameObject().name();
  for (const Transform* up = parent_; up; up = up->parent_) path = up->gameObject().name() + "/" + path;
  return path;
}

glm::vec3 Transform::localEulerAngles() const { return glm::degrees(glm::eulerAngles(localRotation())); }

void Transform::localEulerAngles(const glm::vec3& degrees) { localRotation(glm::quat(glm::radians(degrees))); }

glm::mat4 Transform::LocalMatrix() const {
  Settle();
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
  m *= glm::mat4_cast(localRotation_);
  return glm::scale(m, localScale_);
}

glm::mat4 Transform::localToWorldMatrix() const {
  return parent_ ? parent_->localToWorldMatrix() * LocalMatrix() : LocalMatrix();
}

glm::vec3 Transform::position() const { return glm::vec3(localToWorldMatrix()[3]); }

void Transform::position(const glm::vec3& world) {
  // An owed pose is written first, or it would later overwrite the value set here.
  Settle();
  localPosition_ = parent_ ? glm::vec3(glm::inverse(parent_->localToWorldMatrix()) * glm::vec4(world, 1.0f)) : world;
}

glm::quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation() : localRotation(); }

void Transform::rotation(const glm::quat& world) {
  Settle();
  localRotation_ = parent_ ? glm::inverse(parent_->rotation()) * world : world;
}

glm::vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale() : localScale(); }

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // Runs before anything is changed, so a refused move leaves the tree as it was. The node itself
  // is refused as parent too.
  for (const Transform* up = newParent; up; up = up->parent_) {
    if (up == this) throw std::logic_error("SetParent: " + Path() + " cannot go under its own descendant");
  }
  GameObject& self = gameObject();
  // Read while the old parent is still linked, since Detach clears parent_ and these walk up
  // through it.
  const glm::vec3 worldPos = position();
  const glm::quat worldRot = rotation();
  const glm::vec3 worldScale = lossyScale();
  const bool wasActive = self.activeInHierarchy();

  std::unique_ptr<GameObject> owned = parent_ ? parent_->Detach(self) : self.scene()->RemoveRoot(self);
  if (newParent) {
    newParent->Attach(std::move(owned));
  } else {
    self.scene()->AddRoot(std::move(owned));
  }
  if (worldPositionStays) {
    position(worldPos);
    rotation(worldRot);
    const glm::vec3 parentScale = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
    // World scale 2 under a parent scale of -4 gives 2 / 4 * -1 = -0.5. The floor of 1e-6 avoids a
    // division by zero when the parent's scale is 0.
    localScale_ = worldScale / glm::max(glm::abs(parentScale), glm::vec3(1e-6f)) * glm::sign(parentScale);
  }
  GameObject::NoteOrderChange();
  const bool nowActive = self.activeInHierarchy();
  if (wasActive != nowActive) self.PropagateActivation(nowActive);
}

// The child must be one of this node's own. The returned pointer is its only owner, so dropping it
// frees the object.
std::unique_ptr<GameObject> Transform::Detach(GameObject& child) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == &child; });
  std::unique_ptr<GameObject> owned = std::move(*it);
  children_.erase(it);
  GameObject::NoteTreeChange();
  child.transform().parent_ = nullptr;
  child.RefreshActiveInHierarchy();
  return owned;
}

void Transform::Attach(std::unique_ptr<GameObject> child) {
  child->transform().parent_ = this;
  child->RefreshActiveInHierarchy();
  child->SetSceneRecursive(gameObject().scene());
  children_.push_back(std::move(child));
  GameObject::NoteTreeChange();
}

}  // namespace engine
