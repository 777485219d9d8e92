/*
 * Referees a fight: works out each blow, takes it off the victim's health and drives the fighters'
 * and camera's animators and the UI messages. A blow has two halves: CalculateDamage settles the
 * numbers and starts the attack through DoAttack, at once or after the camera's fly-away shot, and
 * DoAttacked later plays the reaction and refreshes the health bar. Both halves read gameStatus_
 * to tell whose blow it is, so it must not change between them. ChangeHuiHe passes the turn, and
 * the DoWin methods and GameOver close the fight.
 */
#include "game/battle/DamageCalculation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/Haptics.h"
#include "game/battle/AnimParams.h"
#include "game/data/Formulas.h"
#include "game/data/GameConfigMgr.h"
#include "game/shell/AudioMgr.h"
#include "game/shell/EventType.h"
#include "game/shell/Messenger.h"
#include "game/shell/Util.h"

namespace game {

namespace {

using engine::Log;
using engine::LogNumber;
using messenger::EventType;
using messenger::Messenger;
using util::Util;

// An empty ref gives "null", so the setters below can log a cleared reference too.
template <class T>
std::string NameOf(const engine::Ref<T>& ref) {
  return ref ? ref->gameObject().name() : std::string("null");
}

void PlaySound(const std::string& name) { AudioMgr::getInstance().PlaySound(name); }

// A landed blow buzzes the phone briefly, a knockout longer; the sound
// switch silences both.
constexpr int kBlowBuzzMs = 40;
constexpr int kKnockoutBuzzMs = 400;
void Buzz(bool knockout) {
  if (AudioMgr::getInstance().IsMusicOn()) engine::Haptics::Pulse(knockout ? kKnockoutBuzzMs : kBlowBuzzMs);
}

// A blow's strength as the log has always written it: fixed with six
// decimals, trailing zeros dropped ("0.5", "1"), formatted on the stack.
class DecimalText {
 public:
  explicit DecimalText(double value) {
    int size = std::snprintf(text_, sizeof text_, "%f", value);
    // snprintf returns the length the full text would have had, which can exceed the buffer, or a
    // negative number on failure; the clamp keeps the size within what was written.
    size = size < 0 ? 0 : std::min(size, static_cast<int>(sizeof text_) - 1);
    while (size > 1 && text_[size - 1] == '0') --size;
    // Trimming zeros stops at the point: "1.000000" becomes "1." and then "1", while "0.500000" is
    // already "0.5".
    if (size > 0 && text_[size - 1] == '.') --size;
    size_ = static_cast<std::size_t>(size);
  }
  // The view points into this object's buffer, so it must not outlive the object. A temporary
  // passed to a log call lives until that statement ends.
  operator std::string_view() const { return {text_, size_}; }  // NOLINT: a piece of a line

