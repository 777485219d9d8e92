/*
 * Checks how configuration text becomes records, how faults in it are reported, and what the
 * lookups on those records return. A bad configuration takes the minimal content of one resource,
 * changes it, writes it to disk and runs the manager's Init, which must stop with a ConfigError on
 * a single line. Limits on tuning values are tested without files, by handing a record straight to
 * Tuning::Parse. The other tests call the ConfigUtil loaders and lookups or the code tables
 * directly, and the per-level ones write extra tables of their own.
 */
#include <ostream>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/data/CodeTables.h"
#include "game/data/ConfigError.h"
#include "game/data/ConfigUtil.h"
#include "tests/game/data/DataTestSupport.h"

namespace {

using game::config::ConfigError;
using game::util::ConfigUtil;
using nlohmann::json;
using tapbrawl_test::DataTest;

// Init is left to the tests instead of SetUp, so that a test can spoil or remove a file first.
class ConfigLoadTest : public DataTest {
 protected:
  // The message of the ConfigError that Init throws, or "" if it throws none.
  std::string InitError() {
    // Only ConfigError is turned into text. An exception of another type leaves this function and
    // fails the test, so a fault reported with the wrong type cannot pass as a message.
    try {
      Mgr().Init();
    } catch (const ConfigError& error) {
      return error.what();
    }
    return "";
  }

