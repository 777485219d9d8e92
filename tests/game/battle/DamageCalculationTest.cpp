/*
 * Checks the rules of a fight by calling the referee in the order the game's clips would.
 * CalculateDamage settles the hit points and picks the attack, DoAttacked plays out the impact,
 * and then either the turn passes or the win steps end the fight. RefereeTestAccess puts the
 * referee into a state directly, without playing up to it. After a step the tests read fired
 * triggers, remaining hit points, sounds and broadcasts. No frame is run here, so only the calls
 * themselves change anything.
 */
#include <nlohmann/json.hpp>

#include "BattleTestSupport.h"
#include "engine/platform/Haptics.h"
#include "tests/support/CaseName.h"
#include "tests/support/RefereeTestAccess.h"

// The referee on its own: three animators whose controller knows every
// parameter but never leaves its one state, so a fired trigger stays set and
// can be read back; the relay is driven by calling the receivers' operations.
namespace battle_test {
namespace {

using game::AttackType;
using game::GameStatus;

// Builds the controller in memory, so these tests do not depend on the shipped ones. "restart" is
// a bool on the camera but a trigger on the fighters, hence the parameter.
std::shared_ptr<const engine::AnimatorController> Controller(bool camera) {
  nlohmann::json parameters = nlohmann::json::array();
  for (const char* trigger : {"start", "attack1", "attack2", "jikong", "shanbi", "jitui", "jibai", "jifei", "iswin",
                              "camselfattack", "camenemy2self", "camself2enemy"}) {
    parameters.push_back({{"name", trigger}, {"type", "trigger"}});
  }
  for (const char* flag : {"jibai2fuhuo", "wd2fuhuo", "jifei1", "jifei2", "camselfwin", "camenemywin", "camselffuhuo"}) {
    parameters.push_back({{"name", flag}, {"type", "bool"}});
  }
  parameters.push_back({{"name", "restart"}, {"type", camera ? "bool" : "trigger"}});
  // The inner braces make an object with a name, the outer pair an array holding that one state.
  // There are no transitions, so nothing uses up a trigger.
  nlohmann::json tree = {{"parameters", parameters}, {"states", {{{"name", "hold"}}}}};
  return engine::AnimatorController::FromJson(tree, camera ? "cam" : "fighter", "rig.json");
}

class RefereeTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    if (IsSkipped()) return;
    self = engine::RefTo(Fighter("self", false));
    enemy = engine::RefTo(Fighter("enemy", false));
    cam = engine::RefTo(Fighter("cam", true));
    Referee().SelfAnim(self);
    Referee().EnemyAnim(enemy);
    Referee().CamAnim(cam);
    // Gives the audio manager a source for sound effects, whose clips the tests read back through
    // Sounds().
    auto& speaker = engine::GameObject::Create("yxAudioClip");
    game::AudioMgr::getInstance().YinXiaoAudio(engine::RefTo(&speaker.AddComponent<engine::AudioSource>()));
    // The factor behind the player's damage in this file: a blow of strength 0.5 costs 0.5 × 30 =
    // 15 hit points.
    Config().SelfPowerValue(30);
  }

  static engine::Animator* Fighter(const std::string& name, bool camera) {
    auto& animator = engine::GameObject::Create(name).AddComponent<engine::Animator>();
    animator.runtimeAnimatorController(Controller(camera));
    return &animator;
  }

  // The triggers of `animator` that are set, among those a blow can fire.
  static std::vector<std::string> Fired(const engine::Ref<engine::Animator>& animator) {
    // The result follows the order of the list below, not the order of firing. Comparing it with a
    // single name therefore also proves that no other listed trigger is set.
    std::vector<std::string> fired;
    // Repeats the trigger list in Controller, and the two must stay in step. "restart" and the
    // bools are not listed; tests read them with GetBool.
    for (const char* t : {"start", "attack1", "attack2", "jikong", "shanbi", "jitui", "jibai", "jifei", "iswin",
                          "camselfattack", "camenemy2self", "camself2enemy"}) {
      if (animator->GetBool(t)) fired.push_back(t);
    }
    return fired;
  }

