#include "game/battle/MainBattle.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "game/battle/DamageCalculation.h"
#include "game/battle/SceneLookup.h"
#include "game/data/ConfigUtil.h"
#include "game/data/Formulas.h"
#include "game/data/GameConfigMgr.h"
#include "game/shell/AudioMgr.h"
#include "game/shell/EventType.h"
#include "game/shell/Messenger.h"
#include "game/shell/Util.h"

namespace game {

using engine::Log;
using messenger::EventType;
using messenger::Messenger;

namespace {

engine::Ref<engine::Transform> ChildOf(const engine::Ref<engine::Transform>& parent, const char* name) {
  return engine::RefTo(parent ? parent->Find(name) : nullptr);
}

template <class T>
engine::Ref<T> ComponentAt(std::string_view path) {
  engine::GameObject* node = SceneLookup::Find(path);
  if (!node) Log::Warn("MainBattle: scene object not found:" + std::string(path));
  return engine::RefTo(node ? node->GetComponent<T>() : nullptr);
}

}  // namespace

void MainBattle::Load(const engine::Fields& fields) {
  if (engine::GameObject* node = fields.Node("selfRoot")) selfRoot_ = engine::RefTo(&node->transform());
  if (engine::GameObject* node = fields.Node("enemyRoot")) enemyRoot_ = engine::RefTo(&node->transform());
}

void MainBattle::Awake() {
  WireScene();
  listener_ = Messenger::Subscribe(EventType::RELOAD_ENEMY_MODEL, this, &MainBattle::UpdateEnemyModel);
}

void MainBattle::WireScene() const {
  DamageCalculation& referee = DamageCalculation::getInstance();
  referee.EnemyRoot(ChildOf(enemyRoot_, "enemyModelRoot"));
  referee.SelfRoot(ChildOf(selfRoot_, "selfModelRoot"));
  referee.CamAnim(ComponentAt<engine::Animator>("Camera"));
  referee.CurrCam(ComponentAt<engine::Camera>("Camera"));
  engine::Ref<engine::Transform> self = referee.SelfRoot();
  referee.SelfAnim(engine::RefTo(
      self && self->childCount() > 0 ? self->GetChild(0).gameObject().GetComponent<engine::Animator>() : nullptr));
  engine::GameObject* panelRoot = SceneLookup::Find("Canvas/panelRoot");
  util::Util::SetRootPanel(engine::RefTo(panelRoot ? &panelRoot->transform() : nullptr));
  AudioMgr::getInstance().BgAudio(ComponentAt<engine::AudioSource>("bgAudio"));
  AudioMgr::getInstance().YinXiaoAudio(ComponentAt<engine::AudioSource>("yxAudioClip"));
}

void MainBattle::Start() {
  // The first opponent comes in the frame the arena does, so that the first
  // lobby drawn shows both fighters; it is drawn after the main screen's
  // first line of speech, as when it came a frame later.
  CheckAndDeleteEnemy();
  StopRoutine("ShowEnemyModel");
  if (leaving_) {
    StartRoutine("ShowEnemyModel", ShowEnemyModel());
  } else {
    PlaceEnemyModel();
  }
}

void MainBattle::OnDestroy() { listener_.Reset(); }

void MainBattle::UpdateEnemyModel() {
  CheckAndDeleteEnemy();
  // A second announcement before the first model arrived loads one model, not two.
  StopRoutine("ShowEnemyModel");
  StartRoutine("ShowEnemyModel", ShowEnemyModel());
}

void MainBattle::CheckAndDeleteEnemy() {
  engine::Ref<engine::Transform> root = DamageCalculation::getInstance().EnemyRoot();
  if (!root || root->childCount() == 0) return;
  leaving_ = engine::RefTo(&root->GetChild(0).gameObject());
  engine::Destroy(root->GetChild(0).gameObject());
}

engine::Routine MainBattle::ShowEnemyModel() {
  // The destroyed model leaves the root at the end of this frame; only then
  // can the new one become child 0.
  co_await engine::NextFrame();
  // Announced between frames, the destruction lands at the end of the frame
  // this wait ends in; the new model must not be child 1 behind it.
  if (leaving_) co_await engine::WaitUntil([this] { return !leaving_; });
  PlaceEnemyModel();
}

void MainBattle::PlaceEnemyModel() {
  const std::string model = DrawEnemyModel();
  Log::Info("enemyModel=" + model);
  if (model.empty()) return;
  engine::Ref<engine::Transform> root = DamageCalculation::getInstance().EnemyRoot();
  if (!root) {
    Log::Error("enemyRoot is null");
    return;
  }
  const bool loaded = util::Util::LoadEnemyModel(root.Get(), model) != nullptr;
  DamageCalculation::getInstance().EnemyModelName(loaded ? model : "");
  UpdateEnemyAnimator();
}

std::string MainBattle::DrawEnemyModel() const {
  GameConfigMgr& config = GameConfigMgr::getInstance();
  const int level = config.GameLevel();
  if (!Formulas::IsBossLevel(level)) return DrawRegularEnemy();
  const auto& bosses = config.BossConigs();
  const int boss = config.CurrBossIdx();
  // CurrBossIdx counts from 1. With three bosses, 3 reads element 2, while 0 and 4 are refused and
  // no model is loaded.
  if (boss < 1 || boss > static_cast<int>(bosses.size())) {
    Log::Error("no boss for CurrBossIdx=" + std::to_string(boss));
    return "";
  }
  return bosses[static_cast<std::size_t>(boss - 1)].bossModel;
}

std::string MainBattle::DrawRegularEnemy() const {
  GameConfigMgr& config = GameConfigMgr::getInstance();
  // Odd levels draw from the men's ids and even ones from the women's: level 3 leaves remainder 1,
  // level 4 leaves 0.
  const bool odd = config.GameLevel() == 1 || config.GameLevel() % 2 == 1;
  const std::vector<int>& ids = odd ? config.GetMenModelNames() : config.GetWomenModelNames();
  if (ids.empty()) {
    Log::Error("no opponent ids for this level");
    return "";
  }
  // The index below relies on an exclusive upper bound: five ids give the range 1 to 6, and a pick
  // of 5 reads element 4.
  const int pick = util::Util::GetRandomInt(1, static_cast<int>(ids.size()) + 1);
  const int enemyId = ids[static_cast<std::size_t>(pick - 1)];
  Log::Info(std::string(odd ? "奇数关卡enemyId=" : "偶数关卡enemyId=") + std::to_string(enemyId));
  const auto record = util::ConfigUtil::GetSelectGameConfig(config.GetGameScenesSourceConfigs(), enemyId);
  if (!record) {
    // The old model is already gone; the level plays without an opponent
    // rather than with a stale record.
    Log::Error("no opponent record for enemyId=" + std::to_string(enemyId));
    return "";
  }
  // Stored only once the id is resolved, so a failed lookup leaves the referee's previous record
  // as it was.
  DamageCalculation::getInstance().CurrEnemy(*record);
  Log::Info("enemyModel=" + record->player_file + ",enemyId=" + std::to_string(enemyId));
  return record->player_file;
}

void MainBattle::UpdateEnemyAnimator() {
  DamageCalculation& referee = DamageCalculation::getInstance();
  engine::Ref<engine::Transform> root = referee.EnemyRoot();
  engine::Animator* animator = nullptr;
  if (root && root->childCount() > 0) animator = root->GetChild(0).gameObject().GetComponent<engine::Animator>();
  referee.EnemyAnim(engine::RefTo(animator));
  Messenger::Broadcast(EventType::RELOAD_MAINUI_HEAD_IMG);
}

}  // namespace game