  json Edited(const std::string& name, const std::function<void(json&)>& edit) {
    json document = tapbrawl_test::MinimalConfig()[name];
    edit(document);
    return document;
  }
};

// One way to spoil one resource. `text` returns a string and not a json value because some cases
// must write what no json value can hold, such as a trailing comma or an empty file; those ignore
// the argument, while the others edit it and dump it.
struct BadConfig {
  const char* what;
  const char* resource;
  std::function<std::string(json&)> text;  // the resource's new text, from its minimal content
  std::vector<std::string> fragments;      // the message names these
};

// GoogleTest finds this overload through the type's namespace and uses it to print the parameter.
// Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const BadConfig& bad, std::ostream* os) { *os << bad.what; }

const std::vector<BadConfig> kBadConfigs = {
    {"not valid JSON",
     "GameScenesSourceConfig",
     [](json&) { return "[\n  {\"player_id\": \"1\",}\n]"; },
     {"config/GameScenesSourceConfig.json", "line 2, column 21 (byte offset 22)", "not valid JSON"}},
    {"empty file", "LanguageConfig", [](json&) { return ""; }, {"config/LanguageConfig.json", "not valid JSON"}},
    {"number too large for a double",
     "PlayerDefaultAttribute",
     [](json&) { return "{\n  \"hp\": 1e309\n}"; },
     {"config/PlayerDefaultAttribute.json", "line 2, column 9 (byte offset 10)", "a number too large for a double"}},
    {"nested too deep",
     "GameScenesSourceConfig",
     [](json&) { return std::string(20000, '[') + std::string(20000, ']'); },
     {"config/GameScenesSourceConfig.json", "byte offset 128", "nest deeper than 128 levels"}},
    {"object instead of array",
     "LanguageConfig",
     [](json&) { return R"({"id":"2"})"; },
     {"config/LanguageConfig.json", "should be a JSON array of LanguageConfig records", "an object"}},
    {"array instead of object",
     "PlayerDefaultAttribute",
     [](json&) { return "[]"; },
     {"config/PlayerDefaultAttribute.json", "should be a JSON object", "an array"}},
    {"record not an object",
     "ReadyEnemySpeakConfig",
     [](json& d) {
       // Indices count from 0 and the records in a message from 1, so d[2] is reported as record
       // 3. A string has no id to show, so the message quotes the value instead.
       d[2] = "three";
       return d.dump();
     },
     {"config/ReadyEnemySpeakConfig.json", "record 3", "should be a JSON object", "a string (\"three\")"}},
    {"member not a string",
     "LanguageConfig",
     [](json& d) {
       // The message gives the position and the id side by side, and the two can differ: the fifth
       // record is the one with id "9".
       d[4]["english"] = 5;
       return d.dump();
     },
     {"config/LanguageConfig.json", "record 5 (id \"9\")", "member \"english\"", "a number (5)"}},
    {"member missing",
     "GameScenesSourceConfig",
     [](json& d) {
       // Records of this table are identified by player_id, so the message uses that member where
       // other tables show id.
       d[6].erase("head_gray");
       return d.dump();
     },
     {"config/GameScenesSourceConfig.json", "record 7 (player_id \"7\")", "member \"head_gray\" is missing"}},
    {"null member",
     "PlayerDefaultAttribute",
     [](json& d) {
       // A null member is still present, so it has to be reported as null and not as missing.
       d["power"] = nullptr;
       return d.dump();
     },
     {"config/PlayerDefaultAttribute.json", "member \"power\"", "null"}},
    {"float that does not parse",
     "PlayerDefaultAttribute",
     [](json& d) {
       // Tuning numbers are stored as JSON strings. "ten" is therefore valid JSON of the right
       // type, and the fault appears only when the text is converted.
       d["hp_up"] = "ten";
       return d.dump();
     },
     {"config/PlayerDefaultAttribute.json", "member \"hp_up\" = \"ten\"", "not a number"}},
    {"decimal comma",
     "PlayerDefaultAttribute",
     [](json& d) {
       // A parser that stops at the first odd character would read "1,5" as 1. The whole text has
       // to be a number, and the message points to the decimal point.
       d["win_money_up"] = "1,5";
       return d.dump();
     },
     {"member \"win_money_up\" = \"1,5\"", "decimal point"}},
    {"int with a fraction",
     "PlayerDefaultAttribute",
     [](json& d) {
       // The price is a whole number, so "50.5" is refused and not cut down to 50.
       d["needmoney"] = "50.5";
       return d.dump();
     },
     {"member \"needmoney\" = \"50.5\"", "not an integer"}},
    {"power range without comma",
     "PlayerDefaultAttribute",
     [](json& d) {
       // power_up holds a minimum and a maximum in one text, as in "1,3". A single number does not
       // stand for both.
       d["power_up"] = "3";
       return d.dump();
     },
     {"member \"power_up\" = \"3\"", "two integers separated by a comma"}},
    {"power range upside down",
     "PlayerDefaultAttribute",
     [](json& d) {
       // Both integers parse here, so the refusal comes from comparing them: the minimum 4 is
       // above the maximum 2.
       d["power_up"] = "4,2";
       return d.dump();
     },
     {"member \"power_up\" = \"4,2\"", "minimum above"}},
    {"a negative price",
     "PlayerDefaultAttribute",
     [](json& d) {
       // The text is a proper integer and only its sign is refused. This resource is a single
       // object without an id, so the message names the record by its type.
       d["needmoney"] = "-1000000";
       return d.dump();
     },
     {"config/PlayerDefaultAttribute.json", "record PlayerDefaultAttribute", "member \"needmoney\" = \"-1000000\"",
      "must not be negative"}},
    {"no time for the gauge",
     "PlayerDefaultAttribute",
     [](json& d) {
       // The bound is exclusive: 0 itself is refused, unlike the price, for which 0 is allowed.
       d["panding_time_boss"] = "0";
       return d.dump();
     },
     {"member \"panding_time_boss\"", "above 0"}},
    {"taunt divisor not an integer",
     "InBattleEnemySpeakConfig",
     [](json& d) {
       // The divisor is also stored as text, and its conversion is checked during Init, before any
       // fight asks for it.
       d[0]["provoke_lv"] = "two";
       return d.dump();
     },
     {"config/InBattleEnemySpeakConfig.json", "record 1 (id \"1\")", "member \"provoke_lv\" = \"two\""}},
    {"line time not a number",
     "ReadyEnemySpeakConfig",
     [](json& d) {
       d[1]["start_show"] = "soon";
       return d.dump();
     },
     {"config/ReadyEnemySpeakConfig.json", "record 2 (id \"2\")", "member \"start_show\" = \"soon\""}},
    {"a language id the game reads is absent",
     "LanguageConfig",
     [](json& d) {
       // The last record but one is the one with id "47". The rest of the table stays well formed,
       // so it is the absence alone that stops Init.
       d.erase(d.size() - 2);
       return d.dump();
     },
     {"config/LanguageConfig.json", "id \"47\""}},
    {"an opponent is absent",
     "GameScenesSourceConfig",
     [](json& d) {
       // Removing the last record takes away opponent 7, and a shorter table is refused even
       // though each record left in it is complete.
       d.erase(d.size() - 1);
       return d.dump();
     },
     {"config/GameScenesSourceConfig.json", "player_id \"7\""}},
};

// ConfigLoadTest already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class BadConfigTest : public ConfigLoadTest, public testing::WithParamInterface<BadConfig> {};

TEST_P(BadConfigTest, EachKindOfBadConfigurationStopsInitWithOneMessage) {
  {
    const BadConfig& bad = GetParam();
    // The case edits its own copy, so a change made for one case cannot reach the next.
    json document = tapbrawl_test::MinimalConfig()[bad.resource];
    config_.Write(bad.resource, bad.text(document));

    const std::string message = InitError();

    EXPECT_FALSE(message.empty()) << bad.what;
    // The message must stay on one line even where the bad text itself spans several.
    EXPECT_EQ(message.find('\n'), std::string::npos) << bad.what << ": " << message;
    // Each fragment is looked for separately, so their order and the words between them may change
    // without breaking the table.
    for (const std::string& fragment : bad.fragments) {
      EXPECT_NE(message.find(fragment), std::string::npos) << bad.what << ": \"" << message << "\" lacks " << fragment;
    }
  }
}

// No name generator is given, so the cases are numbered by their place in the table and PrintTo
// supplies the readable label.
INSTANTIATE_TEST_SUITE_P(Kinds, BadConfigTest, testing::ValuesIn(kBadConfigs));

TEST_F(ConfigLoadTest, AMissingResourceIsNamedWithTheFileLookedFor) {
  config_.Remove("InBattleEnemySpeakConfig");
  const std::string message = InitError();
  // Two names are required: the resource path used in the other messages, and below it the real
  // path on disk, which shows which directory was searched.
  EXPECT_NE(message.find("config/InBattleEnemySpeakConfig.json: the resource is missing"), std::string::npos)
      << message;
  EXPECT_NE(message.find(config_.File("InBattleEnemySpeakConfig").string()), std::string::npos) << message;
}

// Only the ready lines are spoilt, yet the language table and the tuning must be empty afterwards
// as well. Callers see a complete configuration or none.
TEST_F(ConfigLoadTest, AFailedLoadKeepsNoHalfLoadedTables) {
  config_.Write("ReadyEnemySpeakConfig", "[");
  EXPECT_FALSE(InitError().empty());
  EXPECT_TRUE(Mgr().CurrLanguageConfigs().empty());
  EXPECT_FALSE(Mgr().GetPlayerDefaultAttribute().has_value());
}

// A loader names what it read and how much, never the whole text: the
// tables would bury the log.
TEST_F(ConfigLoadTest, LoadersLogTheResourceAndItsSizeNotItsText) {
  const std::string tuning = tapbrawl_test::ExampleTuning().dump();
  config_.Write("PlayerDefaultAttribute", tuning);
  engine::Log::Capture capture;
  // The name is passed with spaces around it, while the expected log line has the path without
  // them: the loader trims the name before building the path.
  ConfigUtil::LoadDataFromJson<game::config::PlayerDefaultAttribute>(" PlayerDefaultAttribute ");
  ConfigUtil::LoadDatasFromJson<game::config::LanguageConfig>("LanguageConfig");
  EXPECT_TRUE(capture.Contains("LoadDataFromJson=config/PlayerDefaultAttribute.json (" +
                               std::to_string(tuning.size()) + " bytes)"));
  EXPECT_TRUE(capture.Contains("LoadDatasFromJson=config/LanguageConfig.json ("));
  EXPECT_FALSE(capture.Contains(tuning));
  // The text of an array resource begins with a bracket, so this line would be the start of the
  // whole table being logged.
  EXPECT_FALSE(capture.Contains("LoadDatasFromJson=["));
}

// "English" must not overwrite "english", so the match is case-sensitive. The number under "note"
// shows that the type of an unknown member is not checked, although a known one must be a string.
TEST_F(ConfigLoadTest, MembersMapByExactNameAndUnknownOnesAreIgnored) {
  config_.Write("LanguageConfig", R"([{"id":"1","chinese":"你好","english":"Hello","English":"no","note":7}])");
  const auto records = ConfigUtil::LoadDatasFromJson<game::config::LanguageConfig>("LanguageConfig");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].english, "Hello");
  EXPECT_EQ(records[0].chinese, "你好");
}

