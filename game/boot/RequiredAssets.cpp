#include "game/boot/RequiredAssets.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonText.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/io/Prefab.h"
#include "game/battle/AnimParams.h"
#include "game/data/GameConfigMgr.h"
#include "game/shell/ResManager.h"
#include "game/ui/main/MainUiPanel.h"

namespace game {
namespace {

using engine::AnimatorController;

std::string FileOf(const std::string& path) { return engine::Resources::FileFor(path, ".json").string(); }

[[noreturn]] void Missing(const std::string& path) { throw std::runtime_error(FileOf(path) + ": the file is missing"); }

// The parameters the game sets on the controller loaded from `path`.
const animparams::ControllerParams* DrivenParams(const std::string& path) {
  static const std::vector<animparams::ControllerParams> all = animparams::ParamsByController();
  for (const auto& params : all) {
    if (path == params.controller) return &params;
  }
  return nullptr;
}

// Throws, naming `file` first, unless `controller` has every parameter the
// game sets on a controller of `role`, of its kind: without one a blow's
// trigger goes nowhere and the fight stands still.
void CheckParameters(const AnimatorController& controller, const std::string& role, const std::string& file) {
  const animparams::ControllerParams* params = DrivenParams(role);
  if (!params) return;
  const auto require = [&](const char* name, AnimatorController::ParameterType type, const char* kind) {
    const int index = controller.FindParameter(name);
    if (index >= 0 && controller.parameters()[static_cast<std::size_t>(index)].type == type) return;
    throw std::runtime_error(file + ": the controller " + controller.name() + " has no " + kind + " \"" + name +
                             "\", which the game sets on " + role);
  };
  for (const char* name : params->triggers) require(name, AnimatorController::ParameterType::Trigger, "trigger");
  for (const char* name : params->bools) require(name, AnimatorController::ParameterType::Bool, "bool");
}

// Throws, naming the model's file, unless every node a clip of `controller`
// moves is in the model: a clip over missing nodes leaves the fighter still.
void CheckAnimatedNodes(engine::GameObject& model, const AnimatorController& controller, const std::string& file) {
  for (const AnimatorController::State& state : controller.states()) {
    for (const auto& curve : state.clip->curves()) {
      if (curve.path().empty() || model.transform().Find(curve.path())) continue;
      throw std::runtime_error(file + ": no node \"" + curve.path() + "\", which the clip " + state.clip->name() +
                               " of " + controller.name() + " moves");
    }
  }
}

// A fighter's model loads, builds and binds, and can be animated by its
// controller in the role the game gives it (`role`, a controller's path).
void CheckModel(const std::string& path, const std::string& role) {
  std::shared_ptr<const engine::Prefab> model = engine::Prefab::Load(path);
  if (!model) Missing(path);
  const std::string file = FileOf(path);
  if (!model->RootHas("Animator")) {
    throw std::runtime_error(file + ": a fighter's model needs an Animator on its root node");
  }
  // Bound first: a field that names no node is the first thing to fix.
  model->CheckInstance([&](engine::GameObject& root) {
    const std::string named = model->RootField("Animator", "controller");
    if (named.empty()) throw std::runtime_error(file + ": its Animator names no controller");
    std::shared_ptr<const AnimatorController> controller;
    try {
      controller = AnimatorController::Require(named);
    } catch (const std::exception& error) {
      throw std::runtime_error(file + ": its Animator's controller " + named + " cannot be played (" + error.what() +
                               ")");
    }
    CheckParameters(*controller, role, file);
    CheckAnimatedNodes(root, *controller, file);
  });
}

// Every spectator model the arena places (whatever its nesting) can be
// animated: the crowd's code needs an Animator on each, and the message
// names the model, not the arena.
void CheckSpectators(const std::string& arena) {
  const std::optional<std::string> text = engine::Resources::LoadText(arena);
  if (!text) Missing(arena);
  std::vector<std::string> models;
  const auto walk = [&](const auto& self, const nlohmann::json& node) -> void {
    if (node.is_object()) {
      const auto prefab = node.find("prefab");
      if (prefab != node.end() && prefab->is_string() &&
          prefab->get_ref<const std::string&>().rfind(RequiredAssets::kSpectatorFolder, 0) == 0 &&
          std::find(models.begin(), models.end(), prefab->get<std::string>()) == models.end()) {
        models.push_back(prefab->get<std::string>());
      }
    }
    if (node.is_structured()) {
      for (const auto& child : node) self(self, child);
    }
  };
  walk(walk, engine::JsonText::Parse(*text, FileOf(arena)));
  for (const std::string& path : models) {
    std::shared_ptr<const engine::Prefab> model = engine::Prefab::Load(path);
    if (!model) Missing(path);
    if (!model->RootHas("Animator")) {
      throw std::runtime_error(FileOf(path) + ": a spectator's model needs an Animator on its root node");
    }
  }
}

// The start screen's layout has every widget the screen binds: without its
// start button there is no way into a fight.
void CheckMainScreen() {
  const std::string path = RequiredAssets::kMainScreen;
  std::shared_ptr<const engine::Prefab> screen = engine::Prefab::Load(path);
  if (!screen) Missing(path);
  screen->CheckInstance([&](engine::GameObject& root) { MainUiPanel::CheckLayout(root, FileOf(path)); });
}

}  // namespace

void RequiredAssets::Check(const GameConfigMgr& config) {
  // The arena's own contents fail its load, which ends start-up too; only
  // its absence would pass quietly.
  const std::string arena = std::string("scenes/") + kArenaScene;
  if (!engine::Resources::Exists(arena, ".json")) Missing(arena);
  CheckSpectators(arena);
  for (const std::string& path : Controllers()) {
    CheckParameters(*AnimatorController::Require(path), path, FileOf(path));
  }
  const std::vector<std::string> models = Models(config);
  const std::string opponents = ResManager::getInstance().enemyAcPath();
  for (std::size_t i = 0; i < models.size(); ++i) {
    CheckModel(models[i], i == 0 ? "animator/player/self_animator" : opponents);
  }
  CheckMainScreen();
}

std::vector<std::string> RequiredAssets::Controllers() {
  // The camera's and the player's, as the arena scene and the player's model
  // name them; every opponent plays the one the resource manager gives it.
  return {"animator/camera/battle_cam", "animator/player/self_animator", ResManager::getInstance().enemyAcPath()};
}

std::vector<std::string> RequiredAssets::Models(const GameConfigMgr& config) {
  const std::string& folder = ResManager::getInstance().modelPath();
  std::vector<std::string> models = {folder + "player_self"};
  auto add = [&](const std::string& name) {
    if (std::find(models.begin(), models.end(), folder + name) == models.end()) models.push_back(folder + name);
  };
  for (const auto& opponent : config.GetGameScenesSourceConfigs()) add(opponent.player_file);
  for (const auto& boss : config.BossConigs()) add(boss.bossModel);
  return models;
}

}  // namespace game
