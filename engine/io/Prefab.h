#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

namespace engine {

class Scene;

// A template tree of objects read from JSON. Each node is
//   {"name", "active", "layer", "position", "rotation" (Euler degrees),
//    "scale", "rect": {"anchorMin", "anchorMax", "pivot", "pos", "size"},
//    "components": [{"type": "Image", <fields>…}], "children": [<nodes>],
//    "prefab": "<path of another prefab to place here>"}
// Every member but "name" is optional. A node with "rect" gets a
// RectTransform. Fields that name other nodes are paths from the root of the
// prefab they are written in; in a scene, a path starting with "/" names a
// node from the scene's roots ("/Canvas/panelRoot").
class Prefab {
 public:
  // Reads "<path>.json" from the asset store: nullptr when there is no such
  // file; a PrefabError naming the file and position when it is malformed.
  // A file read before and unchanged since gives the template made then.
  static std::shared_ptr<const Prefab> Load(const std::string& path);
  static std::shared_ptr<const Prefab> FromJson(nlohmann::json tree, std::string path);
  ~Prefab();  // out of line, where the tree's type is complete

  // A new instance under `parent` (the active scene's root when null). The
  // Awake/OnEnable of its active components have run when this returns.
  GameObject& Instantiate(Transform* parent = nullptr, Scene* scene = nullptr) const;

  // Builds an instance and binds its fields without waking anything, then
  // takes it away: throws the PrefabError that Instantiate would.
  void CheckInstance() const;
  // The same, handing the bound instance to `inspect` before it is taken
  // away, for checks of what the instance holds; what `inspect` throws
  // comes out of the call.
  void CheckInstance(const std::function<void(GameObject& root)>& inspect) const;
  // Whether the root node carries a component of `type` ("Animator").
  bool RootHas(std::string_view type) const;
  // The text field `field` of the root's first component of `type`; empty
  // when there is none or it is not text.
  std::string RootField(std::string_view type, std::string_view field) const;

  const std::string& path() const { return path_; }
  const std::string& name() const;

  // Fills `scene` from "scenes/<name>.json" ({"name", "roots": [<nodes>]}).
  // Returns false when there is no such file. As with Load, a file is parsed
  // and checked once while its text stays the same.
  static bool LoadScene(Scene& scene, const std::string& name);
  // Fills `scene` from a scene tree read from `file` (named in errors).
  static void BuildScene(Scene& scene, const nlohmann::json& tree, const std::string& file);

 private:
  struct PendingLoad {
    Component* component;
    const nlohmann::json* fields;
    GameObject* root;
    std::string where;
  };

  Prefab(nlohmann::json tree, std::string path, std::string file);
  // Builds `node` (inactive when it is a root) and appends the new root to
  // `built`, so a failure part-way can take away what was made.
  static GameObject& Build(const nlohmann::json& node, Transform* parent, Scene* scene, GameObject* root,
                           std::vector<GameObject*>& built, const std::string& file,
                           std::vector<PendingLoad>& loads, std::vector<std::shared_ptr<const Prefab>>& keep,
                           int depth);
  static void Bind(const std::vector<PendingLoad>& loads);
  // Runs `build` and binds its fields; on any failure destroys every root
  // it made and passes the error on, so nothing half-made is left.
  template <class BuildStep>
  static void BuildAndBind(std::vector<GameObject*>& roots, BuildStep&& build);
  static void ValidateScene(const nlohmann::json& tree, const std::string& file);
  static void BuildValidScene(Scene& scene, const nlohmann::json& tree, const std::string& file);
  // Checks the node at `depth` (a root is 1) and everything below it.
  static void Validate(const nlohmann::json& node, const std::string& file, const std::string& where, int depth);

  // Held apart so that only the reader of the tree needs the whole JSON library.
  std::unique_ptr<const nlohmann::json> tree_;  // never null
  std::string path_;
  std::string file_;  // named in errors
};

}  // namespace engine