// One value of one tuning member, and what the game says of it.
struct TuningValue {
  const char* member;
  const char* text;
  const char* problem;  // nullptr: accepted
};

// Every member refuses the values that would break play, at its floor and
// below, and accepts the lowest one that plays.
TEST(TuningRules, RefuseValuesThatWouldBreakPlayNamingRecordAndMember) {
  // The floors differ by member. Hit points and power start at 1, prices and most growth values
  // may be 0, and boss_attr_up and the two gauge times must lie above 0, which lets a fraction
  // such as 0.5 through.
  const std::vector<TuningValue> values = {
      {"hp", "0", "must be at least 1"},
      {"hp", "1", nullptr},
      {"hp_up", "-1", "must not be negative"},
      {"hp_up", "0", nullptr},
      {"power", "-5", "must be at least 1"},
      {"power_up", "-1,3", "must not be negative"},
      {"power_up", "0,0", nullptr},
      {"power_up", "2,2147483647", nullptr},  // the draw saturates (FormulasTest)
      {"needmoney", "-1000000", "must not be negative"},
      {"needmoney", "0", nullptr},
      {"money_up", "-0.5", "must not be negative"},
      {"enemy_red_attack", "-0.1", "must not be negative"},
      {"enemy_red_up", "-0.01", "must not be negative"},
      {"enemy_attr_up", "-1", "must not be negative"},
      {"boss_attr_up", "0", "must be above 0"},
      {"boss_attr_up", "0.5", nullptr},
      {"win_money_up", "-1", "must not be negative"},
      {"win_money_up", "0", nullptr},
      {"lost_money_up", "-0.4", "must not be negative"},
      {"kongtou_reward", "-2", "must not be negative"},
      {"panding_time", "0", "must be above 0"},
      {"panding_time_boss", "-1.1", "must be above 0"},
      {"Airdrop_package_time", "-30", "must not be negative"},
      {"Airdrop_package_time", "0", nullptr},
  };
  using Record = game::config::PlayerDefaultAttribute;
  for (const TuningValue& value : values) {
    // The record is filled from the example tuning with a single member swapped, so a refusal can
    // only concern that member. The file name given to Parse serves just to label the message.
    Record record;
    for (const auto& field : Record::Fields()) {
      record.*field.member = tapbrawl_test::ExampleTuning()[std::string(field.name)].get<std::string>();
      if (field.name == value.member) record.*field.member = value.text;
    }
    const std::string label = std::string(value.member) + " = " + value.text;
    if (!value.problem) {
      EXPECT_NO_THROW(game::Tuning::Parse(record, "config/PlayerDefaultAttribute.json")) << label;
      continue;
    }
    try {
      game::Tuning::Parse(record, "config/PlayerDefaultAttribute.json");
      // Reached only when Parse returns normally. ADD_FAILURE does not leave the loop, so the
      // remaining values are still tried.
      ADD_FAILURE() << label << " was accepted";
    } catch (const ConfigError& error) {
      const std::string message = error.what();
      // The whole message is compared here, not fragments. For the first value it ends in: member
      // "hp" = "0" must be at least 1.
      EXPECT_EQ(message, "config/PlayerDefaultAttribute.json: record PlayerDefaultAttribute, member \"" +
                             std::string(value.member) + "\" = \"" + value.text + "\" " + value.problem);
    }
  }
}