  // EnemyHp is the full value and EnemyLastHp what is left of it. The player gets 50, so only the
  // opponent can be down.
  void PlayerTurn(int enemyLastHp) {
    game::RefereeTestAccess::Status(Referee(), GameStatus::my);
    Referee().EnemyHp(100);
    Referee().EnemyLastHp(enemyLastHp);
    Referee().SelfLastHp(50);
  }

  using Strings = std::vector<std::string>;
  engine::Ref<engine::Animator> self, enemy, cam;
};

// One blow by the player and its outcome. Strengths 0.9f and 0.89 both cost 27 (26.7 rounded up),
// so those rows differ only in trigger and sound. A tenth held as a float gives slightly more than
// 3 when multiplied by 30, which a ceiling would make 4; narrowed to float first it is exactly 3,
// leaving 97. In the last two rows 15 - 15 is already a knockdown, and 5 - 27 ends at 0.
struct PlayerBlow {
  const char* name;
  double per;
  int enemyLastHp;
  const char* attack;    // player's attack trigger
  const char* reaction;  // opponent's reaction at impact
  const char* sound;
  int hpAfterImpact;
};

// Strength 0.9 counts in single precision; damage is ceil(float(per × 30)).
const PlayerBlow kPlayerBlows[] = {
    {"ordinary hit", 0.5, 100, "attack2", "jitui", "jingongyiban", 85},
    {"strong hit at exactly 0.9f", static_cast<double>(0.9f), 100, "attack1", "jitui", "jingongyouxiu", 73},
    {"just below strong", 0.89, 100, "attack2", "jitui", "jingongyiban", 73},
    {"product narrowed before the ceiling", 0.1, 100, "attack2", "jitui", "jingongyiban", 97},
    {"knockdown to exactly zero", 0.5, 15, "attack2", "jibai", "renwudaodi", 0},
    {"overkill is clamped at impact", 0.89, 5, "attack2", "jibai", "renwudaodi", 0},
};

using tapbrawl_test::CaseName;

class PlayerBlowTest : public RefereeTest, public testing::WithParamInterface<PlayerBlow> {};

TEST_P(PlayerBlowTest, ChoosesAttackReactionSoundAndHitPoints) {
  {
    const PlayerBlow& c = GetParam();
    PlayerTurn(c.enemyLastHp);
    Referee().CalculateDamage(AttackType::attack, c.per);
    // No row is both strong and deadly: the 0.9f blow leaves 73, and the two knockdowns stay below
    // strong.
    EXPECT_FALSE(Referee().isJiFei());
    // hpChange keeps the hit points from before the blow until the impact, where they become the
    // bar's starting value. Afterwards it is 0 again.
    EXPECT_EQ(Referee().hpChange(), c.enemyLastHp);
    EXPECT_EQ(Fired(self), Strings{c.attack});
    EXPECT_TRUE(Fired(enemy).empty()) << "the reaction waits for the impact";

    Referee().DoAttacked();
    EXPECT_EQ(Referee().EnemyLastHp(), c.hpAfterImpact);
    EXPECT_EQ(Fired(enemy), Strings{c.reaction});
    EXPECT_EQ(Sounds(), Strings{c.sound});
    // The order matters too: the hit effect is broadcast before the bar update.
    EXPECT_EQ(bus->events, (Strings{EventType::SHOW_ENEMY_ATTACKED_EFF, EventType::REFRESH_MAINUI_ENEMYPLAYER_HP + ":true"}));
    EXPECT_EQ(bus->bars, (std::vector<game::HpChange>{{c.enemyLastHp, c.hpAfterImpact, Referee().EnemyHp(), true}}))
        << "the bar is told the old and the new hit points";
    EXPECT_EQ(Referee().hpChange(), 0);
  }
}

