/*
 * Reads typed values from one component's JSON data and turns node paths into GameObject pointers.
 * The scalar and vector getters share one pattern: an absent key gives the fallback, while a
 * present value of the wrong kind goes to Fail, which throws. Node and Nodes read their paths
 * through String and Strings, then hand them to Resolve, so path rules live in one place.
 */
#include "engine/core/Fields.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

template <int N>
glm::vec<N, float> ReadVector(const Fields& fields, const nlohmann::json& value, const std::string& key) {
  // The length must match exactly: [1, 2] read as a Vec3 is an error, not padded with zero. Fail
  // does not return, so the loop below can index freely.
  if (!value.is_array() || value.size() != N) fields.Fail(key, "expected an array of " + std::to_string(N) + " numbers");
  glm::vec<N, float> result(0.0f);
  for (int i = 0; i < N; ++i) {
    if (!JsonText::IsFloat(value[static_cast<std::size_t>(i)])) fields.Fail(key, "expected numbers a float can hold");
    result[i] = value[static_cast<std::size_t>(i)].get<float>();
  }
  return result;
}

}  // namespace

// The JSON and the root are kept by reference and must outlive this object; only the location text
// is owned.
Fields::Fields(const nlohmann::json& data, GameObject& root, std::string where)
    : data_(data), root_(root), where_(std::move(where)) {}

void Fields::Fail(const std::string& key, const std::string& problem) const {
  // With where_ "enemy" and key "speed" the text reads "enemy: field 'speed': expected a number".
  throw PrefabError(where_ + ": field '" + key + "': " + problem);
}

bool Fields::Has(const std::string& key) const { return data_.is_object() && data_.contains(key); }

const nlohmann::json& Fields::Json(const std::string& key) const {
  // Static because the result is a reference. An absent key and a key holding null look the same
  // to the caller.
  static const nlohmann::json null;
  return Has(key) ? data_.at(key) : null;
}

float Fields::Float(const std::string& key, float fallback) const {
  if (!Has(key)) return fallback;
  if (!data_.at(key).is_number()) Fail(key, "expected a number");
  // Checked apart from the type so the error tells a wrong kind of value from one that is too
  // large.
  if (!JsonText::IsFloat(data_.at(key))) Fail(key, "the number is beyond the float range");
  return data_.at(key).get<float>();
}

int Fields::Int(const std::string& key, int fallback) const {
  if (!Has(key)) return fallback;
  // A number written as 3.0 is stored as floating point and is refused here.
  if (!data_.at(key).is_number_integer()) Fail(key, "expected an integer");
  if (!JsonText::IsInt(data_.at(key))) Fail(key, "the integer is beyond the int range");
  return data_.at(key).get<int>();
}

bool Fields::Bool(const std::string& key, bool fallback) const {
  if (!Has(key)) return fallback;
  if (!data_.at(key).is_boolean()) Fail(key, "expected true or false");
  return data_.at(key).get<bool>();
}

std::string Fields::String(const std::string& key, const std::string& fallback) const {
  if (!Has(key)) return fallback;
  if (!data_.at(key).is_string()) Fail(key, "expected a string");
  return data_.at(key).get<std::string>();
}

glm::vec2 Fields::Vec2(const std::string& key, glm::vec2 fallback) const {
  return Has(key) ? ReadVector<2>(*this, data_.at(key), key) : fallback;
}

glm::vec3 Fields::Vec3(const std::string& key, glm::vec3 fallback) const {
  return Has(key) ? ReadVector<3>(*this, data_.at(key), key) : fallback;
}

glm::vec4 Fields::Vec4(const std::string& key, glm::vec4 fallback) const {
  return Has(key) ? ReadVector<4>(*this, data_.at(key), key) : fallback;
}

std::vector<std::string> Fields::Strings(const std::string& key) const {
  std::vector<std::string> result;
  if (!Has(key)) return result;
  const auto& value = data_.at(key);
  if (!value.is_array()) Fail(key, "expected an array of strings");
  for (const auto& item : value) {
    if (!item.is_string()) Fail(key, "expected an array of strings");
    result.push_back(item.get<std::string>());
  }
  return result;
}

// Never returns null, since a failed search throws. "/hud/score" drops the slash and looks up
// "hud/score" in the root's scene, which also fails when the root has no scene; "hud/score" is
// searched from the root's Transform.
GameObject* Fields::Resolve(const std::string& key, const std::string& path) const {
  if (path.empty() || path == ".") return &root_;
  if (path.front() == '/') {
    GameObject* found = root_.scene() ? root_.scene()->Find(std::string_view(path).substr(1)) : nullptr;
    if (!found) Fail(key, "no node at scene path '" + path + "'");
    return found;
  }
  Transform* found = root_.transform().Find(path);
  if (!found) Fail(key, "no node at path '" + path + "'");
  return &found->gameObject();
}

GameObject* Fields::Node(const std::string& key) const {
  // An explicit null counts as absent here, unlike in the scalar getters, where it is a type
  // error.
  if (!Has(key) || data_.at(key).is_null()) return nullptr;
  return Resolve(key, String(key));
}

std::vector<GameObject*> Fields::Nodes(const std::string& key) const {
  std::vector<GameObject*> nodes;
  // Keeps the order of the paths, and one bad path fails the whole list.
  for (const std::string& path : Strings(key)) nodes.push_back(Resolve(key, path));
  return nodes;
}

}  // namespace engine