TEST(LanguageLookup, TrimsBothSidesAndTakesTheFirstMatch) {
  const std::vector<game::config::LanguageConfig> datas = {
      {"8", "a", "A"}, {" 9", "first", "First"}, {"9 ", "second", "Second"}};
  // The stored ids " 9" and "9 " both trim to the "9" asked for, so two records match and the
  // earlier one is returned.
  const auto found = ConfigUtil::GetLanguageConfigById(datas, " 9 ");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->chinese, "first");
  EXPECT_FALSE(ConfigUtil::GetLanguageConfigById(datas, "10"));
}

// Unlike the language lookup, a later match replaces an earlier one. The number 3 is compared with
// the trimmed text, so " 3 " matches as well, and a result found before `other` does not end the
// search.
TEST(OpponentLookup, TakesTheLastMatchAndNothingForAnUnknownId) {
  game::config::GameScenesSourceConfig first, second, other;
  first.player_id = "3";
  first.ch_name = "first";
  second.player_id = " 3 ";
  second.ch_name = "second";
  other.player_id = "4";
  const auto found = ConfigUtil::GetSelectGameConfig({first, other, second}, 3);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->ch_name, "second");
  EXPECT_FALSE(ConfigUtil::GetSelectGameConfig({first, other}, 9));
  EXPECT_FALSE(ConfigUtil::GetSelectGameConfig({}, 3));
}

// The small portrait of the third boss uses the prefix head_suit, its gray and medium ones
// head_fighting. Portrait names therefore cannot be built from a single prefix per boss.
TEST(BossTable, TheThirdBossMixesItsPortraitPrefixes) {
  const auto bosses = game::config::CodeTables::Bosses();
  ASSERT_EQ(bosses.size(), 3u);
  EXPECT_EQ(bosses[0].bossFaceSmall, "head_man_small");
  EXPECT_EQ(bosses[0].bossFaceGray, "head_man_gray");
  EXPECT_EQ(bosses[2].bossName, "SuitMan");
  EXPECT_EQ(bosses[2].bossModel, "player_suit");
  EXPECT_EQ(bosses[2].bossFaceSmall, "head_suit_small");
  EXPECT_EQ(bosses[2].bossFaceGray, "head_fighting_gray");
  EXPECT_EQ(bosses[2].bossFaceMedium, "head_fighting_medium");
}