// gtest allows only letters, digits and underscores in a case name, so the rows' free text goes
// through CaseName.
INSTANTIATE_TEST_SUITE_P(Blows, PlayerBlowTest, testing::ValuesIn(kPlayerBlows),
                         [](const testing::TestParamInfo<PlayerBlow>& info) { return CaseName(info.param.name); });

// A landed blow buzzes briefly, a knockout longer, a miss not at all; with
// the sound switch off nothing buzzes.
struct BuzzCase {
  const char* name;
  AttackType type;
  int enemyLastHp;
  // The silent row is a knockout that would buzz with the switch on, so only the switch can
  // explain the missing pulse.
  bool soundOn;
  std::vector<int> pulses;
};
class BuzzTest : public RefereeTest, public testing::WithParamInterface<BuzzCase> {};

const BuzzCase kBuzzCases[] = {
      {"landed blow", AttackType::attack, 100, true, {40}},
      {"knockout", AttackType::attack, 5, true, {400}},
      {"miss", AttackType::miss, 100, true, {}},
      {"sound off", AttackType::attack, 5, false, {}},
};

TEST_P(BuzzTest, LandedBlowsAndKnockoutsBuzzFollowingTheSoundSwitch) {
  {
    const BuzzCase& c = GetParam();
    game::AudioMgr::getInstance().IsMusicOn(c.soundOn);
    // The pulses are kept outside the fixture, so those of earlier tests have to be cleared first.
    engine::Haptics::Clear();
    PlayerTurn(c.enemyLastHp);
    // Strength 0.5 costs 15, which 100 hit points survive and 5 do not; that alone separates a
    // landed blow from a knockout here.
    Referee().CalculateDamage(c.type, 0.5);
    Referee().DoAttacked();
    EXPECT_EQ(engine::Haptics::pulses(), c.pulses);
    game::AudioMgr::getInstance().IsMusicOn(true);
  }
}

INSTANTIATE_TEST_SUITE_P(Blows, BuzzTest, testing::ValuesIn(kBuzzCases),
                         [](const testing::TestParamInfo<BuzzCase>& info) { return CaseName(info.param.name); });

// Flying away takes a blow that is both strong and deadly. CalculateDamage then starts the camera
// shot and holds the attack back until DoAttack.
TEST_F(RefereeTest, StrongKnockoutWaitsForTheFlyAwayShotAndSendsTheOpponentFlying) {
  PlayerTurn(20);
  Referee().CalculateDamage(AttackType::attack, 0.95);
  EXPECT_TRUE(Referee().isJiFei());
  EXPECT_TRUE(cam->GetBool("jifei1"));
  EXPECT_TRUE(Fired(self).empty()) << "no attack before JiFeiAnim";
  // 0.95 × 30 is 28.5, rounded up to 29. The remainder stays at -9 until DoAttacked raises it to
  // 0.
  EXPECT_EQ(Referee().EnemyLastHp(), 20 - 29);

  Referee().DoAttack();  // what the camera's JiFeiAnim receiver does
  EXPECT_EQ(Fired(self), Strings{"attack1"});
  Referee().DoAttacked();
  EXPECT_EQ(Referee().EnemyLastHp(), 0);
  EXPECT_EQ(Fired(enemy), Strings{"jifei"});
  EXPECT_EQ(Sounds(), Strings{"duishoubeijifei"});
  EXPECT_TRUE(log.Contains("对方被击飞"));
}

TEST_F(RefereeTest, MissChangesNoHitPointsAndMakesTheStruckSideDodge) {
  PlayerTurn(40);
  // A leftover value that the miss has to clear; starting from 0, the last check would prove
  // nothing. Strength 0.95 would likewise cost 29 of the 40 hit points if the blow landed.
  game::RefereeTestAccess::HpChange(Referee(), 12);
  Referee().CalculateDamage(AttackType::miss, 0.95);
  EXPECT_TRUE(log.Contains("attackType is miss"));
  EXPECT_EQ(Fired(self), Strings{"jikong"});
  Referee().DoAttacked();
  EXPECT_EQ(Referee().EnemyLastHp(), 40);
  EXPECT_EQ(Fired(enemy), Strings{"shanbi"});
  EXPECT_EQ(Sounds(), Strings{"jikong"});
  EXPECT_TRUE(bus->events.empty()) << "no bar and no effect on a miss";
  EXPECT_EQ(Referee().hpChange(), 0);
}

