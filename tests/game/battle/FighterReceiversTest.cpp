/*
 * Builds two bare fighters, a camera and the effect roots by hand, so the receivers can be called
 * without an arena or a running fight. SetUp hands the animators to the referee, so a message sent
 * to a model and the referee's answer concern the same objects. The tests then compare clip events
 * with receiver names, send a table of messages from a state that is rebuilt before each row, and
 * count bursts while a fighter is disabled, enabled and destroyed.
 */
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "BattleTestSupport.h"
#include "engine/anim/AnimatorController.h"
#include "engine/render/RenderComponents.h"
#include "game/battle/EnemyAI.h"
#include "game/battle/SelfPlayer.h"
#include "tests/support/RefereeTestAccess.h"

// The two fighters' receivers on their own: what each side answers by name,
// the line it logs, what it hands on to the referee, and whose hit effects it
// shows for how long.
namespace battle_test {
namespace {

using game::GameStatus;

// Every line a fighter's receivers log; each message logs at most one of them.
const std::set<std::string> kFighterLines = {
    "SelfPlayer.OnAttacked",    "SelfPlayer.OnAttackedEnd", "SelfPlayer.OnSelfWinCam", "SelfPlayer.OnCamViewAnim",
    "SelfPlayer.OnEnemyWinCam", "EnemyAI.OnAttacked",       "EnemyAI.OnAttackedEnd",
};

class FighterReceiversTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    // The base SetUp may skip the test; without this return the fixture would go on building
    // fighters for it.
    if (IsSkipped()) return;
    engine::RegisterRenderComponents();  // the burst is a mesh
    // The roots are created before the fighters and never passed to them; the last test expects
    // each fighter to hold its own through effRoot().
    selfEffRoot = &EffectRoot("nan02_root", "selfEffRoot");
    enemyEffRoot = &EffectRoot("nan01_root", "enemyEffRoot");
    self = &Fighter<game::SelfPlayer>("player_self", "animator/player/self_animator");
    enemy = &Fighter<game::EnemyAI>("player_nan01", "animator/player/enemy_animator");
    auto& cam = engine::GameObject::Create("Camera").AddComponent<engine::Animator>();
    cam.runtimeAnimatorController(engine::AnimatorController::Load("animator/camera/battle_cam"));
    // The referee has no arena to take its animators from here, so it is given them directly.
    Referee().SelfAnim(engine::RefTo(self->gameObject().GetComponent<engine::Animator>()));
    Referee().EnemyAnim(engine::RefTo(enemy->gameObject().GetComponent<engine::Animator>()));
    Referee().CamAnim(engine::RefTo(&cam));
  }

  // The animator and its controller are in place before the fighter component is added, so the
  // component finds them from its start. The returned reference belongs to the model's game
  // object.
  template <class T>
  static T& Fighter(const std::string& name, const std::string& controller) {
    auto& model = engine::GameObject::Create(name);
    model.AddComponent<engine::Animator>().runtimeAnimatorController(engine::AnimatorController::Load(controller));
    return model.AddComponent<T>();
  }

  // Creates the parent as well, so the root sits under the same path as in the arena, for example
  // nan01_root/enemyEffRoot.
  static engine::Transform& EffectRoot(const std::string& side, const std::string& name) {
    auto& parent = engine::GameObject::Create(side);
    return engine::GameObject::Create(name, &parent.transform()).transform();
  }

  // Mid-fight on the player's turn, the opponent just knocked out.
  void PlayerTurnOpponentDown() {
    // Sets the status directly, without playing up to it. The rows of the table leave the status
    // at enemy or end, so it has to be put back each time.
    game::RefereeTestAccess::Status(Referee(), GameStatus::my);
    Referee().SelfHp(50);
    Referee().SelfLastHp(50);
    Referee().EnemyHp(100);
    // Zero points left out of 100 means the opponent is down, so the win shot and the end of the
    // fight have a winner to show.
    Referee().EnemyLastHp(0);
    for (const char* shot : {"camselfwin", "jifei2"}) Referee().CamAnim()->SetBool(shot, false);
    // The slow-motion row leaves the speed at 0.3, which would fail the later row that expects
    // 1.0.
    Referee().EnemyAnim()->speed(1.0f);
    // Cleared last, so that lines logged while the state is being set up do not count for the
    // message under test.
    log.Clear();
  }

