#pragma once

#include <string>

#include "game/data/PlayerDefaultAttribute.h"

namespace game {

// The numbers of the PlayerDefaultAttribute record, read once when the record
// is loaded, so that no formula meets a text that does not parse during a
// fight. Field names and meanings are those of the record.
struct Tuning {
  int hp = 0;
  float hp_up = 0;
  int power = 0;
  int power_up_min = 0;  // power_up "min,max", both inclusive
  int power_up_max = 0;
  int needmoney = 0;
  float money_up = 0;
  float enemy_red_attack = 0;
  float enemy_red_up = 0;
  float enemy_attr_up = 0;
  float boss_attr_up = 0;
  float win_money_up = 0;
  float lost_money_up = 0;
  float kongtou_reward = 0;
  float panding_time = 0;
  float panding_time_boss = 0;
  float Airdrop_package_time = 0;

  // Reads every number of `record`, each by its rule (form and lowest
  // playable value). Throws config::ConfigError naming `resource`, the
  // record, the member, its text and the problem when one does not parse or
  // would break the game: no hit points or power, a gauge sweep or boss
  // strength of 0, a power_up range with min above max, and any negative
  // value (a price, reward, growth or delay below 0 turns the game round).
  static Tuning Parse(const config::PlayerDefaultAttribute& record, const std::string& resource);
};

}  // namespace game
