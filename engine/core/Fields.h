#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

// A prefab or scene file that does not describe what it should.
class PrefabError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The authored fields of one component in a prefab, handed to
// Component::Load. A field that refers to another node is a path relative to
// the prefab root ("" or "." is the root itself; "/a/b" starts from the
// roots of the scene), bound when instantiated.
// A field of the wrong type raises a PrefabError naming the file and field.
class Fields {
 public:
  Fields(const nlohmann::json& data, GameObject& root, std::string where);

  bool Has(const std::string& key) const;
  float Float(const std::string& key, float fallback = 0.0f) const;
  int Int(const std::string& key, int fallback = 0) const;
  bool Bool(const std::string& key, bool fallback = false) const;
  std::string String(const std::string& key, const std::string& fallback = "") const;
  glm::vec2 Vec2(const std::string& key, glm::vec2 fallback = glm::vec2(0.0f)) const;
  glm::vec3 Vec3(const std::string& key, glm::vec3 fallback = glm::vec3(0.0f)) const;
  glm::vec4 Vec4(const std::string& key, glm::vec4 fallback = glm::vec4(1.0f)) const;
  std::vector<std::string> Strings(const std::string& key) const;
  const nlohmann::json& Json(const std::string& key) const;

  // The node at the path stored under `key`; nullptr when the key is absent.
  // A path that names no node is a PrefabError.
  GameObject* Node(const std::string& key) const;
  std::vector<GameObject*> Nodes(const std::string& key) const;
  template <class T>
  Ref<T> Get(const std::string& key) const {
    GameObject* node = Node(key);
    if (!node) return nullptr;
    T* component = node->GetComponent<T>();
    if (!component) Fail(key, "node has no component of the expected type");
    return Ref<T>(component);
  }

  GameObject& Root() const { return root_; }
  const std::string& Where() const { return where_; }
  [[noreturn]] void Fail(const std::string& key, const std::string& problem) const;

 private:
  GameObject* Resolve(const std::string& key, const std::string& path) const;

  const nlohmann::json& data_;
  GameObject& root_;
  std::string where_;
};

}  // namespace engine
