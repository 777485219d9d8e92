/*
 * Finds the root of the interface in the loaded scenes and flattens the tree below it into a JSON
 * array. DumpUiTree starts from the root's children and DumpNode appends each node before
 * descending, so a parent precedes its descendants. The root has no entry of its own and paths are
 * relative to it, which is the form FindActiveNode looks up.
 */
#include "app/UiDump.h"

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace app {
namespace {

void DumpNode(engine::Transform& node, const std::string& path, nlohmann::json& out) {
  nlohmann::json entry;
  entry["path"] = path;
  // Inactive nodes are listed too, along with their children; this flag tells them apart.
  entry["active"] = node.gameObject().activeInHierarchy();
  const engine::GameObject& object = node.gameObject();
  if (const auto* text = object.GetComponent<engine::Text>()) entry["text"] = text->text();
  // Comes after Text so that an input field's content wins when one object has both.
  if (const auto* input = object.GetComponent<engine::InputField>()) entry["text"] = input->text();
  // An image with no sprite set leaves the key out.
  if (const auto* image = object.GetComponent<engine::Image>(); image && image->sprite()) {
    entry["sprite"] = image->sprite()->name();
  }
  if (const auto* slider = object.GetComponent<engine::Slider>()) entry["value"] = slider->value();
  out.push_back(std::move(entry));
  for (int i = 0; i < node.childCount(); ++i) {
    engine::Transform& child = node.GetChild(i);
    DumpNode(child, path + "/" + child.gameObject().name(), out);
  }
}

}  // namespace

engine::Transform* FindUiRoot() {
  // Checked first because the next line needs a current application.
  if (!engine::Application::Exists()) return nullptr;
  auto& scenes = engine::Application::Current().Scenes();
  // All scenes are searched for the panel root before a bare canvas is accepted, so a canvas in an
  // earlier scene cannot hide it.
  for (int i = 0; i < scenes.sceneCount(); ++i) {
    if (engine::GameObject* root = scenes.GetSceneAt(i).Find("Canvas/panelRoot")) return &root->transform();
  }
  // Developer scenes have a bare canvas.
  for (int i = 0; i < scenes.sceneCount(); ++i) {
    if (engine::GameObject* canvas = scenes.GetSceneAt(i).Find("Canvas")) return &canvas->transform();
  }
  return nullptr;
}

nlohmann::json DumpUiTree() {
  nlohmann::json nodes = nlohmann::json::array();
  engine::Transform* root = FindUiRoot();
  if (!root) return nodes;
  for (int i = 0; i < root->childCount(); ++i) {
    engine::Transform& child = root->GetChild(i);
    DumpNode(child, child.gameObject().name(), nodes);
  }
  return nodes;
}

}  // namespace app
