/*
 * Turns asset names into loaded assets by putting a fixed folder in front and keeping the result
 * for later calls. Sprite and clip requests hand out the shared object, while the three template
 * requests go through one routine that keeps the template and builds a new instance each time.
 * Init has to run before these loads and Dispose ends them: outside that span they log an error
 * and return null. The animator controller loads use no cache and so depend on neither.
 */
#include "game/shell/ResManager.h"

#include <algorithm>
#include <cctype>

#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/io/Prefab.h"
#include "engine/ui/Sprite.h"

namespace game {
namespace {

std::string Lower(std::string text) {
  // The lambda takes unsigned char because std::tolower is undefined for a negative value other
  // than EOF, and a non-ASCII byte may be negative as a plain char.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Only the logged text is lowered; the load itself uses the path as given.
void LogPath(const std::string& path) { engine::Log::Info("path = " + Lower(path)); }

// A malformed template is an asset fault: it is logged and counts as missing,
// so one broken panel cannot bring the game down.
std::shared_ptr<const engine::Prefab> LoadTemplate(const std::string& path) {
  try {
    return engine::Prefab::Load(path);
  } catch (const engine::PrefabError& error) {
    engine::Log::Error(error.what());
    return nullptr;
  }
}

// An instance at the active scene's root; nullptr when a field of the
// template cannot be bound (the engine has then destroyed the half-built tree).
engine::GameObject* Instantiate(const engine::Prefab& prefab) {
  try {
    return &prefab.Instantiate();
  } catch (const engine::PrefabError& error) {
    engine::Log::Error(error.what());
    return nullptr;
  }
}

}  // namespace

void ResManager::Init() {
  _spritePool.emplace();
  _effPool.emplace();
  _uiPool.emplace();
  _modelPool.emplace();
  _audioList.emplace();
}

void ResManager::Dispose() {
  _spritePool.reset();
  _effPool.reset();
  _uiPool.reset();
  _modelPool.reset();
  _audioList.reset();
}

bool ResManager::Ready() const {
  // One pool stands for all five, because Init and Dispose create and drop them together.
  if (_spritePool) return true;
  engine::Log::Error("ResManager is not initialised: Init has not run or Dispose has");
  return false;
}

std::shared_ptr<const engine::Sprite> ResManager::LoadSprite(const std::string& spriteName) {
  if (spriteName.empty()) {
    engine::Log::Error("spriteName is error" + spriteName);
    return nullptr;
  }
  if (!Ready()) return nullptr;
  // A stored null counts as a hit: a name known to be missing returns here without another load.
  if (auto it = _spritePool->find(spriteName); it != _spritePool->end()) return it->second;
  auto sprite = engine::Sprite::Shared(_spritePath + spriteName);
  // A picture still on its way is looked for again next time.
  if (sprite || !engine::Resources::LateFilesComing()) _spritePool->emplace(spriteName, sprite);
  return sprite;
}

engine::GameObject* ResManager::LoadEffTemplate(const std::string& effName) {
  return LoadInstance(_effPool, _effPath, effName, "effName is error", false);
}

engine::GameObject* ResManager::LoadUiTemplate(const std::string& goName) {
  return LoadInstance(_uiPool, _uiPath, goName, "goName is error", true);
}

engine::GameObject* ResManager::LoadPlayerModelTemplate(const std::string& goName) {
  return LoadInstance(_modelPool, _modelPath, goName, "goName is error", false);
}

engine::GameObject* ResManager::LoadInstance(std::optional<TemplatePool>& pool, const std::string& folder,
                                             const std::string& name, const char* emptyLabel, bool logPath) {
  if (name.empty()) {
    engine::Log::Error(emptyLabel + name);
    return nullptr;
  }
  if (!Ready()) return nullptr;
  // The bare name is enough as the key, since each pool is paired with one folder.
  if (auto it = pool->find(name); it != pool->end()) return Instantiate(*it->second);
  const std::string path = folder + name;
  if (logPath) LogPath(path);
  auto prefab = LoadTemplate(path);
  if (!prefab) return nullptr;
  engine::GameObject* instance = Instantiate(*prefab);
  // Stored only after an instance was built, so a template that is missing or fails to bind is
  // loaded afresh at the next request.
  if (instance) pool->emplace(name, std::move(prefab));
  return instance;
}

std::shared_ptr<const engine::AudioClip> ResManager::LoadAudio(const std::string& audioName) {
  if (audioName.empty()) {
    engine::Log::Error("audioName is error" + audioName);
    return nullptr;
  }
  if (!Ready()) return nullptr;
  if (auto it = _audioList->find(audioName); it != _audioList->end()) return it->second;
  const std::string path = _audioPath + audioName;
  LogPath(path);
  auto clip = engine::AudioClip::Load(path);
  // A null clip is stored only once no late files are expected; until then the next call tries the
  // load again.
  if (clip || !engine::Resources::LateFilesComing()) _audioList->emplace(audioName, clip);
  return clip;
}

std::shared_ptr<const engine::AnimatorController> ResManager::LoadEnemyAnimatorController() {
  return engine::AnimatorController::Load(_enemyAcPath);
}

std::shared_ptr<const engine::AnimatorController> ResManager::LoadAnimatorControllerByName(
    const std::string& animName, const std::string& folder) {
  // The folder is the second argument but comes first in the path: "run" and "boss" give
  // "animator/boss/run".
  return engine::AnimatorController::Load(_customAcPath + folder + "/" + animName);
}

}  // namespace game