  // Keeps order and repeats, so a receiver that logs its line twice fails the comparison with a
  // single expected line.
  std::vector<std::string> FighterLinesLogged() const {
    std::vector<std::string> lines;
    for (const auto& line : log.Lines()) {
      if (kFighterLines.count(line.text)) lines.push_back(line.text);
    }
    return lines;
  }

  // Returns a list and not a set, so that a name registered twice is still visible to the caller.
  static std::vector<std::string> ReceiverNames(const engine::Component& fighter) {
    std::vector<std::string> names;
    for (const engine::Receiver& receiver : fighter.Receivers()) names.push_back(receiver.name);
    return names;
  }

  engine::Transform* selfEffRoot = nullptr;
  engine::Transform* enemyEffRoot = nullptr;
  game::SelfPlayer* self = nullptr;
  game::EnemyAI* enemy = nullptr;
};

TEST_F(FighterReceiversTest, EveryMethodAFightersClipsCallIsAReceiverOfThatFighter) {
  // Both fighters are cast to their common base so that one loop covers them.
  for (const game::FighterReceivers* fighter :
       {static_cast<game::FighterReceivers*>(self), static_cast<game::FighterReceivers*>(enemy)}) {
    const auto controller = fighter->gameObject().GetComponent<engine::Animator>()->runtimeAnimatorController();
    SCOPED_TRACE(controller->name());
    const std::vector<std::string> names = ReceiverNames(*fighter);
    const std::set<std::string> unique(names.begin(), names.end());
    EXPECT_EQ(unique.size(), names.size()) << "a name answered twice would run twice";
    // Walks each state's clip and looks up the function named by each of its events. A clip that
    // calls a name missing from its fighter's receivers fails with both names shown.
    for (const auto& state : controller->states()) {
      for (const auto& event : state.clip->events()) {
        EXPECT_TRUE(unique.count(event.function)) << state.clip->name() << " calls " << event.function;
      }
    }
  }
}

struct ReceiverCase {
  const char* fighter;  // "self" or "enemy"
  const char* message;
  // Empty for messages without a value; OnChangeSpeed carries the new speed.
  engine::MessageArg arg;
  const char* line;  // the fighter line it logs; nullptr for none
  const char* then;  // what the referee shows afterwards
  // Run after the message, so it reads the referee and the log as the receiver left them.
  std::function<bool()> holds;
};

