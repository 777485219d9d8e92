#pragma once

#include <vector>

namespace game::animparams {

// The animator parameters the battle sets, each named once. A test holds
// every list below to the shipped controller, so a misspelt name fails the
// tests instead of logging a warning when the fight gets there.

// Both fighters' controllers: triggers.
inline constexpr const char* kStart = "start";
inline constexpr const char* kRestart = "restart";
inline constexpr const char* kAttackStrong = "attack1";
inline constexpr const char* kAttackNormal = "attack2";
inline constexpr const char* kDodge = "shanbi";
inline constexpr const char* kKnockedBack = "jitui";
inline constexpr const char* kKnockedDown = "jibai";
inline constexpr const char* kWin = "iswin";
// The player's controller only: a blow into thin air (trigger), getting up
// again after a revive (bool).
inline constexpr const char* kMiss = "jikong";
inline constexpr const char* kSelfRevive = "jibai2fuhuo";
// The opponents' controller only: knocked flying (trigger), waiting while the
// player gets up (bool).
inline constexpr const char* kKnockedFlying = "jifei";
inline constexpr const char* kEnemyRevive = "wd2fuhuo";

// The camera's controller: triggered shots of a turn…
inline constexpr const char* kCamSelfAttack = "camselfattack";
inline constexpr const char* kCamEnemyToSelf = "camenemy2self";
inline constexpr const char* kCamSelfToEnemy = "camself2enemy";
// …and shots held by a bool.
inline constexpr const char* kCamFlyAway = "jifei1";
inline constexpr const char* kCamFlyAwaySecond = "jifei2";
inline constexpr const char* kCamSelfWin = "camselfwin";
inline constexpr const char* kCamEnemyWin = "camenemywin";
inline constexpr const char* kCamSelfRevive = "camselffuhuo";
inline constexpr const char* kCamRestart = "restart";

// Both crowds' controllers: bools.
inline constexpr const char* kCrowdCheer = "idle2huanhu";
inline constexpr const char* kCrowdCalm = "huanhu2idle";

// Which shipped controller carries which of them, and of what kind.
struct ControllerParams {
  const char* controller;  // the resource, as the game loads it
  std::vector<const char*> triggers;
  std::vector<const char*> bools;
};

inline std::vector<ControllerParams> ParamsByController() {
  const std::vector<const char*> fighterTriggers = {kStart, kRestart,     kAttackStrong, kAttackNormal,
                                                    kDodge, kKnockedBack, kKnockedDown,  kWin};
  auto with = [](std::vector<const char*> list, const char* more) {
    list.push_back(more);
    return list;
  };
  return {
      {"animator/player/self_animator", with(fighterTriggers, kMiss), {kSelfRevive}},
      {"animator/player/enemy_animator", with(fighterTriggers, kKnockedFlying), {kEnemyRevive}},
      {"animator/camera/battle_cam",
       {kCamSelfAttack, kCamEnemyToSelf, kCamSelfToEnemy},
       {kCamFlyAway, kCamFlyAwaySecond, kCamSelfWin, kCamEnemyWin, kCamSelfRevive, kCamRestart}},
      {"animator/guanzhong/people_anim1", {}, {kCrowdCheer, kCrowdCalm}},
      {"animator/guanzhong/people_anim2", {}, {kCrowdCheer, kCrowdCalm}},
  };
}

}  // namespace game::animparams