// On the opponent's turn a miss still shows an attack, and the player dodges.
TEST_F(RefereeTest, AnOpponentsMissStillShowsAnAttackAndThePlayerDodges) {
  game::RefereeTestAccess::Status(Referee(), GameStatus::enemy);
  Referee().SelfLastHp(30);
  Referee().CalculateDamage(AttackType::miss, 0.5);
  // With the next line this means exactly one trigger, and that it is an attack. Which of the two
  // is left open.
  EXPECT_EQ(Fired(enemy).size(), 1u);
  EXPECT_TRUE(enemy->GetBool("attack1") || enemy->GetBool("attack2"));
  Referee().DoAttacked();
  EXPECT_EQ(Referee().SelfLastHp(), 30);
  EXPECT_EQ(Fired(self), Strings{"shanbi"});
  EXPECT_TRUE(bus->events.empty());
}

class OpponentBlowTest : public RefereeTest, public testing::WithParamInterface<float> {};

TEST_P(OpponentBlowTest, FollowsTheFormulas) {
  {
    const float per = GetParam();
    game::RefereeTestAccess::Status(Referee(), GameStatus::enemy);
    // Enough for no strength to knock the player down, so the reaction is "jitui" in each case.
    Referee().SelfLastHp(1000);
    // The configuration is asked whether the blow is strong, so the test follows the shipped
    // threshold instead of fixing one.
    const bool strong = Config().EnemyAudioYouXiu(per);
    Referee().CalculateDamage(AttackType::attack, per);
    EXPECT_EQ(Referee().hpChange(), 1000);
    // Hit points drop before the impact. The exact damage depends on the configuration, so only a
    // loss is demanded.
    EXPECT_LT(Referee().SelfLastHp(), 1000);
    EXPECT_EQ(Fired(enemy), Strings{strong ? "attack1" : "attack2"});
    Referee().DoAttacked();
    EXPECT_EQ(Fired(self), Strings{"jitui"});
    EXPECT_EQ(Sounds(), Strings{strong ? "jingongyouxiu" : "jingongyiban"});
    // Unlike the player's blow, the opponent's also hides the power image, and does so first.
    EXPECT_EQ(bus->events, (Strings{EventType::HIDE_MAINUI_POWER_IMG, EventType::SHOW_SELF_ATTACKED_EFF,
                                    EventType::REFRESH_MAINUI_SELFPLAYER_HP + ":true"}));
    EXPECT_EQ(bus->bars, (std::vector<game::HpChange>{{1000, Referee().SelfLastHp(), Referee().SelfHp(), true}}));
  }
}

INSTANTIATE_TEST_SUITE_P(Strengths, OpponentBlowTest, testing::Values(0.05f, 0.5f, 0.95f));

TEST_F(RefereeTest, AWeakenedOpponentBlowDoesNoDamage) {
  game::RefereeTestAccess::Status(Referee(), GameStatus::enemy);
  Referee().SelfLastHp(10);
  // A factor of 0 removes the damage even at strength 0.99. The blow still counts as landed, so
  // the player is knocked back instead of dodging.
  Config().SetEnemyWeaken(0);
  Referee().CalculateDamage(AttackType::attack, 0.99);
  Referee().DoAttacked();
  EXPECT_EQ(Referee().SelfLastHp(), 10);
  EXPECT_EQ(Fired(self), Strings{"jitui"}) << "knocked back all the same";
}

