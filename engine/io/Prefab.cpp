#include "engine/io/Prefab.h"

#include <map>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Depth starts at 0 in the outer file and grows by one per placed prefab, so a node at depth 15
// may place another and one at depth 16 throws.
constexpr int kMaxNesting = 16;  // prefabs placing prefabs: guards a cycle
// Nodes below nodes in one file (the shipped ones use 5). Validate recurses
// once per level, and Build walks only validated trees, a file placed in
// another at most kMaxNesting deep: this bounds the stack of both.
constexpr int kMaxNodeDepth = 64;

// A key left out arrives as null and takes the fallback; the element types were checked by
// Validate.
glm::vec2 ReadVec2(const nlohmann::json& value, glm::vec2 fallback) {
  if (!value.is_array() || value.size() != 2) return fallback;
  return {value[0].get<float>(), value[1].get<float>()};
}

glm::vec3 ReadVec3(const nlohmann::json& value, glm::vec3 fallback) {
  if (!value.is_array() || value.size() != 3) return fallback;
  return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
}

std::unique_ptr<Transform> MakeTransform(const nlohmann::json& node) {
  if (!node.contains("rect")) return std::make_unique<Transform>();
  auto rect = std::make_unique<RectTransform>();
  const auto& r = node.at("rect");
  rect->anchorMin = ReadVec2(r.value("anchorMin", nlohmann::json()), rect->anchorMin);
  rect->anchorMax = ReadVec2(r.value("anchorMax", nlohmann::json()), rect->anchorMax);
  rect->pivot = ReadVec2(r.value("pivot", nlohmann::json()), rect->pivot);
  rect->anchoredPosition = ReadVec2(r.value("pos", nlohmann::json()), rect->anchoredPosition);
  rect->sizeDelta = ReadVec2(r.value("size", nlohmann::json()), rect->sizeDelta);
  return rect;
}

// Keys left out change nothing, so a node that places a prefab overrides only the parts of the
// placement it writes itself.
void ApplyPlacement(const nlohmann::json& node, Transform& transform) {
  if (node.contains("position")) transform.localPosition(ReadVec3(node["position"], glm::vec3(0.0f)));
  if (node.contains("rotation")) transform.localEulerAngles(ReadVec3(node["rotation"], glm::vec3(0.0f)));
  if (node.contains("scale")) transform.localScale(ReadVec3(node["scale"], glm::vec3(1.0f)));
}

bool IsNumberArray(const nlohmann::json& value, std::size_t size) {
  if (!value.is_array() || value.size() != size) return false;
  for (const auto& item : value) {
    if (!JsonText::IsFloat(item)) return false;
  }
  return true;
}

// A node's name for messages, whatever the node holds.
std::string NameOf(const nlohmann::json& node) {
  // Runs before Validate has accepted the node, to supply its `where` argument, so it can't assume
  // an object or a string.
  if (!node.is_object()) return "?";
  auto name = node.find("name");
  return name != node.end() && name->is_string() ? name->get<std::string>() : "?";
}

nlohmann::json ParseTree(const std::string& text, const std::string& file) {
  try {
    return JsonText::Parse(text, file);
  } catch (const JsonText::Error& error) {
    throw PrefabError(error.what());
  }
}

// What was made of a file, kept with the text it was made from: a file read
// again unchanged is not parsed or checked again, and one whose stamp says
// it has not changed is not even read. Main thread only.
template <class T>
struct Parsed {
  std::string text;
  std::shared_ptr<const T> made;
  std::optional<Resources::Stamp> stamp;  // taken before the text was read
};
template <class T>
std::map<std::string, Parsed<T>>& Cache() {
  static std::map<std::string, Parsed<T>> cache;
  return cache;
}

// What was made of `file`, when its stamp shows it unchanged since.
template <class T>
std::shared_ptr<const T> Unchanged(const std::string& file, const std::optional<Resources::Stamp>& stamp) {
  auto& cache = Cache<T>();
  auto it = cache.find(file);
  if (it == cache.end() || !stamp || !it->second.stamp) return nullptr;
  return Resources::Unchanged(*it->second.stamp, *stamp) ? it->second.made : nullptr;
}

