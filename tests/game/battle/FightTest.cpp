/*
 * Runs fights by stepping frames until the referee reaches a wanted status, then checks what the
 * animators, the log and the bus recorded on the way. LoadArena has to come first, since the
 * referee gets its fighters and camera from that scene; a test then sets strengths and power,
 * calls StartFight and loops in RunUntil. Inside that loop broadcasts become damage calls, and the
 * watch notes the frame in which each state was first seen, so that order and waiting times can be
 * compared. Other tests need no fight: they broadcast directly and look at the opponent draw, the
 * hit bursts and the crowd.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>

#include <nlohmann/json.hpp>


#include "BattleTestSupport.h"
#include "engine/io/Prefab.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponents.h"
#include "engine/core/Scene.h"
#include "game/battle/AllPeoples.h"
#include "game/battle/EnemyAI.h"
#include "game/battle/MainBattle.h"

// Whole fights in the real arena, through the shipped clips, frame by frame.
// A stand-in plays the main screen's part: when the gauge is shown it strikes
// with the strength the test chooses; when the weaken offer would be shown it
// lets the opponent strike.
namespace battle_test {
namespace {

using game::AttackType;
using game::GameStatus;

// Plays the main screen: the blow is thrown on the frame after the broadcast,
// as a tap would be.
class MainScreenStandIn : public engine::Component {
 public:
  // Called when the blow is thrown, not when the gauge is shown, so a test's function sees the hit
  // points of that moment.
  std::function<double()> playerStrength = [] { return 0.5; };
  // An empty optional, the default, leaves the blow to EnemyDamage; a value goes to
  // CalculateDamage as the strength.
  std::function<std::optional<double>()> enemyStrength = [] { return std::optional<double>(); };
  // Counts the gauge broadcasts, so it is already one up while the blow still waits in pending_.
  int playerTurns = 0;

 protected:
  void Awake() override {
    Messenger::AddListener(EventType::MAINUI_SHOW_POWER, this, &MainScreenStandIn::OnShowPower);
    Messenger::AddListener(EventType::SHOW_MAINUI_WEAKEN, this, &MainScreenStandIn::OnWeaken);
  }
  // Takes back the same pairs of event and method that Awake added; a pair left behind would let
  // the bus call into a destroyed component.
  void OnDestroy() override {
    Messenger::RemoveListener(EventType::MAINUI_SHOW_POWER, this, &MainScreenStandIn::OnShowPower);
    Messenger::RemoveListener(EventType::SHOW_MAINUI_WEAKEN, this, &MainScreenStandIn::OnWeaken);
  }
  void Update() override {
    if (!pending_) return;
    // The action is moved out and the slot emptied before the call, so a broadcast made during the
    // blow can store the next action without this Update wiping it. A moved-from std::function has
    // an unspecified value, hence the explicit nullptr.
    auto action = std::move(pending_);
    pending_ = nullptr;
    action();
  }

 private:
  void OnShowPower(bool) {
    ++playerTurns;
    pending_ = [this] { game::DamageCalculation::getInstance().CalculateDamage(AttackType::attack, playerStrength()); };
  }
  void OnWeaken() {
    pending_ = [this] {
      if (auto per = enemyStrength()) {
        game::DamageCalculation::getInstance().CalculateDamage(AttackType::attack, *per);
      } else {
        game::DamageCalculation::getInstance().EnemyDamage();
      }
    };
  }
  // Holds one action at most: a second broadcast before the next Update replaces the first.
  std::function<void()> pending_;
};

// Writes down every state the fighters and the camera enter, with the frame.
struct StateWatch {
  std::vector<std::string> journal;
  // Keeps the first entry only. A state entered at frame 10 and again at frame 200 stays at 10
  // here, while the journal lists it twice.
  std::map<std::string, int> firstFrame;
  std::map<std::string, std::string> last;
  void Look(const std::string& who, const engine::Ref<engine::Animator>& animator, int frame) {
    if (!animator) return;
    const std::string state = animator->currentStateName();
    // On the first look last[who] is created empty, so the starting state is recorded as well.
    // States are sampled once a frame; one entered and left between two looks leaves no entry.
    if (last[who] == state) return;
    last[who] = state;
    const std::string entry = who + ":" + state;
    journal.push_back(entry);
    firstFrame.emplace(entry, frame);
  }
  // False when either state never appeared, and also when both were first seen in the same frame,
  // so a misspelt entry fails the check instead of passing it.
  bool Before(const std::string& a, const std::string& b) const {
    return firstFrame.count(a) && firstFrame.count(b) && firstFrame.at(a) < firstFrame.at(b);
  }
};

class FightTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    // A skip in the base SetUp returns only from that function, so this one has to be left by
    // hand.
    if (IsSkipped()) return;
    engine::RegisterRenderComponents();
    app.Scenes().SetLoader(&engine::Prefab::LoadScene);
    auto& canvas = engine::GameObject::Create("Canvas");
    engine::GameObject::Create("panelRoot", &canvas.transform());
    screen = &engine::GameObject::Create("mainScreen").AddComponent<MainScreenStandIn>();
  }

  // ASSERT needs a void function and ends only this helper, not the test that called it.
  void LoadArena() {
    // Loaded as the game loads it: the scene comes with the next frame.
    app.Scenes().LoadSceneAsync("D_senes_01", engine::LoadSceneMode::Additive);
    Frames(1);
    ASSERT_TRUE(Referee().SelfAnim()) << "the arena came with the frame";
    ASSERT_TRUE(Referee().EnemyAnim()) << "and the opponent with it, so that the first lobby drawn shows both";
  }

  // Tests that size the player's power from EnemyHp call GetPlayerHp themselves beforehand, set
  // the power and then come here.
  void StartFight() {
    Referee().GetPlayerHp();
    Referee().TakeStartTap();
    Referee().ToBattleIdle();
  }

  // Runs frames until `done` holds, watching the animators; false on timeout.
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 60 * 120) {
    // The default limit is 7200 frames, 120 seconds at 60 frames a second, so a stalled fight ends
    // in a failure rather than a hang.
    for (int i = 0; i < maxFrames; ++i) {
      Frame();
      // Not reset between calls, so states seen in a second run can be compared with those of the
      // first. Frames run through Frames() are not counted.
      ++frame;
      watch.Look("self", Referee().SelfAnim(), frame);
      // The referee is asked anew each frame, because reloading the opponent swaps its animator.
      watch.Look("enemy", Referee().EnemyAnim(), frame);
      watch.Look("cam", Referee().CamAnim(), frame);
      // Checked after the looks, so the journal already holds the states of the frame that ended
      // the run, and `frame` is its number.
      if (done()) return true;
    }
    return false;
  }

  // The receivers the clips called, in order.
  std::vector<std::string> Receivers() const {
    static const char* kMarks[] = {"SelfPlayer.OnAttackedEnd", "SelfPlayer.OnAttacked", "EnemyAI.OnAttackedEnd",
                                   "EnemyAI.OnAttacked", "SelfPlayer.OnSelfWinCam", "SelfPlayer.OnEnemyWinCam",
                                   "CamMoveToEnemy end", "本场比赛结束"};
    std::vector<std::string> seen;
    for (const auto& line : log.Lines()) {
      for (const char* mark : kMarks) {
        // Whole lines are compared, so "SelfPlayer.OnAttacked" does not also catch
        // "SelfPlayer.OnAttackedEnd", and the order of the table does not matter.
        if (line.text == mark) {
          seen.push_back(mark);
          break;
        }
      }
    }
    return seen;
  }

  MainScreenStandIn* screen = nullptr;
  StateWatch watch;
  int frame = 0;
};

TEST_F(FightTest, ArenaWiresTheRefereeAndTheAudioManager) {
  LoadArena();
  EXPECT_EQ(Referee().SelfRoot()->gameObject().name(), "selfModelRoot");
  EXPECT_EQ(Referee().EnemyRoot()->gameObject().name(), "enemyModelRoot");
  EXPECT_EQ(Referee().SelfAnim()->gameObject().name(), "player_self");
  EXPECT_EQ(Referee().CamAnim()->gameObject().name(), "Camera");
  EXPECT_TRUE(Referee().CurrCam());
  EXPECT_EQ(game::util::Util::RootPanel()->gameObject().name(), "panelRoot");
  EXPECT_TRUE(game::AudioMgr::getInstance().BgAudio());
  EXPECT_EQ(game::AudioMgr::getInstance().YinXiaoAudio()->gameObject().name(), "yxAudioClip");
  EXPECT_EQ(Referee().EnemyRoot()->childCount(), 1);
  EXPECT_EQ(Referee().EnemyAnim()->runtimeAnimatorController()->name(), "animator/player/enemy_animator");
  EXPECT_TRUE(bus->Has(EventType::RELOAD_MAINUI_HEAD_IMG));
  EXPECT_FALSE(log.Contains("has no receiver")) << "no clip calls a method nobody has";
}

TEST_F(FightTest, AStrongKnockoutSendsTheOpponentFlyingAndTheResultFollowsTwoSecondsAfterTheDance) {
  LoadArena();
  // Ordinary blows until one strong blow is enough, then the strong one.
  screen->playerStrength = [] {
    const int power = game::GameConfigMgr::getInstance().GetSelfPowerValue();
    // Estimates the strong blow's damage, rounded up: with power 30, 0.95 * 30 = 28.5 gives 29, so
    // an opponent with 29 points left gets the strong blow and one with 30 still gets 0.5. Casting
    // to float before ceil drops a tiny double excess that would otherwise round up to one more
    // point.
    const int strongDamage = static_cast<int>(std::ceil(static_cast<float>(0.95 * power)));
    return Referee().EnemyLastHp() <= strongDamage ? 0.95 : 0.5;
  };
  screen->enemyStrength = [] {
    // Set inside the callback, so the value is zero just before CalculateDamage runs on each of
    // the opponent's turns.
    game::GameConfigMgr::getInstance().SetEnemyWeaken(0);  // the opponent's blows do nothing
    return std::optional<double>(0.5);
  };
  Referee().GetPlayerHp();
  // Needs the EnemyHp that GetPlayerHp has just provided. With 100 points the power is 33 and the
  // strong blow is estimated at 32, so ordinary blows have to come first; max keeps the power at 1
  // when the division gives 0.
  Config().SelfPowerValue(std::max(1, Referee().EnemyHp() / 3));
  StartFight();
  ASSERT_TRUE(RunUntil([] { return Referee().gameStatus() == GameStatus::end; })) << ::testing::PrintToString(watch.journal);

  EXPECT_EQ(Referee().EnemyLastHp(), 0);
  EXPECT_GT(Referee().SelfLastHp(), 0);
  // Before compares first entries, so this also demands that none of the earlier ordinary blows
  // entered attack1.
  EXPECT_TRUE(watch.Before("cam:cam_jifei1", "self:attack1")) << "the fly-away shot comes before the blow";
  EXPECT_TRUE(watch.Before("self:attack1", "enemy:jifei"));
  EXPECT_TRUE(watch.Before("enemy:jifei", "cam:cam_jifei2"));
  EXPECT_TRUE(watch.Before("cam:cam_jifei2", "cam:cam_selfwin"));
  EXPECT_TRUE(watch.Before("cam:cam_selfwin", "self:iswin"));
  // RunUntil stopped on the frame in which the status became end, so this is the time from the
  // dance to the result. The tolerance allows 117 to 123 frames.
  const int wait = frame - watch.firstFrame.at("self:iswin");
  EXPECT_NEAR(wait, 120, 3) << "the result panel is asked for two seconds after the dance";
  EXPECT_TRUE(Reported(EventType::FIGHT_WON));
  EXPECT_FALSE(Reported(EventType::FIGHT_LOST));

  // Every turn is a blow, one impact and one end of the reaction, in that order.
  const auto seen = Receivers();
  // Guards the fixed indices 0 to 4 and size - 3 below. The striker's clip logs the impact and the
  // struck fighter's clip logs the end of the reaction, so entries 0 and 1 belong to the player's
  // blow and 3 and 4 to the opponent's.
  ASSERT_GE(seen.size(), 6u);
  EXPECT_EQ(seen[0], "SelfPlayer.OnAttacked");
  EXPECT_EQ(seen[1], "EnemyAI.OnAttackedEnd");
  EXPECT_EQ(seen[2], "CamMoveToEnemy end");
  EXPECT_EQ(seen[3], "EnemyAI.OnAttacked");
  EXPECT_EQ(seen[4], "SelfPlayer.OnAttackedEnd");
  // The last blow has no OnAttackedEnd: the beaten opponent's clip calls for the winner's shot
  // instead. The line says OnEnemyWinCam because the call came from the opponent's side, although
  // the player won.
  EXPECT_EQ(seen[seen.size() - 3], "SelfPlayer.OnAttacked");
  EXPECT_EQ(seen[seen.size() - 2], "SelfPlayer.OnEnemyWinCam");
  EXPECT_EQ(seen.back(), "本场比赛结束");
  EXPECT_EQ(bus->Count(EventType::SHOW_ENEMY_ATTACKED_EFF), screen->playerTurns);

  // Back to the start screen, and a new opponent a frame later.
  const engine::Ref<engine::Animator> oldEnemy = Referee().EnemyAnim();
  Referee().GameToReady();
  Messenger::Broadcast(EventType::RELOAD_ENEMY_MODEL);
  Frames(3);
  EXPECT_EQ(Referee().gameStatus(), GameStatus::ready);
  EXPECT_FALSE(oldEnemy) << "the old model is gone";
  EXPECT_TRUE(Referee().EnemyAnim());
  EXPECT_EQ(Referee().EnemyRoot()->childCount(), 1);
  ASSERT_TRUE(RunUntil([] { return Referee().CamAnim()->currentStateName() == "cam_idle"; }, 120));
}

// The knock-out blow flies the opponent away only from strength 0.9
// (single precision) up; just below, the opponent falls where it stands.
struct KnockoutCase {
  const char* name;
  double per;
  bool flies;
};
class KnockoutTest : public FightTest, public testing::WithParamInterface<KnockoutCase> {};

TEST_P(KnockoutTest, OnlyAStrongKnockoutSendsTheOpponentFlying) {
  LoadArena();
  // GetParam is static, so the lambda needs no capture.
  screen->playerStrength = [] { return GetParam().per; };
  screen->enemyStrength = [] {
    game::GameConfigMgr::getInstance().SetEnemyWeaken(0);  // the opponent's blows do nothing
    return std::optional<double>(0.5);
  };
  Referee().GetPlayerHp();
  Config().SelfPowerValue(Referee().EnemyHp() * 2);  // the first blow knocks out
  StartFight();
  ASSERT_TRUE(RunUntil([] { return Referee().gameStatus() == GameStatus::end; }))
      << ::testing::PrintToString(watch.journal);
  EXPECT_EQ(Referee().EnemyLastHp(), 0);
  // A map's count is 0 or 1, so comparing it with `flies` checks both directions: the state must
  // appear in a strong case and be absent in a weak one.
  EXPECT_EQ(watch.firstFrame.count("enemy:jifei") == 1, GetParam().flies) << ::testing::PrintToString(watch.journal);
  EXPECT_EQ(watch.firstFrame.count("cam:cam_jifei1") == 1, GetParam().flies);
  EXPECT_EQ(watch.firstFrame.count("enemy:jibai") == 1, !GetParam().flies);
  EXPECT_TRUE(Reported(EventType::FIGHT_WON));
}

// 0.9f widened to double is about 0.89999998, slightly less than the double 0.9. The first case
// therefore passes only if the threshold is compared in single precision. The names become part of
// the test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Strengths, KnockoutTest,
                         testing::Values(KnockoutCase{"AtTheThreshold", static_cast<double>(0.9f), true},
                                         KnockoutCase{"Perfect", 1.0, true},
                                         KnockoutCase{"JustBelow", 0.89, false},
                                         KnockoutCase{"Excellent", 0.85, false}),
                         [](const testing::TestParamInfo<KnockoutCase>& info) { return std::string(info.param.name); });

// The weakening is not set to zero here, so the opponent's blows count, and with a power of 1 the
// player cannot win first.
TEST_F(FightTest, ALostFightAsksForTheReviveAndTheRevivedPlayerStrikesNext) {
  LoadArena();
  screen->playerStrength = [] { return 0.01; };
  screen->enemyStrength = [] { return std::optional<double>(0.99); };
  Config().SelfPowerValue(1);
  StartFight();
  ASSERT_TRUE(RunUntil([] { return Referee().gameStatus() == GameStatus::end; })) << ::testing::PrintToString(watch.journal);
  EXPECT_EQ(Referee().SelfLastHp(), 0);
  EXPECT_TRUE(Reported(EventType::FIGHT_LOST));
  EXPECT_FALSE(Reported(EventType::FIGHT_WON));
  EXPECT_TRUE(watch.Before("self:jibai", "cam:cam_enemywin"));
  EXPECT_TRUE(watch.Before("self:jibai", "enemy:iswin"));
  const int enemyHp = Referee().EnemyLastHp();

  // The revive: the camera's revive shot leads back to the gauge.
  const int turns = screen->playerTurns;
  screen->playerStrength = [] { return 0.3; };
  Referee().ResurrectionToBattle();
  // The new turn shows as a rise over the count taken before the revive; 600 frames are ten
  // seconds.
  ASSERT_TRUE(RunUntil([&] { return screen->playerTurns > turns; }, 600)) << ::testing::PrintToString(watch.journal);
  EXPECT_EQ(Referee().gameStatus(), GameStatus::my);
  EXPECT_EQ(Referee().EnemyLastHp(), enemyHp);
  EXPECT_EQ(Referee().SelfLastHp(), Referee().SelfHp());
  // The player's first idle may date from before the knock-out, which makes Before false, so the
  // state seen last is accepted as well.
  EXPECT_TRUE(watch.Before("self:jibai2fuhuo", "self:idle") || watch.last["self"] == "idle");
  EXPECT_EQ(watch.last["enemy"], "idle") << "the opponent left its victory pose";
  // RunUntil stopped when the gauge was shown, with the blow still pending. This frame throws it,
  // which clears the revive flags and lowers the opponent's points.
  Frames(1);
  EXPECT_FALSE(Referee().SelfAnim()->GetBool("jibai2fuhuo")) << "the next blow clears the revive pose";
  EXPECT_FALSE(Referee().CamAnim()->GetBool("camselffuhuo"));
  EXPECT_LT(Referee().EnemyLastHp(), enemyHp);
}

// The level decides where the opponent comes from.
TEST_F(FightTest, OpponentDrawFollowsTheLevel) {
  struct Case {
    int level;
    std::vector<std::string> models;  // the possible models
  };
  const std::vector<std::string> men = {"player_nan01", "player_nan02", "player_nan03", "player_nan04"};
  const std::vector<std::string> women = {"player_nv01", "player_nv02", "player_nv03"};
  // Level 10 is even yet expects the boss instead of a woman, and 11 checks that the ordinary draw
  // resumes afterwards.
  const Case cases[] = {{1, men}, {2, women}, {3, men}, {10, {"player_man"}}, {11, men}};
  LoadArena();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    Config().GameLevel(c.level);
    // `auto` copies the id, so it can still be compared after the reload has changed the current
    // enemy.
    const auto before = Referee().CurrEnemy().player_id;
    Messenger::Broadcast(EventType::RELOAD_ENEMY_MODEL);
    Frames(2);
    const std::string model = Referee().EnemyModelName();
    EXPECT_NE(std::find(c.models.begin(), c.models.end(), model), c.models.end()) << model;
    EXPECT_EQ(Referee().EnemyRoot()->childCount(), 1);
    EXPECT_EQ(Referee().EnemyRoot()->GetChild(0).gameObject().name(), model);
    if (c.level == 10) {
      EXPECT_EQ(Referee().CurrEnemy().player_id, before) << "a boss leaves the record alone";
      EXPECT_EQ(Referee().DumpBattle()["enemyId"], 0);
    } else {
      EXPECT_EQ(Referee().CurrEnemy().player_file, model);
    }
  }
  // The replaced models no longer listen: one burst per hit.
  engine::GameObject* effRoot = app.Scenes().GetSceneByName("D_senes_01")->Find("nan01_root/enemyEffRoot");
  ASSERT_NE(effRoot, nullptr);
  // No frame runs before the count, so the burst has to appear within the broadcast itself. After
  // five reloads, a replaced model that still listened would add a child of its own.
  Messenger::Broadcast(EventType::SHOW_ENEMY_ATTACKED_EFF);
  EXPECT_EQ(effRoot->transform().childCount(), 1);
  EXPECT_EQ(Messenger::ListenerCount(EventType::SHOW_ENEMY_ATTACKED_EFF), 1 + 1) << "the current model's and the bus log's";
  // Kept to compare addresses later; the reference stays valid because the burst is hidden and not
  // destroyed.
  engine::GameObject& burst = effRoot->transform().GetChild(0).gameObject();
  Frames(40);
  ASSERT_EQ(effRoot->transform().childCount(), 1);
  EXPECT_FALSE(burst.activeSelf()) << "the burst hides itself, kept for the next blow";

  // The next blow shows the same burst again, from the start of its clip.
  Messenger::Broadcast(EventType::SHOW_ENEMY_ATTACKED_EFF);
  ASSERT_EQ(effRoot->transform().childCount(), 1);
  EXPECT_EQ(&effRoot->transform().GetChild(0).gameObject(), &burst);
  EXPECT_TRUE(burst.activeSelf());
  const auto* animator = burst.GetComponent<engine::Animator>();
  ASSERT_NE(animator, nullptr);
  // Exactly zero, since no frame has run since the burst was shown again.
  EXPECT_EQ(animator->normalizedTime(), 0.0f);
  Frames(1);
  EXPECT_GT(animator->normalizedTime(), 0.0f);
  // Two blows within one burst's time show two.
  Messenger::Broadcast(EventType::SHOW_ENEMY_ATTACKED_EFF);
  EXPECT_EQ(effRoot->transform().childCount(), 2);
  Frames(40);
  EXPECT_FALSE(burst.activeSelf());
  EXPECT_FALSE(effRoot->transform().GetChild(0).gameObject().activeSelf() ||
               effRoot->transform().GetChild(1).gameObject().activeSelf());

  // The next opponent shows the bursts the last one kept: the root, which
  // outlives the models, does not fill up with one more per opponent.
  Messenger::Broadcast(EventType::RELOAD_ENEMY_MODEL);
  Frames(2);
  Messenger::Broadcast(EventType::SHOW_ENEMY_ATTACKED_EFF);
  // Still two children: the new opponent took over a hidden burst and moved it to the last place
  // instead of adding a third.
  ASSERT_EQ(effRoot->transform().childCount(), 2);
  EXPECT_TRUE(effRoot->transform().GetChild(1).gameObject().activeSelf()) << "shown last, as a new one would be";
  EXPECT_FALSE(effRoot->transform().GetChild(0).gameObject().activeSelf());
}

TEST_F(FightTest, CrowdCheersAndCalmsDown) {
  LoadArena();
  game::AllPeoples* crowd = nullptr;
  // The arena is loaded additively, so each loaded scene is searched.
  for (int i = 0; i < app.Scenes().sceneCount(); ++i) {
    if (auto* node = app.Scenes().GetSceneAt(i).Find("peoples")) crowd = node->GetComponent<game::AllPeoples>();
  }
  ASSERT_NE(crowd, nullptr);
  ASSERT_FALSE(crowd->PeoplesOne().empty());
  ASSERT_FALSE(crowd->PeoplesTwo().empty());
  EXPECT_EQ(crowd->PeoplesTwo()[0]->runtimeAnimatorController()->name(), "animator/guanzhong/people_anim2");
  // True for an empty group too, which is why both groups are first asserted to have members. The
  // loop goes over pointers because an initializer list of the vectors would copy them.
  auto everyone = [&](const char* name, bool value) {
    for (const auto* group : {&crowd->PeoplesOne(), &crowd->PeoplesTwo()}) {
      for (const auto& people : *group) {
        if (people->GetBool(name) != value) return false;
      }
    }
    return true;
  };
  // Two different moods must set the same cheering flags. The flags change within the broadcast,
  // while the animators need some frames to reach the new state.
  for (const int idx : {1, 7}) {
    Messenger::Broadcast(EventType::SHOW_PEOPLES_ANIM, static_cast<game::CrowdMood>(idx));
    EXPECT_TRUE(everyone("idle2huanhu", true) && everyone("huanhu2idle", false)) << idx;
    Frames(20);
    EXPECT_EQ(crowd->PeoplesOne()[0]->currentStateName(), "huanhu");
    Messenger::Broadcast(EventType::SHOW_PEOPLES_ANIM, game::CrowdMood::idle);
    EXPECT_TRUE(everyone("idle2huanhu", false) && everyone("huanhu2idle", true));
    Frames(20);
    EXPECT_EQ(crowd->PeoplesTwo()[0]->currentStateName(), "idle");
  }
}

}  // namespace
}  // namespace battle_test