// The position in the list is the step order. The text ids do not follow it: they run 22, 21, 17
// for the first three steps. A target is a path of node names that starts at the panel.
TEST(GuideSteps, PointAtTheMainScreenInStepOrder) {
  const auto steps = game::config::CodeTables::GuideSteps();
  ASSERT_EQ(steps.size(), 5u);
  EXPECT_EQ(steps[0], game::config::PlayerGuideMsg("mainuiPanel/toBattleTouch/kaidou", "22"));
  EXPECT_EQ(steps[1].englishId, "21");
  EXPECT_EQ(steps[2].englishId, "17");
  EXPECT_EQ(steps[3].targetUi, "mainuiPanel/attrRoot");
  EXPECT_EQ(steps[4], game::config::PlayerGuideMsg("mainuiPanel/bossRoot/bossSlider", "50"));
}

// The per-level tables are not part of the game's configuration; these
// lookups exist for them.
class PerLevelLookupTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    json levels = json::array();
    for (int lv = 1; lv <= 3; ++lv) {
      json row = json::object();
      // Every member gets an empty text first, so the row has the full set of fields; lv and hp
      // are then filled in. Level 3 ends up with hp 300.
      for (const auto& field : game::config::gameLevel::Fields()) row[std::string(field.name)] = "";
      row["lv"] = std::to_string(lv);
      row["hp"] = std::to_string(100 * lv);
      levels.push_back(row);
    }
    config_.Write("gameLevel", levels.dump());
    config_.Write("selfPlayerAttr", R"([{"lv":"1","hp":"50","up":"1","Power":"5","upgrade":"10"},
                                       {"lv":"2","hp":"60","up":"1","Power":"6","upgrade":"20"}])");
    config_.Write("flat", R"({"name":"Ring","count":3,"none":null})");
  }
};

// The table ends at level 3, so "7" reads as level 3 with hp 300. Level "0" lies below the table
// and gets no such substitute: the result is empty and the failed search is logged. The player's
// table has two rows, so "9" reads as level 2.
TEST_F(PerLevelLookupTest, ALevelBeyondTheTableReadsAsTheLastLevel) {
  engine::Log::Capture capture;
  const auto beyond = ConfigUtil::LoadEnemyConfig("gameLevel", "lv", "7");
  ASSERT_TRUE(beyond);
  EXPECT_EQ(beyond->lv, "3");
  EXPECT_EQ(beyond->hp, "300");
  EXPECT_EQ(ConfigUtil::LoadEnemyConfig("gameLevel", "lv", "2")->hp, "200");
  EXPECT_FALSE(ConfigUtil::LoadEnemyConfig("gameLevel", "lv", "0"));
  EXPECT_TRUE(capture.Contains("LoadJsonDataFromDatas.fileName has no item with key = lv,val=0"));
  EXPECT_EQ(ConfigUtil::LoadSelfPlayerConfig("selfPlayerAttr", "lv", "9")->upgrade, "20");
}

TEST_F(PerLevelLookupTest, MaxLevelAttributesAndFiles) {
  EXPECT_TRUE(ConfigUtil::CheckIsMaxLevel("gameLevel", "lv", "3"));
  EXPECT_FALSE(ConfigUtil::CheckIsMaxLevel("gameLevel", "lv", "2"));
  EXPECT_EQ(ConfigUtil::GetJsonAttributeByAttrName("flat", "name"), "Ring");
  EXPECT_EQ(ConfigUtil::GetJsonAttributeByAttrName("flat", "count"), "3");
  // A null member and an absent one both read as an empty text, so a caller cannot tell them
  // apart. The number 3 comes back as the text "3", while LoadJsonDataFile below keeps it a
  // number.
  EXPECT_EQ(ConfigUtil::GetJsonAttributeByAttrName("flat", "none"), "");
  EXPECT_EQ(ConfigUtil::GetJsonAttributeByAttrName("flat", "absent"), "");
  EXPECT_EQ(ConfigUtil::LoadJsonDataFile("flat")["count"], 3);

  engine::Log::Capture capture;
  // This function takes a path on disk, unlike the loaders, which take the name of a resource.
  EXPECT_TRUE(ConfigUtil::CheckFileExist(config_.File("flat").string()));
  EXPECT_FALSE(ConfigUtil::CheckFileExist("/no/such/file"));
  EXPECT_TRUE(capture.Contains("/no/such/file is not exist"));
}

}  // namespace