// The cached result for `file` when its text is still `text`, else nullptr;
// a hit takes `stamp` as the file's latest.
template <class T>
std::shared_ptr<const T> Cached(const std::string& file, const std::string& text,
                                const std::optional<Resources::Stamp>& stamp) {
  auto& cache = Cache<T>();
  auto it = cache.find(file);
  if (it == cache.end() || it->second.text != text) return nullptr;
  it->second.stamp = stamp;
  return it->second.made;
}

}  // namespace

std::shared_ptr<const Prefab> Prefab::Load(const std::string& path) {
  std::string file = Resources::FileFor(path, ".json").string();
  const std::optional<Resources::Stamp> stamp = Resources::StampOf(file);
  if (auto cached = Unchanged<Prefab>(file, stamp)) return cached;
  std::optional<std::string> text = Resources::LoadText(path);
  if (!text) return nullptr;
  if (auto cached = Cached<Prefab>(file, *text, stamp)) return cached;
  nlohmann::json tree = ParseTree(*text, file);
  Validate(tree, file, NameOf(tree), 1);
  std::shared_ptr<const Prefab> prefab(new Prefab(std::move(tree), path, file));
  Cache<Prefab>()[file] = {std::move(*text), prefab, stamp};
  return prefab;
}

std::shared_ptr<const Prefab> Prefab::FromJson(nlohmann::json tree, std::string path) {
  Validate(tree, path, NameOf(tree), 1);
  std::string file = path;
  return std::shared_ptr<const Prefab>(new Prefab(std::move(tree), std::move(path), std::move(file)));
}

// Throws at the first problem, so each check may rely on those before it. `where` grows with the
// recursion, for example from "Canvas" to "Canvas/panelRoot", and names the node in the message.
void Prefab::Validate(const nlohmann::json& node, const std::string& file, const std::string& where, int depth) {
  auto fail = [&](const std::string& problem) { throw PrefabError(file + ": node '" + where + "': " + problem); };
  // Checked before going deeper: with the root at 1, level 64 passes and level 65 throws.
  if (depth > kMaxNodeDepth) fail("nodes nest deeper than " + std::to_string(kMaxNodeDepth) + " levels");
  if (!node.is_object()) fail("a node must be an object");
  if (!node.contains("name") || !node["name"].is_string()) fail("a node needs a string \"name\"");
  if (node.contains("active") && !node["active"].is_boolean()) fail("\"active\" must be true or false");
  if (node.contains("layer") && !JsonText::IsInt(node["layer"])) fail("\"layer\" must be an integer");
  for (const char* key : {"position", "rotation", "scale"}) {
    if (node.contains(key) && !IsNumberArray(node[key], 3)) fail(std::string("\"") + key + "\" must be 3 numbers");
  }
  if (node.contains("rect")) {
    const auto& rect = node["rect"];
    if (!rect.is_object()) fail("\"rect\" must be an object");
    for (const char* key : {"anchorMin", "anchorMax", "pivot", "pos", "size"}) {
      if (rect.contains(key) && !IsNumberArray(rect[key], 2)) fail(std::string("rect \"") + key + "\" must be 2 numbers");
    }
  }
  if (node.contains("prefab") && !node["prefab"].is_string()) fail("\"prefab\" must be a path");
  if (node.contains("components")) {
    if (!node["components"].is_array()) fail("\"components\" must be an array");
    for (const auto& component : node["components"]) {
      if (!component.is_object() || !component.contains("type") || !component["type"].is_string()) {
        fail("every component needs a string \"type\"");
      }
      // Only the type is checked here; the component's other fields are first read in Bind.
      if (!ComponentRegistry::Has(component["type"].get<std::string>())) {
        fail("unknown component type '" + component["type"].get<std::string>() + "'");
      }
    }
  }
  if (node.contains("children")) {
    if (!node["children"].is_array()) fail("\"children\" must be an array");
    for (const auto& child : node["children"]) Validate(child, file, where + "/" + NameOf(child), depth + 1);
  }
}

Prefab::Prefab(nlohmann::json tree, std::string path, std::string file)
    : tree_(std::make_unique<const nlohmann::json>(std::move(tree))), path_(std::move(path)), file_(std::move(file)) {}

