#include "game/data/Tuning.h"

#include <tuple>

#include "game/data/ConfigError.h"
#include "game/data/NumberText.h"

namespace game {
namespace {

using config::ConfigError;
using config::NumberText;

class FieldReader {
 public:
  FieldReader(const config::PlayerDefaultAttribute& record, const std::string& resource)
      : record_(record), resource_(resource) {}

  int Int(const std::string config::PlayerDefaultAttribute::*member, const char* name) const {
    const std::optional<int> value = NumberText::ParseInt(record_.*member);
    if (!value) Fail(name, record_.*member, "is not an integer (write it like \"100\")");
    return *value;
  }

  float Float(const std::string config::PlayerDefaultAttribute::*member, const char* name) const {
    const std::optional<float> value = NumberText::ParseFloat(record_.*member);
    if (!value) Fail(name, record_.*member, "is not a number (write it like \"1.5\", with a decimal point)");
    return *value;
  }

  std::pair<int, int> Range(const std::string config::PlayerDefaultAttribute::*member, const char* name) const {
    const auto value = NumberText::ParseIntPair(record_.*member);
    if (!value) Fail(name, record_.*member, "is not two integers separated by a comma (write it like \"2,4\")");
    if (value->first > value->second) Fail(name, record_.*member, "has its minimum above its maximum");
    return *value;
  }

  [[noreturn]] void Fail(const char* name, const std::string& text, const std::string& what) const {
    throw ConfigError(resource_ + ": member \"" + name + "\" = \"" + text + "\" " + what);
  }

 private:
  const config::PlayerDefaultAttribute& record_;
  const std::string& resource_;
};

}  // namespace

Tuning Tuning::Parse(const config::PlayerDefaultAttribute& record, const std::string& resource) {
  using R = config::PlayerDefaultAttribute;
  const FieldReader read(record, resource);
  Tuning t;
  t.hp = read.Int(&R::hp, "hp");
  t.hp_up = read.Float(&R::hp_up, "hp_up");
  t.power = read.Int(&R::power, "power");
  std::tie(t.power_up_min, t.power_up_max) = read.Range(&R::power_up, "power_up");
  t.needmoney = read.Int(&R::needmoney, "needmoney");
  t.money_up = read.Float(&R::money_up, "money_up");
  t.enemy_red_attack = read.Float(&R::enemy_red_attack, "enemy_red_attack");
  t.enemy_red_up = read.Float(&R::enemy_red_up, "enemy_red_up");
  t.enemy_attr_up = read.Float(&R::enemy_attr_up, "enemy_attr_up");
  t.boss_attr_up = read.Float(&R::boss_attr_up, "boss_attr_up");
  t.win_money_up = read.Float(&R::win_money_up, "win_money_up");
  t.lost_money_up = read.Float(&R::lost_money_up, "lost_money_up");
  t.kongtou_reward = read.Float(&R::kongtou_reward, "kongtou_reward");
  t.panding_time = read.Float(&R::panding_time, "panding_time");
  t.panding_time_boss = read.Float(&R::panding_time_boss, "panding_time_boss");
  t.Airdrop_package_time = read.Float(&R::Airdrop_package_time, "Airdrop_package_time");

  // Values that parse but cannot be played: a fighter without hit points or
  // power ends or never ends a fight, and a sweep of no time has no pointer.
  if (t.hp < 1) read.Fail("hp", record.hp, "must be at least 1");
  if (t.power < 1) read.Fail("power", record.power, "must be at least 1");
  if (t.panding_time <= 0) read.Fail("panding_time", record.panding_time, "must be above 0 seconds");
  if (t.panding_time_boss <= 0) read.Fail("panding_time_boss", record.panding_time_boss, "must be above 0 seconds");
  return t;
}

}  // namespace game
