#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "game/shell/BaseMgr.h"

namespace engine {
class AnimatorController;
class AudioClip;
class GameObject;
class Prefab;
class Sprite;
}  // namespace engine

namespace game {

// Loads every asset of the game by name from its fixed folder of the asset
// store and caches it. Sprites and clips are shared (the cached object is
// returned, a miss is cached too); panel, effect and model templates are
// cached and every request makes a new instance, which belongs to the scene.
class ResManager : public BaseMgr<ResManager> {
 public:
  ResManager() = default;

  // Creates the five empty caches; runs once at start-up before any load.
  void Init();
  // Empties and drops the caches; no load may follow it.
  void Dispose();

  // The sprite "ui/atlas/<spriteName>" (spriteName is "<folder>/<name>"), or
  // nullptr when there is none.
  std::shared_ptr<const engine::Sprite> LoadSprite(const std::string& spriteName);
  // A new instance of the effect template `effName` at the active scene's
  // root, or nullptr when there is no such template. Valid for this call.
  engine::GameObject* LoadEffTemplate(const std::string& effName);
  // A new instance of the panel template `goName` (same terms).
  engine::GameObject* LoadUiTemplate(const std::string& goName);
  // A new instance of the character model template `goName` (same terms).
  engine::GameObject* LoadPlayerModelTemplate(const std::string& goName);
  // The clip "audio/<audioName>", or nullptr when there is none.
  std::shared_ptr<const engine::AudioClip> LoadAudio(const std::string& audioName);
  // The one controller every opponent plays (not cached here).
  std::shared_ptr<const engine::AnimatorController> LoadEnemyAnimatorController();
  // The controller "animator/<folder>/<animName>" (not cached here).
  std::shared_ptr<const engine::AnimatorController> LoadAnimatorControllerByName(const std::string& animName,
                                                                                 const std::string& folder);

  // The folder of the fighters' model templates ("3d/player/").
  const std::string& modelPath() const { return _modelPath; }
  // The resource path of the controller every opponent plays.
  const std::string& enemyAcPath() const { return _enemyAcPath; }

 private:
  using TemplatePool = std::map<std::string, std::shared_ptr<const engine::Prefab>>;

  // Serves `name` from `pool`, loading "<folder><name>" once; logs the label
  // for an empty name and, with `logPath`, the path before loading.
  engine::GameObject* LoadInstance(std::optional<TemplatePool>& pool, const std::string& folder,
                                   const std::string& name, const char* emptyLabel, bool logPath);
  // False (after an error line) when Init has not run or Dispose has.
  bool Ready() const;

  std::string _spritePath = "ui/atlas/";
  std::string _effPath = "eff/effects/";
  std::string _uiPath = "ui/panel/";
  std::string _modelPath = "3d/player/";
  std::string _audioPath = "audio/";
  std::string _enemyAcPath = "animator/player/enemy_animator";
  std::string _customAcPath = "animator/";
  std::optional<std::map<std::string, std::shared_ptr<const engine::Sprite>>> _spritePool;  // null entries: misses
  std::optional<TemplatePool> _effPool;
  std::optional<TemplatePool> _uiPool;
  std::optional<TemplatePool> _modelPool;
  std::optional<std::map<std::string, std::shared_ptr<const engine::AudioClip>>> _audioList;  // null entries: misses
};

}  // namespace game