Prefab::~Prefab() = default;

const std::string& Prefab::name() const { return tree_->at("name").get_ref<const std::string&>(); }

// Creates the node's object, queues its components for binding, then recurses into the children. A
// null `root` means that this node starts a tree of its own; its object is then passed down as the
// root that fields below it are resolved from.
GameObject& Prefab::Build(const nlohmann::json& node, Transform* parent, Scene* scene, GameObject* root,
                          std::vector<GameObject*>& built, const std::string& file,
                          std::vector<PendingLoad>& loads, std::vector<std::shared_ptr<const Prefab>>& keep,
                          int depth) {
  GameObject* object = nullptr;
  if (node.contains("prefab")) {
    // Another prefab placed here: its own fields bind against its own root.
    if (depth >= kMaxNesting) throw PrefabError(file + ": prefabs nest too deep (a cycle?)");
    std::shared_ptr<const Prefab> inner = Load(node["prefab"].get<std::string>());
    if (!inner) throw PrefabError(file + ": no prefab at '" + node["prefab"].get<std::string>() + "'");
    // The queued loads point into inner's tree, and `inner` itself goes out of scope before Bind
    // runs.
    keep.push_back(inner);
    // Placed inside our tree it dies with our root; placed as the root it is ours.
    std::vector<GameObject*> inside;
    object = &Build(*inner->tree_, parent, scene, nullptr, root ? inside : built, inner->file_, loads, keep, depth + 1);
    object->name(node["name"].get<std::string>());
  } else {
    object = &GameObject::Create(node["name"].get<std::string>(), MakeTransform(node), parent, scene);
  }
  // A root's own "active" isn't applied here; Instantiate and BuildScene do that after binding.
  if (!root) {
    root = object;
    // A placed prefab used as the root was already appended by the inner call, so each root is
    // listed once.
    if (!node.contains("prefab")) built.push_back(object);
    object->SetActive(false);  // nothing wakes until the whole tree is bound
  } else if (node.contains("prefab")) {
    // The placed prefab built itself as a root, held inactive; here it is a
    // child, active as this node (or else its own file) says.
    object->SetActive(node.value("active", true));
  } else if (node.contains("active")) {
    object->SetActive(node["active"].get<bool>());
  }
  if (node.contains("layer")) object->layer(node["layer"].get<int>());
  ApplyPlacement(node, object->transform());

  // Iterate the tree itself, never a copy: pending loads keep pointers into it.
  static const nlohmann::json kNone = nlohmann::json::array();
  const nlohmann::json& components = node.contains("components") ? node["components"] : kNone;
  const nlohmann::json& children = node.contains("children") ? node["children"] : kNone;
  for (const auto& entry : components) {
    std::unique_ptr<Component> component = ComponentRegistry::Create(entry["type"].get<std::string>());
    Component& added = object->AddComponent(std::move(component));
    // Loading waits until the build is over, since a field may name a node that doesn't exist yet.
    // Entries are queued parent before child, and Bind keeps that order.
    loads.push_back({&added, &entry, root, file + ": " + object->transform().Path() + ": " + entry["type"].get<std::string>()});
  }
  for (const auto& child : children) {
    // Depth stays the same because it counts placed prefabs, not levels of children.
    Build(child, &object->transform(), nullptr, root, built, file, loads, keep, depth);
  }
  return *object;
}

GameObject& Prefab::Instantiate(Transform* parent, Scene* scene) const {
  std::vector<GameObject*> roots;
  BuildAndBind(roots, [&](std::vector<PendingLoad>& loads, std::vector<std::shared_ptr<const Prefab>>& keep) {
    Build(*tree_, parent, scene, nullptr, roots, file_, loads, keep, 0);
  });
  // Nested roots bound against themselves; the outer root decides activity.
  roots.front()->SetActive(tree_->value("active", true));
  return *roots.front();
}

void Prefab::CheckInstance() const {
  CheckInstance([](GameObject&) {});
}