TEST_F(RefereeTest, PlayerKnockedDownLosesAndIsOfferedTheRevive) {
  game::RefereeTestAccess::Status(Referee(), GameStatus::enemy);
  // With one hit point left, the smallest damage is a knockdown, whatever the opponent's
  // configured strength.
  Referee().SelfLastHp(1);
  Referee().EnemyLastHp(30);
  Referee().CalculateDamage(AttackType::attack, 0.5);
  Referee().DoAttacked();
  EXPECT_EQ(Referee().SelfLastHp(), 0);
  EXPECT_EQ(Fired(self), Strings{"jibai"});
  EXPECT_EQ(Sounds(), Strings{"renwudaodi"});

  // From here on only the end of the fight is of interest. Nothing used up the opponent's attack
  // trigger, so both are reset, or Fired would list one beside "iswin".
  bus->events.clear();
  enemy->ResetTrigger("attack2");
  enemy->ResetTrigger("attack1");
  Referee().DoWinCamMove();  // the player's knock-down clip calls OnWinCam
  EXPECT_TRUE(cam->GetBool("camenemywin"));
  EXPECT_EQ(Fired(enemy), Strings{"iswin"});
  // The crowd calms down, then the loss is reported (the revive offer opens on it).
  EXPECT_EQ(bus->events, (Strings{EventType::SHOW_PEOPLES_ANIM + ":2", EventType::FIGHT_LOST}));
  // A loss is over within this one call, while a win still needs DoWinDancing and GameOver.
  EXPECT_EQ(Referee().gameStatus(), GameStatus::end);
  EXPECT_FALSE(Reported(EventType::FIGHT_WON));
}

// Walks the win in its three steps: camera shot, dance, end. The state stays on the player's turn
// until GameOver, so the dance must not end the fight by itself.
TEST_F(RefereeTest, WinShotOnlyStartsTheCameraAndTheDanceEndsTheFightLater) {
  Referee().SelfLastHp(20);
  Referee().EnemyLastHp(5);
  Referee().DoWinCamMove();
  EXPECT_FALSE(log.Contains("DoWinCamMove"));
  EXPECT_FALSE(cam->GetBool("camselfwin")) << "both standing: nothing";

  // An opponent at 0 is what makes the same call start the winning shot this time.
  Referee().EnemyLastHp(0);
  game::RefereeTestAccess::Status(Referee(), GameStatus::my);
  Referee().DoWinCamMove();
  EXPECT_TRUE(cam->GetBool("camselfwin"));
  EXPECT_TRUE(Fired(self).empty());
  EXPECT_EQ(Referee().gameStatus(), GameStatus::my);

  Referee().DoWinDancing();
  EXPECT_EQ(Fired(self), Strings{"iswin"});
  EXPECT_EQ(Sounds(), Strings{"qunzhonghuanhu"});
  EXPECT_EQ(bus->events, Strings{EventType::SHOW_PEOPLES_ANIM + ":1"});
  Referee().GameOver();
  EXPECT_EQ(Referee().gameStatus(), GameStatus::end);
  // Only the last entry is checked, because the crowd event from the dance is still in the list.
  EXPECT_EQ(bus->events.back(), EventType::FIGHT_WON);
  EXPECT_FALSE(Reported(EventType::FIGHT_LOST));
  EXPECT_FALSE(cam->GetBool("camenemywin"));
  EXPECT_TRUE(log.Contains("本场比赛结束"));
}

struct TurnCase {
  GameStatus from;
  GameStatus to;
  const char* shot;
  // The crowd mood's number as text, the way BusLog writes it after the event name.
  const char* crowd;
};
class TurnTest : public RefereeTest, public testing::WithParamInterface<TurnCase> {};

// The player's turn follows both the opponent's turn and a finished fight.
const TurnCase kTurnCases[] = {
      {GameStatus::my, GameStatus::enemy, "camself2enemy", "2"},
      {GameStatus::enemy, GameStatus::my, "camenemy2self", "1"},
      {GameStatus::end, GameStatus::my, "camenemy2self", "1"},
};

