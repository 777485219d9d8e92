#include "game/boot/RequiredAssets.h"

#include <algorithm>
#include <stdexcept>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Resources.h"
#include "engine/io/Prefab.h"
#include "game/data/GameConfigMgr.h"
#include "game/shell/ResManager.h"

namespace game {
namespace {

std::string FileOf(const std::string& path) { return engine::Resources::FileFor(path, ".json").string(); }

[[noreturn]] void Missing(const std::string& path) { throw std::runtime_error(FileOf(path) + ": the file is missing"); }

// A model loads, builds and binds, and can be animated.
void CheckModel(const std::string& path) {
  std::shared_ptr<const engine::Prefab> model = engine::Prefab::Load(path);
  if (!model) Missing(path);
  if (!model->RootHas("Animator")) {
    throw std::runtime_error(FileOf(path) + ": a fighter's model needs an Animator on its root node");
  }
  model->CheckInstance();
}

}  // namespace

void RequiredAssets::Check(const GameConfigMgr& config) {
  // The arena's own contents fail its load, which ends start-up too; only
  // its absence would pass quietly.
  const std::string arena = std::string("scenes/") + kArenaScene;
  if (!engine::Resources::Exists(arena, ".json")) Missing(arena);
  for (const std::string& path : Controllers()) engine::AnimatorController::Require(path);
  for (const std::string& path : Models(config)) CheckModel(path);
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
