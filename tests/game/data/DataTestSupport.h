/*
 * Writes a minimal game configuration to a temporary directory and builds the fixture of the data
 * tests around it. ExampleTuning feeds MinimalConfig, and ConfigFiles writes each entry of that
 * map to its own JSON file before making the directory the resource root. DataTest owns one
 * ConfigFiles, built before SetUp and destroyed after TearDown, so the files exist for the whole
 * test. The fixture resets the manager but does not initialise it: a test or derived fixture calls
 * Init itself, after preparing the files and preferences Init should find. EventLog stands apart
 * and notes what the Messenger broadcasts.
 */
#pragma once

#include "tests/support/TempDir.h"
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Resources.h"
#include "engine/io/Prefs.h"
#include "game/data/GameConfigMgr.h"
#include "game/shell/Messenger.h"

namespace tapbrawl_test {


// The tuning whose worked examples the progression is checked against:
// hp 100, hp_up 10, enemy_attr_up 1.2, boss_attr_up 2, money_up 15,
// needmoney 50, win_money_up 1.5, lost_money_up 0.5.
inline nlohmann::json ExampleTuning() {
  // Each value is text, numbers included, and power_up packs both ends of a range into one string.
  // The results expected by the formula tests rest on these numbers, for example 50 + 15 × 1 = 65
  // for the stamina price at stamina 1, so changing one here shifts them.
  return {{"hp", "100"},
          {"hp_up", "10"},
          {"power", "10"},
          {"power_up", "1,3"},
          {"needmoney", "50"},
          {"money_up", "15"},
          {"enemy_red_attack", "0.3"},
          {"enemy_red_up", "0.05"},
          {"enemy_attr_up", "1.2"},
          {"boss_attr_up", "2"},
          {"win_money_up", "1.5"},
          {"lost_money_up", "0.5"},
          {"kongtou_reward", "2"},
          {"panding_time", "2.0"},
          {"panding_time_boss", "1.25"},
          {"Airdrop_package_time", "30"}};
}

// The smallest configuration the game accepts: every language id it reads,
// opponents 1 to 7, narrator lines 1 to 5, and the example tuning.
inline std::map<std::string, nlohmann::json> MinimalConfig() {
  std::map<std::string, nlohmann::json> config;
  nlohmann::json language = nlohmann::json::array();
  // The ids have gaps, and their number matters too: a test expects 20 language records after
  // Init.
  for (const char* id : {"2",  "3",  "4",  "8",  "9",  "10", "11", "14", "15", "16",
                         "17", "20", "21", "22", "23", "43", "44", "45", "47", "50"}) {
    language.push_back({{"id", id}, {"chinese", std::string("中文") + id}, {"english", std::string("english ") + id}});
  }
  config["LanguageConfig"] = language;
  config["PlayerDefaultAttribute"] = ExampleTuning();
  nlohmann::json opponents = nlohmann::json::array();
  for (int id = 1; id <= 7; ++id) {
    // Id 3 becomes op3, which gives names such as player_op3 and head_op3_gray.
    const std::string key = "op" + std::to_string(id);
    opponents.push_back({{"player_id", std::to_string(id)},
                         {"ch_name", "对手" + key},
                         {"scene_name", ""},
                         {"player_file", "player_" + key},
                         {"scene_file", ""},
                         {"head_big", "head_" + key + "_big"},
                         {"head_medium", "head_" + key + "_medium"},
                         {"head_small", "head_" + key + "_small"},
                         {"head_gray", "head_" + key + "_gray"},
                         {"en_name", "Opponent " + key}});
  }
  config["GameScenesSourceConfig"] = opponents;
  config["GameScenesRandomConfig"] =
      nlohmann::json::array({{{"id", "1"}, {"ids", "1"}, {"playerId", "1"}, {"sceneId", "1"}}});
  config["InBattleEnemySpeakConfig"] = nlohmann::json::array({{{"id", "1"},
                                                               {"provoke_ch", "来"},
                                                               {"provoke_en", "Come"},
                                                               {"provoke_lv", "1"},
                                                               {"pardon_ch", "饶命"},
                                                               {"pardon_en", "Mercy"},
                                                               {"pardon_lv", "1"},
                                                               {"duration_tm", "2"}}});
  nlohmann::json narrator = nlohmann::json::array();
  for (int id = 1; id <= 5; ++id) {
    narrator.push_back({{"id", std::to_string(id)},
                        {"narrator_ch", "旁白"},
                        {"narrator_en", "Narrator"},
                        {"start_show", "1.0"},
                        {"duration_tm", "3"}});
  }
  config["ReadyEnemySpeakConfig"] = narrator;
  return config;
}

// An asset root in a temporary directory holding config/*.json, installed as
// the resource root while it lives.
class ConfigFiles {
 public:
  ConfigFiles() : previousRoot_(engine::Resources::Root()) {
    // An ofstream creates a file but not its directory, so this has to come before the first
    // Write.
    std::filesystem::create_directories(dir_.Path() / "config");
    for (const auto& [name, json] : MinimalConfig()) Write(name, json.dump(2));
    engine::Resources::SetRoot(dir_.Path());
  }
  // The body runs before the members are destroyed, so the old root is back in place before dir_
  // goes away.
  ~ConfigFiles() { engine::Resources::SetRoot(previousRoot_); }

  void Write(const std::string& name, const std::string& text) const {
    // Replaces the file if it exists. The temporary stream closes at the end of the statement, so
    // a reader that follows sees the whole text; binary mode keeps line ends as given.
    std::ofstream(File(name), std::ios::binary) << text;
  }
  // Removing a file that does not exist is not an error.
  void Remove(const std::string& name) const { std::filesystem::remove(File(name)); }
  std::filesystem::path File(const std::string& name) const { return dir_.Path() / "config" / (name + ".json"); }
  const std::filesystem::path& Root() const { return dir_.Path(); }

 private:
  TempDir dir_;
  // Held by value, so the later SetRoot cannot change it.
  std::filesystem::path previousRoot_;
};

// Fresh singletons, an empty event bus and in-memory preferences for every
// test, with the minimal configuration as the asset root.
class DataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::BaseMgr<game::GameConfigMgr>::ResetForTests();
    game::messenger::Messenger::ResetForTests();
    engine::Prefs::SetBackend(std::make_unique<engine::MemoryPrefs>());
  }
  void TearDown() override {
    game::BaseMgr<game::GameConfigMgr>::ResetForTests();
    game::messenger::Messenger::ResetForTests();
    // A new backend drops the values this test stored, so a later test without this fixture does
    // not find them.
    engine::Prefs::SetBackend(std::make_unique<engine::MemoryPrefs>());
  }

  // Asks for the instance at each call, so a test that runs SetUp again halfway gets the one that
  // follows the reset.
  static game::GameConfigMgr& Mgr() { return game::GameConfigMgr::getInstance(); }

  ConfigFiles config_;
};

// Records the names of the bus events it listens to, in order.
class EventLog {
 public:
  explicit EventLog(std::initializer_list<std::string> names) {
    for (const std::string& name : names) {
      // The callback captures this, so the log must stay at its address and outlive the broadcasts
      // it listens to, until ResetForTests empties the bus.
      game::messenger::Messenger::AddListener(
          name, game::messenger::Callback<>::Bind(this, tag_++, [this, name] { events.push_back(name); }));
    }
  }
  std::vector<std::string> events;

 private:
  int tag_ = 0;
};

}  // namespace tapbrawl_test