TEST_P(TurnTest, TurnsAlternateWithTheirCameraShotAndCrowd) {
  {
    const TurnCase& c = GetParam();
    game::RefereeTestAccess::Status(Referee(), c.from);
    Referee().ChangeHuiHe();
    EXPECT_EQ(Referee().gameStatus(), c.to);
    EXPECT_EQ(Fired(cam), Strings{c.shot});
    EXPECT_EQ(bus->events, Strings{EventType::SHOW_PEOPLES_ANIM + ":" + c.crowd});
  }
}

// TurnCase has no name field, so gtest numbers these cases.
INSTANTIATE_TEST_SUITE_P(FromEachState, TurnTest, testing::ValuesIn(kTurnCases));

TEST_F(RefereeTest, WithoutACameraTheTurnStillPasses) {
  Referee().CamAnim(nullptr);
  game::RefereeTestAccess::Status(Referee(), GameStatus::my);
  Referee().DoAttackedEnd();
  EXPECT_EQ(Referee().gameStatus(), GameStatus::enemy);
  EXPECT_TRUE(log.Contains("cam is null"));
  // Without a camera the crowd event is left out as well, unlike in TurnTest.
  EXPECT_TRUE(bus->events.empty());
}

// Starts from a lost fight: player at 0, opponent at 17, the losing camera shot still on. The
// restored bar jumps at once instead of being animated.
TEST_F(RefereeTest, ReviveRestoresThePlayerKeepsTheOpponentAndTheNextBlowClearsThePose) {
  game::RefereeTestAccess::Status(Referee(), GameStatus::end);
  Referee().SelfLastHp(0);
  Referee().EnemyLastHp(17);
  cam->SetBool("camenemywin", true);
  Referee().ResurrectionToBattle();
  EXPECT_EQ(Referee().SelfLastHp(), Config().GetSelfTiLiValue());
  EXPECT_EQ(Referee().EnemyLastHp(), 17);
  EXPECT_EQ(Referee().gameStatus(), GameStatus::my);
  EXPECT_FALSE(cam->GetBool("camenemywin"));
  EXPECT_TRUE(self->GetBool("jibai2fuhuo") && enemy->GetBool("wd2fuhuo") && cam->GetBool("camselffuhuo"));
  EXPECT_EQ(bus->events,
            (Strings{EventType::REFRESH_MAINUI_SELFPLAYER_HP + ":false", EventType::SHOW_PEOPLES_ANIM + ":1"}));
  EXPECT_EQ(bus->bars, (std::vector<game::HpChange>{{0, Config().GetSelfTiLiValue(), Config().GetSelfTiLiValue(), false}}))
      << "the bar is told the restored hit points";

  // The three revive flags are bools and stay set until something clears them, which the next
  // CalculateDamage does. Strength 0.3 costs 9, leaving the opponent 8.
  Referee().CalculateDamage(AttackType::attack, 0.3);
  EXPECT_FALSE(self->GetBool("jibai2fuhuo") || enemy->GetBool("wd2fuhuo") || cam->GetBool("camselffuhuo"));
  EXPECT_EQ(Referee().EnemyLastHp(), 17 - 9);
}

TEST_F(RefereeTest, StartAndReturnToTheStartScreen) {
  // Set beforehand, so that the start is seen to clear it.
  cam->SetBool("restart", true);
  Referee().TakeStartTap();
  Referee().ToBattleIdle();
  EXPECT_EQ(Referee().gameStatus(), GameStatus::my);
  EXPECT_FALSE(cam->GetBool("restart"));
  EXPECT_EQ(Fired(self), Strings{"start"});
  EXPECT_EQ(Fired(enemy), Strings{"start"});
  EXPECT_EQ(Fired(cam), Strings{"camselfattack"});
  Referee().ShowPower();
  // A single entry also shows that the start itself broadcast nothing the log listens to.
  EXPECT_EQ(bus->events, Strings{EventType::MAINUI_SHOW_POWER + ":true"});

  // Raises each camera flag first, so that the loop after GameToReady proves it was lowered and
  // not merely never set.
  for (const char* shot : {"camselfwin", "camenemywin", "jifei1", "jifei2"}) cam->SetBool(shot, true);
  bus->events.clear();
  game::RefereeTestAccess::Status(Referee(), GameStatus::end);
  Referee().GameToReady();
  EXPECT_EQ(Referee().gameStatus(), GameStatus::ready);
  EXPECT_TRUE(self->GetBool("restart"));
  EXPECT_TRUE(cam->GetBool("restart"));
  for (const char* shot : {"camselfwin", "camenemywin", "jifei1", "jifei2"}) EXPECT_FALSE(cam->GetBool(shot)) << shot;
  EXPECT_EQ(bus->events, (Strings{EventType::REFRESH_MAINUI_UI_STATUS, EventType::SHOW_PEOPLES_ANIM + ":1"}));
}

