#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Ref.h"
#include "game/data/GameScenesSourceConfig.h"
#include "game/shell/BaseMgr.h"
#include "game/shell/GameTypes.h"

namespace engine {
class Animator;
class Camera;
class Transform;
}  // namespace engine

namespace game {

// The referee of a fight: both fighters' hit points, the battle state and the
// facts of the blow in progress. It never waits by itself; the fight moves on
// as a relay: it fires an animator parameter, the clip that starts calls a
// receiver of a scene component (SelfPlayer, EnemyAI, BattleCam) at a fixed
// frame, and the receiver calls the next operation here. Main thread only.
class DamageCalculation : public BaseMgr<DamageCalculation> {
 public:
  DamageCalculation() = default;

  // ---- Scene objects, handed over by MainBattle ----
  // The player's model root ("selfModelRoot"); the setter logs it.
  engine::Ref<engine::Transform> SelfRoot() const { return _selfRoot; }
  void SelfRoot(engine::Ref<engine::Transform> root);
  // The opponent's model root ("enemyModelRoot"); its child 0 is the model.
  engine::Ref<engine::Transform> EnemyRoot() const { return _enemyRoot; }
  void EnemyRoot(engine::Ref<engine::Transform> root);
  engine::Ref<engine::Animator> SelfAnim() const { return _selfAnim; }
  void SelfAnim(engine::Ref<engine::Animator> animator);
  // The current opponent model's animator; replaced with every new model.
  engine::Ref<engine::Animator> EnemyAnim() const { return _enemyAnim; }
  void EnemyAnim(engine::Ref<engine::Animator> animator);
  engine::Ref<engine::Animator> CamAnim() const { return _camAnim; }
  void CamAnim(engine::Ref<engine::Animator> animator);
  engine::Ref<engine::Camera> CurrCam() const { return _cam; }
  void CurrCam(engine::Ref<engine::Camera> camera) { _cam = camera; }

  // ---- Hit points: the full values keep their old value when given 0 or less ----
  int SelfHp() const { return _selfHp; }
  void SelfHp(int hp);
  int SelfLastHp() const { return _selfLastHp; }
  void SelfLastHp(int hp) { _selfLastHp = hp; }
  int EnemyHp() const { return _enemyHp; }
  void EnemyHp(int hp);
  int EnemyLastHp() const { return _enemyLastHp; }
  void EnemyLastHp(int hp) { _enemyLastHp = hp; }

  GameStatus GetCurrGameStatus() const { return gameStatus_; }
  // The record of the current regular opponent; unchanged on boss levels.
  const config::GameScenesSourceConfig& CurrEnemy() const { return _enemyData; }
  void CurrEnemy(const config::GameScenesSourceConfig& record) { _enemyData = record; }
  // Name of the opponent model in place (for dumps and logs).
  const std::string& EnemyModelName() const { return _enemyModelName; }
  void EnemyModelName(const std::string& name) { _enemyModelName = name; }

  // ---- Operations of the fight, in relay order ----
  // Full and remaining hit points of both fighters for the current level.
  void GetPlayerHp();
  // Starts the fight with the player's turn and the opening shot.
  void ToBattleIdle();
  // Broadcasts MAINUI_SHOW_POWER: the gauge is shown.
  void ShowPower();
  // One blow of strength `per` by the side whose turn it is.
  void CalculateDamage(AttackType type, double per);
  // The opponent's blow with a random strength in [0, 1].
  void EnemyDamage();
  // Fires the attacker's attack trigger.
  void DoAttack();
  // The moment of impact: reaction, sound, hit effect, bar update.
  void DoAttacked();
  // Broadcasts the bar update of the struck side (old and new hit points), then clears hpChange.
  void RefreshDamage();
  // The player's reaction is over; passes the turn.
  void DoAttackedEnd() { ChangeHuiHe(); }
  // Passes the turn: enemy after my, my after anything else.
  void ChangeHuiHe();
  // Camera shot and crowd mood for the turn that begins.
  void OnStartAttack();
  // Second fly-away shot of a knocked-flying opponent.
  void DoEnemyJiFeiCamAnim();
  // Playback speed of the opponent's animator (slow motion).
  void OnChangeEnemyAnimSpeed(float speed);
  // Winner's camera shot; a lost fight also ends at once.
  void DoWinCamMove();
  // The winner's victory pose and the crowd.
  void DoWinDancing();
  // Ends the fight: the revive panel after a loss, the result panel after a win.
  void GameOver();
  // The player gets up with full hit points and strikes next.
  void ResurrectionToBattle();
  // Resets the player and the camera and returns to the start screen.
  void GameToReady();
  // Broadcasts REFRESH_MAINUI_UI_STATUS.
  void ShowStartUI();

  // The "battle" object of the headless dump.
  nlohmann::json DumpBattle() const;

  // ---- The fight's state: read by the screens, changed only by the referee ----
  GameStatus gameStatus() const { return gameStatus_; }
  AttackType attackType() const { return attackType_; }  // outcome kind of the blow in progress
  double damageType() const { return damageType_; }      // strength fraction of the blow in progress
  // The struck side's hit points before the blow; 0 when no bar update is due.
  int hpChange() const { return hpChange_; }
  // What either bar shows now, for its event or a screen that redraws it.
  HpChange SelfBar(bool animate) const { return {hpChange_, _selfLastHp, _selfHp, animate}; }
  HpChange EnemyBar(bool animate) const { return {hpChange_, _enemyLastHp, _enemyHp, animate}; }
  bool isJiFei() const { return isJiFei_; }  // the blow knocks the opponent out and sends it flying
  int currHuiIdx() const { return currHuiIdx_; }  // player turns begun in this fight

  // The start screen is up: the battle waits for the start tap (`ready`).
  void WaitForStart();
  // The start tap is being handled; ToBattleIdle follows (`battIdle`).
  void TakeStartTap();
  // A new fight is offered: no player turn has begun yet.
  void ResetPlayerTurns();
  // The player's turn begins (the gauge shows); returns its number in this fight.
  int BeginPlayerTurn();

 private:
  friend class RefereeTestAccess;  // tests put the referee in a state directly

  GameStatus gameStatus_ = GameStatus::ready;
  AttackType attackType_ = AttackType::miss;
  double damageType_ = 0.0;
  int hpChange_ = 0;
  bool isJiFei_ = false;
  int currHuiIdx_ = 0;

  // Strong blows reach the single-precision 0.9, compared in double precision.
  static bool IsStrong(double per);
  void PlayerBlowLands();
  void EnemyBlowLands();

  engine::Ref<engine::Transform> _selfRoot;
  engine::Ref<engine::Transform> _enemyRoot;
  engine::Ref<engine::Animator> _selfAnim;
  engine::Ref<engine::Animator> _enemyAnim;
  engine::Ref<engine::Animator> _camAnim;
  int _selfHp = 0;
  int _selfLastHp = 0;
  int _enemyHp = 0;
  int _enemyLastHp = 0;
  engine::Ref<engine::Camera> _cam;
  config::GameScenesSourceConfig _enemyData;
  std::string _enemyModelName;  // the opponent model in place
};

}  // namespace game
