#pragma once

// Whole fights headless in the real arena, through the shipped clips, with
// the game's managers, in-memory preferences and silent audio: what the
// main screen and the panel opener do is stood in for. Each frame's
// allocations are counted (by the operator new of CountingNew.h, which the
// binary includes once), the result panel's building apart. The benchmark
// and the test that a warm fight allocates nothing share it.
#include <filesystem>
#include <memory>
#include <string>

#include "app/Game.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/io/Prefab.h"
#include "engine/io/Prefs.h"
#include "game/battle/DamageCalculation.h"
#include "game/data/GameConfigMgr.h"
#include "game/shell/AudioMgr.h"
#include "game/shell/EventType.h"
#include "game/shell/Messenger.h"
#include "game/shell/ResManager.h"
#include "game/shell/Util.h"
#include "tests/support/AllocationCount.h"

namespace bare_arena {

using game::AttackType;
using game::GameStatus;
using game::messenger::EventType;
using game::messenger::Messenger;

inline constexpr float kFrame = 1.0f / 60.0f;
inline constexpr int kMaxFightFrames = 60 * 300;

inline game::DamageCalculation& Referee() { return game::DamageCalculation::getInstance(); }

// Plays the main screen's part: each blow is thrown the frame after the
// gauge is offered, as a tap would be; the opponent's blows do no harm, so
// every fight ends in a knockout by the player. Plays the panel opener's
// part too: a won fight opens the result panel, and what building it
// allocates is counted apart from the fight's frame.
class TapperStandIn : public engine::Component {
 public:
  // Allocations made while result panels were built.
  long panelAllocations() const { return panelAllocations_; }

 protected:
  void Awake() override {
    Messenger::AddListener(EventType::MAINUI_SHOW_POWER, this, &TapperStandIn::OnShowPower);
    Messenger::AddListener(EventType::SHOW_MAINUI_WEAKEN, this, &TapperStandIn::OnWeaken);
    // The main screen hides its gauge at the opponent's blow; the arena has
    // none, but a broadcast nobody hears is logged as a fault, which the
    // game never writes here.
    Messenger::AddListener(EventType::HIDE_MAINUI_POWER_IMG, this, &TapperStandIn::Ignore);
    Messenger::AddListener(EventType::FIGHT_WON, this, &TapperStandIn::OpenResult);
  }
  void OnDestroy() override {
    Messenger::RemoveListener(EventType::MAINUI_SHOW_POWER, this, &TapperStandIn::OnShowPower);
    Messenger::RemoveListener(EventType::SHOW_MAINUI_WEAKEN, this, &TapperStandIn::OnWeaken);
    Messenger::RemoveListener(EventType::HIDE_MAINUI_POWER_IMG, this, &TapperStandIn::Ignore);
    Messenger::RemoveListener(EventType::FIGHT_WON, this, &TapperStandIn::OpenResult);
  }
  void Update() override {
    if (pending_ == Pending::Strike) Referee().CalculateDamage(AttackType::attack, 0.7);
    if (pending_ == Pending::Answer) {
      game::GameConfigMgr::getInstance().SetEnemyWeaken(0);
      Referee().CalculateDamage(AttackType::attack, 0.5);
    }
    pending_ = Pending::None;
  }