TEST_F(RefereeTest, HitPointsFollowTheLevelAndRejectNonPositiveFullValues) {
  Referee().GetPlayerHp();
  EXPECT_EQ(Referee().SelfHp(), Config().GetSelfTiLiValue());
  EXPECT_EQ(Referee().EnemyHp(), Config().GetEnemyTiLiValue());
  EXPECT_EQ(Referee().EnemyLastHp(), Referee().EnemyHp());

  // Level 10 is a boss level, where the opponent's full value comes from GetBossTili.
  Config().GameLevel(10);
  Referee().GetPlayerHp();
  EXPECT_EQ(Referee().EnemyHp(), Config().GetBossTili());

  // Full values of zero or less are refused, since a fighter needs a positive maximum. The
  // remaining hit points do accept -3, because a deadly blow takes them below zero until the
  // impact.
  Referee().SelfHp(0);
  Referee().EnemyHp(-4);
  Referee().SelfLastHp(-3);
  EXPECT_GT(Referee().SelfHp(), 0);
  EXPECT_GT(Referee().EnemyHp(), 0);
  EXPECT_EQ(Referee().SelfLastHp(), -3);
}

TEST_F(RefereeTest, SlowMotionSetsTheOpponentsPlaybackSpeedAndAnimatorsAreLogged) {
  Referee().OnChangeEnemyAnimSpeed(0.25f);
  EXPECT_FLOAT_EQ(enemy->speed(), 0.25f);
  // Any animator will do here: the log line names the object it sits on, which is "self".
  Referee().EnemyAnim(self);
  EXPECT_TRUE(log.Contains("update _enemyAnim =self"));
  Referee().EnemyAnim(nullptr);
  Referee().OnChangeEnemyAnimSpeed(1.0f);  // no opponent model: nothing happens
  EXPECT_TRUE(log.Contains("update _enemyAnim =null"));
}

TEST_F(RefereeTest, DumpNamesTheStateAndTheOpponent) {
  game::config::GameScenesSourceConfig record;
  record.player_id = "5";
  Referee().CurrEnemy(record);
  Referee().EnemyModelName("player_nan02");
  game::RefereeTestAccess::Status(Referee(), GameStatus::enemy);
  game::RefereeTestAccess::IsJiFei(Referee(), true);
  const nlohmann::json dump = Referee().DumpBattle();
  // The state is dumped as a number, so renumbering GameStatus would break this check. The
  // opponent's id goes in as text and comes out as a number.
  EXPECT_EQ(dump["state"], 4);
  EXPECT_EQ(dump["enemyId"], 5);
  EXPECT_EQ(dump["enemyModel"], "player_nan02");
  EXPECT_EQ(dump["isJiFei"], true);
  for (const char* key : {"selfHp", "selfLastHp", "enemyHp", "enemyLastHp", "hpChange", "currHuiIdx"}) {
    EXPECT_TRUE(dump.contains(key)) << key;
  }
  // The opponent record set above is still in place, yet a boss level dumps 0.
  Config().GameLevel(20);
  EXPECT_EQ(Referee().DumpBattle()["enemyId"], 0) << "a boss level has no opponent id";
}

}  // namespace
}  // namespace battle_test
