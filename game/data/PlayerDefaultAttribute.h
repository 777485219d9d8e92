/*
 * Holds the tuning values as the raw text of their JSON members, together with the table that
 * drives their reading. RecordReader walks Fields() to fill each string by name, and Tuning::Parse
 * then converts the strings to numbers under its own rules. Filling a record therefore proves only
 * that the members are present as strings, not that they are usable numbers.
 */
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "game/data/RecordField.h"

namespace game::config {

// The game's one tuning record. Every number is text: hp, power and
// needmoney are integers, power_up is "min,max", the rest are floats; the
// progress store checks them all when it loads the record.
struct PlayerDefaultAttribute {
  // Tuning refuses anything below 1 here and for power.
  std::string hp;
  std::string hp_up;
  std::string power;
  // "2,4" becomes power_up_min 2 and power_up_max 4; equal bounds pass, while "4,2" is refused.
  std::string power_up;
  std::string needmoney;
  std::string money_up;
  std::string enemy_red_attack;
  std::string enemy_red_up;
  std::string enemy_attr_up;
  // Must be above 0, unlike the other growth values, which may be 0.
  std::string boss_attr_up;
  std::string win_money_up;
  std::string lost_money_up;
  std::string kongtou_reward;
  // Both panding times must be above 0, so "0" stops the load with a ConfigError.
  std::string panding_time;
  std::string panding_time_boss;
  std::string Airdrop_package_time;

  static constexpr std::string_view kRecordName = "PlayerDefaultAttribute";
  // The member that names a record in error messages (empty: none).
  static constexpr std::string_view kKeyField = "";
  // Order matters: Tuning.cpp compares this list with its rules at compile time, by name and
  // member pointer. A new member needs an entry here and a rule at the same position, or the build
  // stops.
  static constexpr auto Fields() {
    return std::array{
        RecordField<PlayerDefaultAttribute>{"hp", &PlayerDefaultAttribute::hp},
        RecordField<PlayerDefaultAttribute>{"hp_up", &PlayerDefaultAttribute::hp_up},
        RecordField<PlayerDefaultAttribute>{"power", &PlayerDefaultAttribute::power},
        RecordField<PlayerDefaultAttribute>{"power_up", &PlayerDefaultAttribute::power_up},
        RecordField<PlayerDefaultAttribute>{"needmoney", &PlayerDefaultAttribute::needmoney},
        RecordField<PlayerDefaultAttribute>{"money_up", &PlayerDefaultAttribute::money_up},
        RecordField<PlayerDefaultAttribute>{"enemy_red_attack", &PlayerDefaultAttribute::enemy_red_attack},
        RecordField<PlayerDefaultAttribute>{"enemy_red_up", &PlayerDefaultAttribute::enemy_red_up},
        RecordField<PlayerDefaultAttribute>{"enemy_attr_up", &PlayerDefaultAttribute::enemy_attr_up},
        RecordField<PlayerDefaultAttribute>{"boss_attr_up", &PlayerDefaultAttribute::boss_attr_up},
        RecordField<PlayerDefaultAttribute>{"win_money_up", &PlayerDefaultAttribute::win_money_up},
        RecordField<PlayerDefaultAttribute>{"lost_money_up", &PlayerDefaultAttribute::lost_money_up},
        RecordField<PlayerDefaultAttribute>{"kongtou_reward", &PlayerDefaultAttribute::kongtou_reward},
        RecordField<PlayerDefaultAttribute>{"panding_time", &PlayerDefaultAttribute::panding_time},
        RecordField<PlayerDefaultAttribute>{"panding_time_boss", &PlayerDefaultAttribute::panding_time_boss},
        RecordField<PlayerDefaultAttribute>{"Airdrop_package_time", &PlayerDefaultAttribute::Airdrop_package_time},
    };
  }
};

}  // namespace game::config
