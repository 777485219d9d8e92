#include "game/data/Tuning.h"

#include <array>

#include "game/data/ConfigError.h"
#include "game/data/NumberText.h"

namespace game {
namespace {

using config::ConfigError;
using config::NumberText;
using Record = config::PlayerDefaultAttribute;

// How a member is written.
enum class Form { Int, Float, IntRange };

// The smallest value a member may take and still be played.
enum class Floor {
  Zero,       // a growth, price, reward or delay: 0 is dull but playable, below 0 turns it round
  One,        // hit points and power: a fighter with none ends or never ends a fight
  AboveZero,  // a gauge sweep of no time has no pointer; a boss of no strength has no hit points
};

// One member of the record: where its text is, how it is written, where its
// number goes and how low it may be.
struct Rule {
  const char* name;
  std::string Record::*text;
  Form form;
  Floor floor;
  int Tuning::*intValue = nullptr;  // Int, and the minimum of IntRange
  int Tuning::*intMax = nullptr;    // the maximum of IntRange
  float Tuning::*floatValue = nullptr;
};

constexpr Rule IntRule(const char* name, std::string Record::*text, int Tuning::*value, Floor floor) {
  return {name, text, Form::Int, floor, value};
}
constexpr Rule FloatRule(const char* name, std::string Record::*text, float Tuning::*value, Floor floor) {
  return {name, text, Form::Float, floor, nullptr, nullptr, value};
}
constexpr Rule RangeRule(const char* name, std::string Record::*text, int Tuning::*min, int Tuning::*max) {
  return {name, text, Form::IntRange, Floor::Zero, min, max};
}

// Every member of the record, in the record's order.
constexpr std::array kRules = {
    IntRule("hp", &Record::hp, &Tuning::hp, Floor::One),
    FloatRule("hp_up", &Record::hp_up, &Tuning::hp_up, Floor::Zero),
    IntRule("power", &Record::power, &Tuning::power, Floor::One),
    RangeRule("power_up", &Record::power_up, &Tuning::power_up_min, &Tuning::power_up_max),
    IntRule("needmoney", &Record::needmoney, &Tuning::needmoney, Floor::Zero),
    FloatRule("money_up", &Record::money_up, &Tuning::money_up, Floor::Zero),
    FloatRule("enemy_red_attack", &Record::enemy_red_attack, &Tuning::enemy_red_attack, Floor::Zero),
    FloatRule("enemy_red_up", &Record::enemy_red_up, &Tuning::enemy_red_up, Floor::Zero),
    FloatRule("enemy_attr_up", &Record::enemy_attr_up, &Tuning::enemy_attr_up, Floor::Zero),
    FloatRule("boss_attr_up", &Record::boss_attr_up, &Tuning::boss_attr_up, Floor::AboveZero),
    FloatRule("win_money_up", &Record::win_money_up, &Tuning::win_money_up, Floor::Zero),
    FloatRule("lost_money_up", &Record::lost_money_up, &Tuning::lost_money_up, Floor::Zero),
    FloatRule("kongtou_reward", &Record::kongtou_reward, &Tuning::kongtou_reward, Floor::Zero),
    FloatRule("panding_time", &Record::panding_time, &Tuning::panding_time, Floor::AboveZero),
    FloatRule("panding_time_boss", &Record::panding_time_boss, &Tuning::panding_time_boss, Floor::AboveZero),
    FloatRule("Airdrop_package_time", &Record::Airdrop_package_time, &Tuning::Airdrop_package_time, Floor::Zero),
};
constexpr bool RulesFollowTheRecord() {
  constexpr auto fields = Record::Fields();
  if (fields.size() != kRules.size()) return false;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].name != std::string_view(kRules[i].name) || fields[i].member != kRules[i].text) return false;
  }
  return true;
}
static_assert(RulesFollowTheRecord(), "every member of the record needs its rule, in the record's order");

// What a value below the floor is told, or nothing when it is high enough.
const char* BelowFloor(double value, Floor floor) {
  switch (floor) {
    case Floor::Zero: return value < 0 ? "must not be negative" : nullptr;
    case Floor::One: return value < 1 ? "must be at least 1" : nullptr;
    case Floor::AboveZero: return value <= 0 ? "must be above 0" : nullptr;
  }
  return nullptr;
}

class RuleReader {
 public:
  RuleReader(const Record& record, const std::string& resource) : record_(record), resource_(resource) {}

  void Read(const Rule& rule, Tuning& t) const {
    const std::string& text = record_.*rule.text;
    switch (rule.form) {
      case Form::Int: {
        const std::optional<int> value = NumberText::ParseInt(text);
        if (!value) Fail(rule, "is not an integer (write it like \"100\")");
        CheckFloor(rule, *value);
        t.*rule.intValue = *value;
        break;
      }
      case Form::Float: {
        const std::optional<float> value = NumberText::ParseFloat(text);
        if (!value) Fail(rule, "is not a number (write it like \"1.5\", with a decimal point)");
        CheckFloor(rule, *value);
        t.*rule.floatValue = *value;
        break;
      }
      case Form::IntRange: {
        const auto value = NumberText::ParseIntPair(text);
        if (!value) Fail(rule, "is not two integers separated by a comma (write it like \"2,4\")");
        if (value->first > value->second) Fail(rule, "has its minimum above its maximum");
        CheckFloor(rule, value->first);
        t.*rule.intValue = value->first;
        t.*rule.intMax = value->second;
        break;
      }
    }
  }

 private:
  void CheckFloor(const Rule& rule, double value) const {
    if (const char* problem = BelowFloor(value, rule.floor)) Fail(rule, problem);
  }
  [[noreturn]] void Fail(const Rule& rule, const std::string& what) const {
    throw ConfigError(resource_ + ": record " + std::string(Record::kRecordName) + ", member \"" + rule.name +
                      "\" = \"" + record_.*rule.text + "\" " + what);
  }

  const Record& record_;
  const std::string& resource_;
};

}  // namespace

Tuning Tuning::Parse(const config::PlayerDefaultAttribute& record, const std::string& resource) {
  const RuleReader reader(record, resource);
  Tuning t;
  for (const Rule& rule : kRules) reader.Read(rule, t);
  return t;
}

}  // namespace game
