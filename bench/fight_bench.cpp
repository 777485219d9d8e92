// Whole fights headless in the real arena, through the shipped clips: CPU
// time per fight, how many times faster than real time that is, and the
// allocations made once the first fight has warmed everything up: none on
// an ordinary frame, some on the few frames where a hit effect is made from
// its prefab. Needs TAPBRAWL_ASSETS (scripts/bench.sh sets it).
#include <functional>
#include <memory>

#include <benchmark/benchmark.h>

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
#include "tests/support/CountingNew.h"

namespace {

using game::AttackType;
using game::GameStatus;
using game::messenger::EventType;
using game::messenger::Messenger;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kMaxFightFrames = 60 * 300;

game::DamageCalculation& Referee() { return game::DamageCalculation::getInstance(); }

// Plays the main screen's part: each blow is thrown the frame after the
// gauge is offered, as a tap would be; the opponent's blows do no harm, so
// every fight ends in a knockout by the player.
class TapperStandIn : public engine::Component {
 protected:
  void Awake() override {
    Messenger::AddListener(EventType::MAINUI_SHOW_POWER, this, &TapperStandIn::OnShowPower);
    Messenger::AddListener(EventType::SHOW_MAINUI_WEAKEN, this, &TapperStandIn::OnWeaken);
    // The main screen hides its gauge at the opponent's blow and a panel
    // opens at the result; the arena has neither, but a broadcast nobody
    // hears is logged as a fault, which the game never writes here.
    Messenger::AddListener(EventType::HIDE_MAINUI_POWER_IMG, this, &TapperStandIn::Ignore);
    Messenger::AddListener(EventType::FIGHT_WON, this, &TapperStandIn::Ignore);
  }
  void OnDestroy() override {
    Messenger::RemoveListener(EventType::MAINUI_SHOW_POWER, this, &TapperStandIn::OnShowPower);
    Messenger::RemoveListener(EventType::SHOW_MAINUI_WEAKEN, this, &TapperStandIn::OnWeaken);
    Messenger::RemoveListener(EventType::HIDE_MAINUI_POWER_IMG, this, &TapperStandIn::Ignore);
    Messenger::RemoveListener(EventType::FIGHT_WON, this, &TapperStandIn::Ignore);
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
  Pending pending_ = Pending::None;
};

// The arena with the game's managers, in-memory preferences and silent audio.
class Arena {
 public:
  explicit Arena(const char* assets) {
    engine::Log::SetEcho(false);
    engine::Resources::SetRoot(assets);
    engine::Prefs::SetBackend(std::make_unique<engine::MemoryPrefs>());
    app::RegisterAllComponents();
    engine::AudioSystem::Install(std::make_unique<engine::NullAudioBackend>(engine::NullAudioBackend::History::None));
    engine::Random::Seed(7);
    app_.Scenes().SetLoader(&engine::Prefab::LoadScene);
    app_.Scenes().CreateScene("bench");
    game::GameConfigMgr::getInstance().Init();
    game::ResManager::getInstance().Init();
    game::AudioMgr::getInstance().Init();
    auto& canvas = engine::GameObject::Create("Canvas");
    panelRoot_ =
        engine::Ref<engine::Transform>(engine::GameObject::Create("panelRoot", &canvas.transform()).transform());
    engine::GameObject::Create("mainScreen").AddComponent<TapperStandIn>();
    loaded_ = app_.Scenes().LoadScene("D_senes_01", engine::LoadSceneMode::Additive) != nullptr;
    Frames(2);  // the opponent arrives a frame after the scene
    level_ = game::GameConfigMgr::getInstance().GameLevel();
    enemyPower_ = game::GameConfigMgr::getInstance().EnemyPowerValue();
  }
  ~Arena() {
    app_.Scenes().UnloadAll();
    Messenger::ResetForTests();
    game::BaseMgr<game::DamageCalculation>::ResetForTests();
    game::BaseMgr<game::GameConfigMgr>::ResetForTests();
    game::BaseMgr<game::ResManager>::ResetForTests();
    game::BaseMgr<game::AudioMgr>::ResetForTests();
    game::util::Util::SetRootPanel(nullptr);
  }

  bool loaded() const { return loaded_ && Referee().EnemyAnim(); }

  // From the first blow offered to the result; returns the frames it took,
  // 0 when it never ended, and counts the frames that allocated.
  int Fight(long& allocatingFrames) {
    Referee().GetPlayerHp();
    Referee().TakeStartTap();
    Referee().ToBattleIdle();
    for (int frame = 1; frame <= kMaxFightFrames; ++frame) {
      const long before = counting_new::allocations.load();
      app_.RunFrame(kFrame);
      if (counting_new::allocations.load() != before) ++allocatingFrames;
      if (Referee().gameStatus() == GameStatus::end) return frame;
    }
    return 0;
  }
  // Back to the start screen with a new opponent, as after a result, at the
  // level the first fight was fought at: the result panel goes, taking back
  // the level it advanced, so every fight is as long as the first.
  void Reset() {
    while (panelRoot_->childCount() > 0) panelRoot_->GetChild(0).gameObject().DestroyNow();
    game::GameConfigMgr::getInstance().GameLevel(level_);
    game::GameConfigMgr::getInstance().EnemyPowerValue(enemyPower_);
    Referee().GameToReady();
    Messenger::Broadcast(EventType::RELOAD_ENEMY_MODEL);
    Frames(3);
  }

 private:
  void Frames(int n) {
    for (int i = 0; i < n; ++i) app_.RunFrame(kFrame);
  }
  engine::Application app_;
  engine::Ref<engine::Transform> panelRoot_;  // where the result panel opens
  bool loaded_ = false;
  int level_ = 0;
  int enemyPower_ = 0;
};

void BM_WholeFight(benchmark::State& state) {
  const char* assets = std::getenv("TAPBRAWL_ASSETS");
  if (!assets || !*assets) {
    state.SkipWithError("TAPBRAWL_ASSETS is not set");
    return;
  }
  Arena arena(assets);
  if (!arena.loaded()) {
    state.SkipWithError("the arena did not load");
    return;
  }
  // The first fight loads clips, fills pools and grows buffers.
  long allocatingFrames = 0;
  if (arena.Fight(allocatingFrames) == 0) {
    state.SkipWithError("the warm-up fight never ended");
    return;
  }
  arena.Reset();
  long frames = 0;
  long allocated = 0;
  allocatingFrames = 0;
  for (auto _ : state) {
    const long before = counting_new::allocations.load();
    const int fightFrames = arena.Fight(allocatingFrames);
    allocated += counting_new::allocations.load() - before;
    frames += fightFrames;
    state.PauseTiming();
    if (fightFrames == 0) state.SkipWithError("a fight never ended");
    arena.Reset();
    state.ResumeTiming();
  }
  const auto fights = static_cast<double>(state.iterations());
  state.counters["frames_per_fight"] = static_cast<double>(frames) / fights;
  state.counters["allocs_per_frame"] = static_cast<double>(allocated) / static_cast<double>(frames);
  // Frames that allocated at all: those where a blow lands and the game
  // instantiates its hit effect from a prefab.
  state.counters["allocating_frames_per_fight"] = static_cast<double>(allocatingFrames) / fights;
  // Game seconds per CPU second.
  state.counters["x_real_time"] = benchmark::Counter(static_cast<double>(frames) * kFrame, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeFight)->Unit(benchmark::kMillisecond);

}  // namespace