 private:
  enum class Pending { None, Strike, Answer };
  void OnShowPower(bool) { pending_ = Pending::Strike; }
  void OnWeaken() { pending_ = Pending::Answer; }
  void Ignore() {}
  void OpenResult() {
    const long before = counting_new::allocations.load();
    game::util::Util::LoadUi("HuiHeEndPanel");
    panelAllocations_ += counting_new::allocations.load() - before;
  }
  Pending pending_ = Pending::None;
  long panelAllocations_ = 0;
};

// What one fight cost.
struct FightFrames {
  int frames = 0;                // 0 when it never ended
  bool resultOpened = false;     // the result panel opened on its last frame
  int allocatingFrames = 0;      // frames that allocated, the panel's building aside
  int firstAllocatingFrame = 0;  // the first of them, counted from the start tap
  long allocations = 0;          // made on those frames
  long panelAllocations = 0;     // made while the result panel was built
};

// The arena with the game's managers, in-memory preferences and silent audio.
class BareArena {
 public:
  explicit BareArena(const char* assets) {
    engine::Log::SetEcho(false);
    previousRoot_ = engine::Resources::Root();
    engine::Resources::SetRoot(assets);
    engine::Prefs::SetBackend(std::make_unique<engine::MemoryPrefs>());
    app::RegisterAllComponents();
    engine::AudioSystem::Install(std::make_unique<engine::NullAudioBackend>(engine::NullAudioBackend::History::None));
    engine::Random::Seed(7);
    app_.Scenes().SetLoader(&engine::Prefab::LoadScene);
    app_.Scenes().CreateScene("arena");
    game::GameConfigMgr::getInstance().Init();
    game::ResManager::getInstance().Init();
    game::AudioMgr::getInstance().Init();
    auto& canvas = engine::GameObject::Create("Canvas");
    panelRoot_ =
        engine::Ref<engine::Transform>(engine::GameObject::Create("panelRoot", &canvas.transform()).transform());
    tapper_ = engine::Ref<TapperStandIn>(engine::GameObject::Create("mainScreen").AddComponent<TapperStandIn>());
    loaded_ = app_.Scenes().LoadScene("D_senes_01", engine::LoadSceneMode::Additive) != nullptr;
    Frames(2);  // the opponent arrives a frame after the scene
    level_ = game::GameConfigMgr::getInstance().GameLevel();
    enemyPower_ = game::GameConfigMgr::getInstance().EnemyPowerValue();
    history_ = game::GameConfigMgr::getInstance().GetHistory();
  }
  ~BareArena() {
    app_.Scenes().UnloadAll();
    Messenger::ResetForTests();
    game::BaseMgr<game::DamageCalculation>::ResetForTests();
    game::BaseMgr<game::GameConfigMgr>::ResetForTests();
    game::BaseMgr<game::ResManager>::ResetForTests();
    game::BaseMgr<game::AudioMgr>::ResetForTests();
    game::util::Util::SetRootPanel(nullptr);
    engine::Resources::SetRoot(previousRoot_);
  }
  BareArena(const BareArena&) = delete;
  BareArena& operator=(const BareArena&) = delete;

  bool loaded() const { return loaded_ && Referee().EnemyAnim(); }

  // From the start tap through the frame the result panel opens. Counts the
  // fight's frames and its allocations on them, the panel's building aside.
  FightFrames Fight() {
    FightFrames fight;
    Referee().GetPlayerHp();
    Referee().TakeStartTap();
    Referee().ToBattleIdle();
    for (int frame = 1; frame <= kMaxFightFrames; ++frame) {
      const long before = counting_new::allocations.load();
      const long panelBefore = tapper_->panelAllocations();
      app_.RunFrame(kFrame);
      const long made = counting_new::allocations.load() - before - (tapper_->panelAllocations() - panelBefore);
      fight.panelAllocations += tapper_->panelAllocations() - panelBefore;
      if (made > 0) {
        fight.allocations += made;
        if (fight.allocatingFrames++ == 0) fight.firstAllocatingFrame = frame;
      }
      if (Referee().gameStatus() == GameStatus::end) {
        fight.frames = frame;
        fight.resultOpened = panelRoot_->childCount() > 0;
        return fight;
      }
    }
    return fight;
  }
  // Back to the start screen with a new opponent, as after a result, at the
  // level the first fight was fought at: the result panel goes, taking back
  // the level it advanced and the win it added to the history, so every
  // fight and every panel is as long as the first.
  void Reset() {
    while (panelRoot_->childCount() > 0) panelRoot_->GetChild(0).gameObject().DestroyNow();
    game::GameConfigMgr::getInstance().GameLevel(level_);
    game::GameConfigMgr::getInstance().EnemyPowerValue(enemyPower_);
    game::GameConfigMgr::getInstance().SetGameHistory(history_);
    Referee().GameToReady();
    Messenger::Broadcast(EventType::RELOAD_ENEMY_MODEL);
    Frames(3);
  }

 private:
  void Frames(int n) {
    for (int i = 0; i < n; ++i) app_.RunFrame(kFrame);
  }
  std::filesystem::path previousRoot_;
  engine::Application app_;
  engine::Ref<TapperStandIn> tapper_;
  engine::Ref<engine::Transform> panelRoot_;  // where the result panel opens
  bool loaded_ = false;
  int level_ = 0;
  int enemyPower_ = 0;
  std::string history_;  // the stored opponents beaten, as before the first fight
};

}  // namespace bare_arena