// The rows pair the same message on both sides to show where they differ. OnWinCam leads to the
// same shot from either fighter but logs a different line. OnJiFeiCamTwo is answered by the player
// without any shot, while OnChangeSpeed sent to the player and OnCamViewAnim sent to the opponent
// end in the "has no receiver" line.
TEST_F(FighterReceiversTest, EachSideLogsItsOwnLineAndHandsTheFightOn) {
  auto status = [] { return Referee().gameStatus(); };
  auto cam = [](const char* shot) { return Referee().CamAnim()->GetBool(shot); };
  // The log is cleared before each message, so finding this text means that this message made the
  // blow land.
  auto impact = [this] { return log.Contains("attackType="); };
  auto unanswered = [this] { return log.Contains("has no receiver"); };
  // clang-format off
  const std::vector<ReceiverCase> cases = {
      {"self",  "OnAttacked",    {},    "SelfPlayer.OnAttacked",    "the blow lands",      impact},
      {"enemy", "OnAttacked",    {},    "EnemyAI.OnAttacked",       "the blow lands",      impact},
      {"self",  "OnAttackedEnd", {},    "SelfPlayer.OnAttackedEnd", "the turn passes",     [&] { return status() == GameStatus::enemy; }},
      {"enemy", "OnAttackedEnd", {},    "EnemyAI.OnAttackedEnd",    "the turn passes",     [&] { return status() == GameStatus::enemy; }},
      {"self",  "OnWinCam",      {},    "SelfPlayer.OnSelfWinCam",  "the winner's shot",   [&] { return cam("camselfwin"); }},
      {"enemy", "OnWinCam",      {},    "SelfPlayer.OnEnemyWinCam", "the winner's shot",   [&] { return cam("camselfwin"); }},
      {"self",  "OnJiBai",       {},    nullptr,                    "the fight ends",      [&] { return status() == GameStatus::end; }},
      {"enemy", "OnJiBai",       {},    nullptr,                    "the fight ends",      [&] { return status() == GameStatus::end; }},
      {"enemy", "OnJiFeiCamTwo", {},    nullptr,                    "second fly-away shot", [&] { return cam("jifei2"); }},
      {"self",  "OnJiFeiCamTwo", {},    nullptr,                    "no shot",             [&] { return !cam("jifei2") && !unanswered(); }},
      {"enemy", "OnChangeSpeed", 0.3f,  nullptr,                    "slow motion",         [] { return Referee().EnemyAnim()->speed() == 0.3f; }},
      {"self",  "OnChangeSpeed", 0.3f,  nullptr,                    "the player has none", [&] { return unanswered() && Referee().EnemyAnim()->speed() == 1.0f; }},
      {"self",  "OnCamViewAnim", {},    "SelfPlayer.OnCamViewAnim", "nothing else",        [&] { return status() == GameStatus::my; }},
      {"enemy", "OnCamViewAnim", {},    nullptr,                    "the opponent has none", unanswered},
  };
  // clang-format on
  for (const ReceiverCase& c : cases) {
    SCOPED_TRACE(std::string(c.fighter) + " " + c.message);
    // Each row starts from the same state, so the rows do not depend on their order.
    PlayerTurnOpponentDown();
    engine::GameObject& model = std::string(c.fighter) == "self" ? self->gameObject() : enemy->gameObject();
    model.SendMessage(c.message, c.arg);
    // The whole list is compared: a null line means that not one of the known fighter lines may
    // appear.
    EXPECT_EQ(FighterLinesLogged(), c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{});
    EXPECT_TRUE(c.holds()) << c.then;
  }
}

TEST_F(FighterReceiversTest, EachSideShowsItsHitEffectOnItsOwnRootUntilItsModelIsGone) {
  // Compares addresses, so a root of the same name elsewhere would not pass.
  EXPECT_EQ(self->effRoot().Get(), selfEffRoot);
  EXPECT_EQ(enemy->effRoot().Get(), enemyEffRoot);

  // Each broadcast must add a burst on one side and leave the other side's count alone.
  Messenger::Broadcast(EventType::SHOW_SELF_ATTACKED_EFF);
  EXPECT_EQ(selfEffRoot->childCount(), 1);
  EXPECT_EQ(enemyEffRoot->childCount(), 0);
  Messenger::Broadcast(EventType::SHOW_ENEMY_ATTACKED_EFF);
  EXPECT_EQ(selfEffRoot->childCount(), 1);
  EXPECT_EQ(enemyEffRoot->childCount(), 1);

  // Disabling and enabling again does not register twice.
  enemy->gameObject().SetActive(false);
  enemy->gameObject().SetActive(true);
  // No frame has run, so the first burst is still showing and a second one is added, giving 2. A
  // listener registered twice would have made it 3.
  Messenger::Broadcast(EventType::SHOW_ENEMY_ATTACKED_EFF);
  EXPECT_EQ(enemyEffRoot->childCount(), 2);

  // The destruction takes effect with the next frame, so Frame() runs before the broadcast that
  // must go unheard.
  engine::Destroy(enemy->gameObject());
  Frame();
  Messenger::Broadcast(EventType::SHOW_ENEMY_ATTACKED_EFF);
  EXPECT_EQ(enemyEffRoot->childCount(), 2) << "a replaced opponent no longer listens";
  EXPECT_EQ(Messenger::ListenerCount(EventType::SHOW_ENEMY_ATTACKED_EFF), 1) << "only the bus log's";
  // Destroying the opponent must not take the player's listener with it.
  EXPECT_EQ(Messenger::ListenerCount(EventType::SHOW_SELF_ATTACKED_EFF), 1 + 1) << "the player's and the bus log's";
}

}  // namespace
}  // namespace battle_test