 private:
  char text_[64];
  std::size_t size_;
};

}  // namespace

void DamageCalculation::SelfRoot(engine::Ref<engine::Transform> root) {
  _selfRoot = root;
  Log::Info("update _selfRoot =" + NameOf(root));
}

void DamageCalculation::EnemyRoot(engine::Ref<engine::Transform> root) {
  _enemyRoot = root;
  Log::Info("update _enemyRoot =" + NameOf(root));
}



void DamageCalculation::SelfAnim(engine::Ref<engine::Animator> animator) {
  _selfAnim = animator;
  Log::Info("update _selfAnim =" + NameOf(animator));
}

void DamageCalculation::EnemyAnim(engine::Ref<engine::Animator> animator) {
  _enemyAnim = animator;
  Log::Info("update _enemyAnim =" + NameOf(animator));
}

void DamageCalculation::CamAnim(engine::Ref<engine::Animator> animator) {
  _camAnim = animator;
  Log::Info("update _camAnim =" + NameOf(animator));
}

// Zero or a negative figure is ignored and the previous one stays; EnemyHp does the same. The
// health that blows reduce is kept apart, in _selfLastHp and _enemyLastHp.
void DamageCalculation::SelfHp(int hp) {
  if (hp > 0) _selfHp = hp;
}

void DamageCalculation::EnemyHp(int hp) {
  if (hp > 0) _enemyHp = hp;
}

bool DamageCalculation::IsStrong(double per) { return per >= static_cast<double>(0.9f); }


// Fills both fighters' health from the configuration, with the boss's figure on boss levels. Must
// run before the first blow, because CalculateDamage subtracts from the remaining health set here.
void DamageCalculation::GetPlayerHp() {
  Log::Info("GetPlayerHp");
  GameConfigMgr& config = GameConfigMgr::getInstance();
  const int selfHp = config.GetSelfTiLiValue();
  SelfHp(selfHp);
  SelfLastHp(config.GetSelfTiLiValue());
  const int enemyHp = Formulas::IsBossLevel(config.GameLevel()) ? config.GetBossTili() : config.GetEnemyTiLiValue();
  EnemyHp(enemyHp);
  EnemyLastHp(enemyHp);
  Log::Info({"SelfHp=", LogNumber(_selfHp), ",SelfLastHp=", LogNumber(_selfLastHp), ",EnemyHp=", LogNumber(_enemyHp),
             ",EnemyLastHp=", LogNumber(_enemyLastHp)});
}

void DamageCalculation::ToBattleIdle() {
  // GameToReady leaves this bool raised, and it holds its value until lowered, so it is cleared
  // before the camera's first shot is triggered.
  Util::DoAnimByName(_camAnim, animparams::kCamRestart, false);
  Util::DoAttackAnimByName(_selfAnim, animparams::kStart);
  Util::DoAttackAnimByName(_enemyAnim, animparams::kStart);
  gameStatus_ = GameStatus::my;
  Util::DoAttackAnimByName(_camAnim, animparams::kCamSelfAttack);
}

void DamageCalculation::ShowPower() { Messenger::Broadcast(EventType::MAINUI_SHOW_POWER, true); }

// Settles a blow before any of it is seen: health drops here, while the reaction and the bar wait
// for DoAttacked. The victim follows from gameStatus_: the opponent on the player's turn, the
// player in any other state. A miss changes no health but still plays its attack.
void DamageCalculation::CalculateDamage(AttackType type, double per) {
  isJiFei_ = false;
  // ResurrectionToBattle raises these three bools; the next blow lowers them, so the revive states
  // don't hold on into the exchange.
  Util::DoAnimByName(_selfAnim, animparams::kSelfRevive, false);
  Util::DoAnimByName(_enemyAnim, animparams::kEnemyRevive, false);
  Util::DoAnimByName(_camAnim, animparams::kCamSelfRevive, false);
  Log::Info({"CalculateDamage.attackType=", LogNumber(static_cast<int>(type))});
  Log::Info({"CalculateDamage.per=", DecimalText(per)});
  attackType_ = type;
  // Despite its name, damageType_ holds the blow's strength. DoAttack and the landing methods read
  // it later to choose animations and sounds.
  damageType_ = per;
  GameConfigMgr& config = GameConfigMgr::getInstance();
  if (type == AttackType::miss) {
    Log::Info("attackType is miss");
  } else if (gameStatus_ == GameStatus::my) {
    // Keeps the health from before the blow until RefreshDamage clears it.
    hpChange_ = _enemyLastHp;
    // The product is narrowed to float before rounding up, so 0.7 × 10 gives 7, not 8.
    const float product = static_cast<float>(per * config.GetSelfPowerValue());
    // Rounding up makes any positive product cost at least 1: power 10 at strength 0.75 gives 7.5,
    // so 8 is taken and 20 becomes 12.
    _enemyLastHp -= static_cast<int>(std::ceil(product));
    // Flying takes both a knockout and a strong blow. With 8 left and power 10, strength 0.95
    // takes 10 and sends the opponent flying, while 0.85 takes 9 and merely knocks them down.
    // Health may be negative from here until the blow lands.
    isJiFei_ = _enemyLastHp <= 0 && IsStrong(per);
    Log::Info({"CalculateDamage.isJiFei=", isJiFei_ ? "True" : "False"});
  } else {
    hpChange_ = _selfLastHp;
    _selfLastHp -= config.GetEnemyCurrDamage(static_cast<float>(per));
    Messenger::Broadcast(EventType::HIDE_MAINUI_POWER_IMG);
  }
  // A flying knockout waits for the camera's fly-away shot, which calls DoAttack.
  if (isJiFei_) {
    Util::DoAnimByName(_camAnim, animparams::kCamFlyAway, true);
  } else {
    DoAttack();
  }
}

// The opponent's blow is always an attack, never a miss, with a random strength. The turn must
// already be the opponent's, or CalculateDamage would take the health off the opponent instead.
void DamageCalculation::EnemyDamage() {
  CalculateDamage(AttackType::attack, static_cast<double>(Util::GetRandomFloat(0.0f, 1.0f)));
}

// Starts the attacker's animation and changes no health. The opponent's blow is graded by the
// configuration's EnemyAudioYouXiu, the player's by IsStrong, so the two sides need not share a
// threshold.
void DamageCalculation::DoAttack() {
  if (gameStatus_ != GameStatus::my) {
    Log::Info("对手的回合");
    const bool strong = GameConfigMgr::getInstance().EnemyAudioYouXiu(static_cast<float>(damageType_));
    Util::DoAttackAnimByName(_enemyAnim, strong ? animparams::kAttackStrong : animparams::kAttackNormal);
    return;
  }
  if (attackType_ == AttackType::miss) {
    Util::DoAttackAnimByName(_selfAnim, animparams::kMiss);
  } else {
    Util::DoAttackAnimByName(_selfAnim, IsStrong(damageType_) ? animparams::kAttackStrong : animparams::kAttackNormal);
  }
}

// The second half of a blow, relying on the type, strength and health that CalculateDamage left.
// RefreshDamage comes last so that health below zero has been raised to 0 before the bar's figures
// are built.
void DamageCalculation::DoAttacked() {
  Log::Info({"attackType=", LogNumber(static_cast<int>(attackType_))});
  if (gameStatus_ == GameStatus::my) {
    PlayerBlowLands();
  } else {
    EnemyBlowLands();
  }
  RefreshDamage();
}

void DamageCalculation::PlayerBlowLands() {
  if (attackType_ == AttackType::miss) {
    Util::DoAttackAnimByName(_enemyAnim, animparams::kDodge);
    PlaySound("jikong");
  } else {
    std::string reaction;
    std::string sound;
    if (_enemyLastHp <= 0) {
      // An overshoot such as 8 - 10 = -2 becomes 0; the knockout test for the buzz below still
      // holds.
      _enemyLastHp = 0;
      // The same test that set isJiFei_, so the flying reaction goes with the camera's fly-away
      // shot.
      if (IsStrong(damageType_)) {
        Log::Info("对方被击飞");
        reaction = animparams::kKnockedFlying;
        sound = "duishoubeijifei";
      } else {
        reaction = animparams::kKnockedDown;
        sound = "renwudaodi";
      }
    } else {
      reaction = animparams::kKnockedBack;
      sound = IsStrong(damageType_) ? "jingongyouxiu" : "jingongyiban";
    }
    PlaySound(sound);
    Buzz(_enemyLastHp <= 0);
    Util::DoAttackAnimByName(_enemyAnim, reaction);
    Messenger::Broadcast(EventType::SHOW_ENEMY_ATTACKED_EFF);
  }
  Log::Info({"damage.EnemyLastHp=", LogNumber(_enemyLastHp)});
}

// Mirrors PlayerBlowLands with the roles swapped, except that the player is never sent flying: a
// knockout ends on the ground whatever its strength.
void DamageCalculation::EnemyBlowLands() {
  if (attackType_ == AttackType::miss) {
    Util::DoAttackAnimByName(_selfAnim, animparams::kDodge);
    PlaySound("jikong");
  } else {
    std::string reaction;
    std::string sound;
    if (_selfLastHp <= 0) {
      _selfLastHp = 0;
      reaction = animparams::kKnockedDown;
      sound = "renwudaodi";
    } else {
      reaction = animparams::kKnockedBack;
      const bool strong = GameConfigMgr::getInstance().EnemyAudioYouXiu(static_cast<float>(damageType_));
      sound = strong ? "jingongyouxiu" : "jingongyiban";
    }
    PlaySound(sound);
    Buzz(_selfLastHp <= 0);
    Util::DoAttackAnimByName(_selfAnim, reaction);
    Messenger::Broadcast(EventType::SHOW_SELF_ATTACKED_EFF);
  }
  Log::Info({"damage.SelfLastHp=", LogNumber(_selfLastHp)});
}

// Sends the victim's new health to its bar; a miss sends nothing, nor does a state that is neither
// side's turn. hpChange_ is cleared after the broadcast, so it still holds the earlier health
// while that runs.
void DamageCalculation::RefreshDamage() {
  if (gameStatus_ == GameStatus::my) {
    if (attackType_ != AttackType::miss) Messenger::Broadcast(EventType::REFRESH_MAINUI_ENEMYPLAYER_HP, EnemyBar(true));
  } else if (gameStatus_ == GameStatus::enemy && attackType_ != AttackType::miss) {
    Messenger::Broadcast(EventType::REFRESH_MAINUI_SELFPLAYER_HP, SelfBar(true));
  }
  hpChange_ = 0;
}

void DamageCalculation::ChangeHuiHe() {
  // Every state other than the player's turn becomes the player's turn, the ready and end states
  // included, so this belongs between the blows of a running fight.
  gameStatus_ = gameStatus_ == GameStatus::my ? GameStatus::enemy : GameStatus::my;
  OnStartAttack();
}

void DamageCalculation::OnStartAttack() {
  // The events of the camera's shots carry the turn onward, through BattleCam, so without a camera
  // there is nothing to start.
  if (!_camAnim) {
    Log::Error("cam is null");
    return;
  }
  if (gameStatus_ == GameStatus::my) {
    Util::DoAttackAnimByName(_camAnim, animparams::kCamEnemyToSelf);
    Messenger::Broadcast(EventType::SHOW_PEOPLES_ANIM, CrowdMood::cheer);
    Log::Info("qunzhong.huanhu+");
  } else {
    Util::DoAttackAnimByName(_camAnim, animparams::kCamSelfToEnemy);
    Messenger::Broadcast(EventType::SHOW_PEOPLES_ANIM, CrowdMood::idle);
    Log::Info("qunzhong.daiji+");
  }
}

// Raises the second fly-away bool without lowering the first; both stay raised until GameToReady.
void DamageCalculation::DoEnemyJiFeiCamAnim() { Util::DoAnimByName(_camAnim, animparams::kCamFlyAwaySecond, true); }

void DamageCalculation::OnChangeEnemyAnimSpeed(float speed) {
  if (_enemyAnim) _enemyAnim->speed(speed);
}

// Does nothing while both fighters have health left. On the player's win it just starts the camera
// shot, whose event brings the victory pose and then the result; on a loss the pose and the result
// follow here at once.
void DamageCalculation::DoWinCamMove() {
  if (_selfLastHp > 0 && _enemyLastHp > 0) return;
  Log::Info("DoWinCamMove");
  if (_selfLastHp > 0) {
    Log::Info("DoWinCamMove.camselfwin");
    Util::DoAnimByName(_camAnim, animparams::kCamSelfWin, true);
    return;
  }
  Log::Info("DoWinCamMove.camenemywin");
  Util::DoAnimByName(_camAnim, animparams::kCamEnemyWin, true);
  DoWinDancing();
  GameOver();
}

void DamageCalculation::DoWinDancing() {
  // The player's loss is tested first, so it takes precedence if both are at zero; with both still
  // standing nobody poses.
  if (_selfLastHp <= 0) {
    Util::DoAttackAnimByName(_enemyAnim, animparams::kWin);
    Messenger::Broadcast(EventType::SHOW_PEOPLES_ANIM, CrowdMood::idle);
  } else if (_enemyLastHp <= 0) {
    Util::DoAttackAnimByName(_selfAnim, animparams::kWin);
    PlaySound("qunzhonghuanhu");
    Messenger::Broadcast(EventType::SHOW_PEOPLES_ANIM, CrowdMood::cheer);
  }
}

// Ends the fight and announces the result from the player's health alone: zero or less is a loss,
// anything else a win.
void DamageCalculation::GameOver() {
  gameStatus_ = GameStatus::end;
  if (_selfLastHp <= 0) {
    Util::DoAnimByName(_camAnim, animparams::kCamEnemyWin, true);
    Messenger::Broadcast(EventType::FIGHT_LOST);
  } else {
    Messenger::Broadcast(EventType::FIGHT_WON);
  }
  Log::Info("本场比赛结束");
}

// Puts the player back into the same fight with full health. The opponent's remaining health is
// left as it was, so damage already dealt still counts.
void DamageCalculation::ResurrectionToBattle() {
  // The losing shot is held by a bool that GameOver raised, so it is lowered before the revive
  // shot is asked for.
  Util::DoAnimByName(_camAnim, animparams::kCamEnemyWin, false);
  GameConfigMgr& config = GameConfigMgr::getInstance();
  SelfHp(config.GetSelfTiLiValue());
  SelfLastHp(config.GetSelfTiLiValue());
  Messenger::Broadcast(EventType::REFRESH_MAINUI_SELFPLAYER_HP, SelfBar(false));
  Util::DoAnimByName(_selfAnim, animparams::kSelfRevive, true);
  Util::DoAnimByName(_enemyAnim, animparams::kEnemyRevive, true);
  Util::DoAnimByName(_camAnim, animparams::kCamSelfRevive, true);
  // The turn is set directly rather than through ChangeHuiHe, so no turn-change shot is triggered
  // on top of the revive shot.
  gameStatus_ = GameStatus::my;
  Messenger::Broadcast(EventType::SHOW_PEOPLES_ANIM, CrowdMood::cheer);
  Log::Info("qunzhong.huanhu+");
}

void DamageCalculation::GameToReady() {
  Util::DoAttackAnimByName(_selfAnim, animparams::kRestart);
  Util::DoAnimByName(_camAnim, animparams::kCamRestart, true);
  // These bools hold their shots until lowered, so one left raised would carry over into the next
  // fight.
  for (const char* shot : {animparams::kCamSelfWin, animparams::kCamEnemyWin, animparams::kCamFlyAway, animparams::kCamFlyAwaySecond}) Util::DoAnimByName(_camAnim, shot, false);
  // Set before ShowStartUI broadcasts, so a listener that reads the status finds it ready.
  gameStatus_ = GameStatus::ready;
  ShowStartUI();
  Messenger::Broadcast(EventType::SHOW_PEOPLES_ANIM, CrowdMood::cheer);
}

void DamageCalculation::WaitForStart() { gameStatus_ = GameStatus::ready; }
void DamageCalculation::TakeStartTap() { gameStatus_ = GameStatus::battIdle; }
void DamageCalculation::ResetPlayerTurns() { currHuiIdx_ = 0; }
// Counts up before returning, so the first turn after ResetPlayerTurns is number 1.
int DamageCalculation::BeginPlayerTurn() { return ++currHuiIdx_; }

void DamageCalculation::ShowStartUI() { Messenger::Broadcast(EventType::REFRESH_MAINUI_UI_STATUS); }

// A snapshot of the fight as JSON, with the status as its enum number. enemyId is 0 on boss
// levels, and also when the opponent's id does not parse as an int, since std::stoi throws then.
nlohmann::json DamageCalculation::DumpBattle() const {
  int enemyId = 0;
  if (!Formulas::IsBossLevel(GameConfigMgr::getInstance().GameLevel())) {
    try {
      enemyId = std::stoi(_enemyData.player_id);
    } catch (const std::exception&) {
      enemyId = 0;  // no regular opponent drawn yet
    }
  }
  return {{"state", static_cast<int>(gameStatus_)},
          {"selfHp", _selfHp},
          {"selfLastHp", _selfLastHp},
          {"enemyHp", _enemyHp},
          {"enemyLastHp", _enemyLastHp},
          {"hpChange", hpChange_},
          {"currHuiIdx", currHuiIdx_},
          {"isJiFei", isJiFei_},
          {"enemyId", enemyId},
          {"enemyModel", _enemyModelName}};
}

}  // namespace game
