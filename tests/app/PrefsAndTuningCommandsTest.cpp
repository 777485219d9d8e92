#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "app/DataDir.h"
#include "app/PrefsCommand.h"
#include "app/TuningCommand.h"
#include "engine/io/SqlitePrefs.h"
#include "tests/game/data/DataTestSupport.h"

namespace {

using tapbrawl_test::ConfigFiles;
using tapbrawl_test::TempDir;

// Runs a command with std::cout and std::cerr captured.
struct CommandRun {
  int status = -1;
  std::string out, err;
};

template <class Command>
CommandRun Capture(Command command, const std::vector<std::string>& args) {
  std::ostringstream out, err;
  std::streambuf* oldOut = std::cout.rdbuf(out.rdbuf());
  std::streambuf* oldErr = std::cerr.rdbuf(err.rdbuf());
  CommandRun run;
  run.status = command(args);
  std::cout.rdbuf(oldOut);
  std::cerr.rdbuf(oldErr);
  run.out = out.str();
  run.err = err.str();
  return run;
}

CommandRun Prefs(const std::vector<std::string>& args) { return Capture(app::RunPrefsCommand, args); }
CommandRun Tuning(const std::vector<std::string>& args) { return Capture(app::RunTuningCommand, args); }

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(PrefsCommand, SetsTypedValuesAndPrintsThemAsOneJsonObject) {
  TempDir data;
  const std::string dir = data.Path().string();
  EXPECT_EQ(Prefs({"--data-dir", dir, "set", "game_level", "int", "7"}).status, 0);
  EXPECT_EQ(Prefs({"--data-dir", dir, "set", "clip_music", "float", "0.1"}).status, 0);
  EXPECT_EQ(Prefs({"--data-dir", dir, "set", "game_history", "string", "[]"}).status, 0);
  EXPECT_EQ(Prefs({"--data-dir", dir, "set", "it's \"quoted\"; DROP TABLE prefs", "string", "x"}).status, 0);

  const CommandRun print = Prefs({"--data-dir", dir});
  ASSERT_EQ(print.status, 0) << print.err;
  const nlohmann::json expected = {
      {"game_level", 7}, {"clip_music", 0.1}, {"game_history", "[]"}, {"it's \"quoted\"; DROP TABLE prefs", "x"}};
  EXPECT_EQ(nlohmann::json::parse(print.out), expected);
}

TEST(PrefsCommand, RefusesMalformedValuesAndBadUsageWithStatusTwo) {
  TempDir data;
  const std::string dir = data.Path().string();
  const std::vector<std::vector<std::string>> refused = {
      {"--data-dir", dir, "set", "game_level", "int", "seven"},
      {"--data-dir", dir, "set", "game_level", "int", "3000000000"},
      {"--data-dir", dir, "set", "game_level", "int", "1.5"},
      {"--data-dir", dir, "set", "bg_music", "float", "loud"},
      {"--data-dir", dir, "set", "bg_music", "float", "nan"},
      {"--data-dir", dir, "set", "game_level", "bool", "1"},
      {"--data-dir", dir, "set", "game_level", "int"},
      {"--data-dir", dir, "set", "", "int", "1"},
      {"--data-dir"},
      {"--data-dir", dir, "--colour"},
      {"--data-dir", dir, "get", "game_level"},
  };
  for (const auto& args : refused) {
    const CommandRun run = Prefs(args);
    EXPECT_EQ(run.status, 2) << args.back();
    EXPECT_FALSE(run.err.empty()) << args.back();
    EXPECT_TRUE(run.out.empty()) << args.back();
  }
  EXPECT_EQ(nlohmann::json::parse(Prefs({"--data-dir", dir}).out), nlohmann::json::object());
}

TEST(PrefsCommand, DefaultDataDirFollowsXdgThenHome) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  const std::string savedXdg = xdg ? xdg : "", savedHome = home ? home : "";

  setenv("XDG_DATA_HOME", "/x/data", 1);
  EXPECT_EQ(app::DefaultDataDir(), std::filesystem::path("/x/data/tapbrawl"));
  setenv("XDG_DATA_HOME", "", 1);
  setenv("HOME", "/home/p", 1);
  EXPECT_EQ(app::DefaultDataDir(), std::filesystem::path("/home/p/.local/share/tapbrawl"));

  xdg ? setenv("XDG_DATA_HOME", savedXdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
  home ? setenv("HOME", savedHome.c_str(), 1) : unsetenv("HOME");
}

class TuningCommandTest : public ::testing::Test {
 protected:
  ConfigFiles config_;  // the example tuning
  std::string Assets() const { return config_.Root().string(); }
};

TEST_F(TuningCommandTest, PrintsLevelsWithTheGamesFormulas) {
  const CommandRun run = Tuning({"--assets", Assets(), "--levels", "4-5"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Lines(run.out), (std::vector<std::string>{
                                "level,boss,enemy_hp,win_reward,lost_reward,airdrop_reward,sweep_seconds",
                                "4,0,136,165,83,330,2",
                                "5,0,148,188,94,376,2",
                            }));
  const CommandRun boss = Tuning({"--assets", Assets(), "--levels", "10-10"});
  EXPECT_EQ(Lines(boss.out).at(1), "10,1,416,300,150,600,1.25");
}

TEST_F(TuningCommandTest, PrintsAttributeLevels) {
  const CommandRun run = Tuning({"--assets", Assets(), "--attributes", "1-3"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Lines(run.out), (std::vector<std::string>{
                                "attr_level,self_hp,tili_cost,power_cost",
                                "1,110,65,65",
                                "2,120,80,80",
                                "3,130,95,95",
                            }));
}

TEST_F(TuningCommandTest, WithoutRangesPrintsBothDefaultTables) {
  const std::vector<std::string> lines = Lines(Tuning({"--assets", Assets()}).out);
  ASSERT_EQ(lines.size(), 1u + 30u + 1u + 1u + 20u);
  EXPECT_EQ(lines[1].rfind("1,0,", 0), 0u);
  EXPECT_EQ(lines[30].rfind("30,1,", 0), 0u);
  EXPECT_EQ(lines[31], "");
  EXPECT_EQ(lines[32], "attr_level,self_hp,tili_cost,power_cost");
  EXPECT_EQ(lines.back().rfind("20,", 0), 0u);
}

TEST_F(TuningCommandTest, BadRangesAreUsageErrors) {
  for (const char* range : {"5-4", "0-3", "3", "a-b", "1-"}) {
    const CommandRun run = Tuning({"--assets", Assets(), "--levels", range});
    EXPECT_EQ(run.status, 2) << range;
    EXPECT_NE(run.err.find("--levels"), std::string::npos) << range;
  }
  EXPECT_EQ(Tuning({"--assets", Assets(), "--speed", "2"}).status, 2);
}

TEST_F(TuningCommandTest, ABrokenConfigurationIsAStartUpError) {
  config_.Write("PlayerDefaultAttribute", "{\"hp\": ");
  const CommandRun run = Tuning({"--assets", Assets()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("config/PlayerDefaultAttribute.json"), std::string::npos) << run.err;
  EXPECT_TRUE(run.out.empty());
}

}  // namespace