void Prefab::CheckInstance(const std::function<void(GameObject& root)>& inspect) const {
  std::vector<GameObject*> roots;
  BuildAndBind(roots, [&](std::vector<PendingLoad>& loads, std::vector<std::shared_ptr<const Prefab>>& keep) {
    Build(*tree_, nullptr, nullptr, nullptr, roots, file_, loads, keep, 0);
  });
  // Built inactive, nothing woke, so nothing has an OnDestroy to run.
  const auto takeAway = [&] {
    for (GameObject* root : roots) root->DestroyNow();
  };
  try {
    if (!roots.empty()) inspect(*roots.front());
  } catch (...) {
    takeAway();
    throw;
  }
  takeAway();
}

std::string Prefab::RootField(std::string_view type, std::string_view field) const {
  if (!tree_->contains("components")) return "";
  for (const auto& component : (*tree_)["components"]) {
    if (component["type"].get_ref<const std::string&>() != type) continue;
    const auto value = component.find(std::string(field));
    return value != component.end() && value->is_string() ? value->get<std::string>() : "";
  }
  return "";
}

// Looks only at components written on this tree's root, not at those of a prefab that root places.
bool Prefab::RootHas(std::string_view type) const {
  if (!tree_->contains("components")) return false;
  for (const auto& component : (*tree_)["components"]) {
    if (component["type"].get_ref<const std::string&>() == type) return true;
  }
  return false;
}

// `roots` belongs to the caller and fills while `build` runs, so after a throw it names what was
// already made.
template <class BuildStep>
void Prefab::BuildAndBind(std::vector<GameObject*>& roots, BuildStep&& build) {
  std::vector<PendingLoad> loads;
  std::vector<std::shared_ptr<const Prefab>> keep;  // nested templates outlive the binding
  try {
    build(loads, keep);
    Bind(loads);
  } catch (...) {
    for (GameObject* root : roots) root->DestroyNow();
    throw;
  }
}

void Prefab::Bind(const std::vector<PendingLoad>& loads) {
  // Each component gets its own JSON entry, the root its paths start from, and text naming it in
  // errors; the first one that throws leaves the rest unbound.
  for (const PendingLoad& load : loads) load.component->Load(Fields(*load.fields, *load.root, load.where));
}

bool Prefab::LoadScene(Scene& scene, const std::string& name) {
  const std::string path = "scenes/" + name;
  const std::string file = Resources::FileFor(path, ".json").string();
  const std::optional<Resources::Stamp> stamp = Resources::StampOf(file);
  std::shared_ptr<const nlohmann::json> tree = Unchanged<nlohmann::json>(file, stamp);
  if (!tree) {
    std::optional<std::string> text = Resources::LoadText(path);
    if (!text) return false;
    tree = Cached<nlohmann::json>(file, *text, stamp);
    if (!tree) {
      auto parsed = std::make_shared<const nlohmann::json>(ParseTree(*text, file));
      ValidateScene(*parsed, file);
      Cache<nlohmann::json>()[file] = {std::move(*text), parsed, stamp};
      tree = std::move(parsed);
    }
  }
  BuildValidScene(scene, *tree, file);
  return true;
}

void Prefab::BuildScene(Scene& scene, const nlohmann::json& tree, const std::string& file) {
  ValidateScene(tree, file);
  BuildValidScene(scene, tree, file);
}

void Prefab::ValidateScene(const nlohmann::json& tree, const std::string& file) {
  if (!tree.is_object() || !tree.contains("roots") || !tree["roots"].is_array()) {
    throw PrefabError(file + ": a scene is an object with a \"roots\" array");
  }
  for (const auto& node : tree["roots"]) Validate(node, file, NameOf(node), 1);
}

void Prefab::BuildValidScene(Scene& scene, const nlohmann::json& tree, const std::string& file) {
  // Every root is built before any field is bound, so a field may name a
  // node of another root ("/Canvas/panelRoot"); then all wake together.
  // Roots land in `scene` whichever scene is active.
  std::vector<GameObject*> roots;
  BuildAndBind(roots, [&](std::vector<PendingLoad>& loads, std::vector<std::shared_ptr<const Prefab>>& keep) {
    for (const auto& node : tree["roots"]) Build(node, nullptr, &scene, nullptr, roots, file, loads, keep, 0);
  });
  for (std::size_t i = 0; i < roots.size(); ++i) roots[i]->SetActive(tree["roots"][i].value("active", true));
}

}  // namespace engine
