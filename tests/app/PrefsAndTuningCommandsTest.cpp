/*
 * Calls the prefs and tuning commands in process as plain functions on an argument vector, then
 * checks the status they return and what they write to each stream. Capture swaps the buffers of
 * std::cout and std::cerr around one call, and Prefs and Tuning bind it to a command. Calls that
 * share a --data-dir also share what earlier ones stored there, so a test can set values and print
 * them back. The tuning tests read a configuration folder owned by their fixture. Expected
 * statuses are 0 for success, 1 for a start-up failure and 2 for bad usage.
 */
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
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
  // Overwritten by Capture; -1 equals none of the statuses 0, 1 and 2 that the tests expect.
  int status = -1;
  std::string out, err;
};

template <class Command>
CommandRun Capture(Command command, const std::vector<std::string>& args) {
  // These two own the buffers that the global streams write to during the call, so they have to
  // outlive the swap.
  std::ostringstream out, err;
  // rdbuf with an argument installs the new buffer and returns the old one, which is kept because
  // nothing else here remembers it.
  std::streambuf* oldOut = std::cout.rdbuf(out.rdbuf());
  std::streambuf* oldErr = std::cerr.rdbuf(err.rdbuf());
  CommandRun run;
  run.status = command(args);
  // Both streams get their own buffers back before out and err are destroyed; otherwise the next
  // write to std::cout would go to a dead buffer.
  std::cout.rdbuf(oldOut);
  std::cerr.rdbuf(oldErr);
  run.out = out.str();
  run.err = err.str();
  return run;
}

CommandRun Prefs(const std::vector<std::string>& args) { return Capture(app::RunPrefsCommand, args); }
CommandRun Tuning(const std::vector<std::string>& args) { return Capture(app::RunTuningCommand, args); }

// Splits with getline, so a final newline adds no empty last line and empty text gives an empty
// vector.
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
  // The key holds both kinds of quote and a piece of SQL, so it comes back unchanged below only if
  // it is stored as data and escaped again in the JSON. It is not one of the game's keys, hence
  // --force.
  EXPECT_EQ(Prefs({"--data-dir", dir, "set", "--force", "it's \"quoted\"; DROP TABLE prefs", "string", "x"}).status, 0);

  const CommandRun print = Prefs({"--data-dir", dir});
  ASSERT_EQ(print.status, 0) << print.err;
  // The comparison covers types as well as values: "[]" must stay a string and not become an
  // array. 0.1 has to parse back to the double 0.1; printing the widened 32-bit value,
  // 0.10000000149, would fail.
  const nlohmann::json expected = {
      {"game_level", 7}, {"clip_music", 0.1}, {"game_history", "[]"}, {"it's \"quoted\"; DROP TABLE prefs", "x"}};
  EXPECT_EQ(nlohmann::json::parse(print.out), expected);
}

TEST(PrefsCommand, RefusesMalformedValuesAndBadUsageWithStatusTwo) {
  TempDir data;
  const std::string dir = data.Path().string();
  // 3000000000 is a whole number but lies past 2147483647, the largest 32-bit int, and nan is
  // refused although C's float parsers accept it. The later rows break the usage instead: an
  // unknown type, a missing value, an empty key, an option without its argument, an unknown option
  // and an unknown subcommand.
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
  // An empty object shows that no refused call stored anything, not even part of its value such as
  // the 1 of "1.5".
  EXPECT_EQ(nlohmann::json::parse(Prefs({"--data-dir", dir}).out), nlohmann::json::object());
}

// A misspelt key, or a type the game does not read the key as, would be
// stored and then silently read as the default: refused with the game's keys,
// and nothing is touched; --force stores it for a developer who means it.
TEST(PrefsCommand, RefusesKeysAndTypesTheGameDoesNotKnowUnlessForced) {
  TempDir data;
  // A subfolder that does not exist yet, so its absence after a refused set proves that the
  // command did not even create the store.
  const std::string dir = (data.Path() / "data").string();
  struct Case {
    std::vector<std::string> set;
    std::string problem;
  };
  // Only the first case has an unknown key. The other three pair a known key with another type, so
  // their message names both the type the game reads and the one given.
  const std::vector<Case> cases = {
      {{"self_mony", "int", "5"}, "prefs: the game stores no key \"self_mony\""},
      {{"self_money", "float", "1.5"}, "prefs: the game reads self_money as int, not float"},
      {{"clip_music", "int", "1"}, "prefs: the game reads clip_music as float, not int"},
      {{"game_history", "int", "1"}, "prefs: the game reads game_history as string, not int"}};
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--data-dir", dir, "set"};
    args.insert(args.end(), c.set.begin(), c.set.end());
    const CommandRun refused = Prefs(args);
    EXPECT_EQ(refused.status, 2) << c.problem;
    const std::vector<std::string> lines = Lines(refused.err);
    ASSERT_FALSE(lines.empty());
    // The first line is compared whole; of the key list after it only two entries are looked up,
    // so the list may grow or change order.
    EXPECT_EQ(lines[0], c.problem + " (--force stores it anyway); the game's keys:");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "  self_money int"), lines.end()) << refused.err;
    EXPECT_NE(std::find(lines.begin(), lines.end(), "  bg_music float"), lines.end()) << refused.err;
    EXPECT_FALSE(std::filesystem::exists(dir)) << "a refused value touches nothing";
  }
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--data-dir", dir, "set", "--force"};
    args.insert(args.end(), c.set.begin(), c.set.end());
    EXPECT_EQ(Prefs(args).status, 0) << c.problem;
  }
  // The forced values keep the type they were given: self_money comes back as 1.5 although the
  // game reads it as int.
  const nlohmann::json stored = nlohmann::json::parse(Prefs({"--data-dir", dir}).out);
  EXPECT_EQ(stored["self_mony"], 5);
  EXPECT_EQ(stored["self_money"], 1.5);
  EXPECT_EQ(Prefs({"--data-dir", dir, "--force"}).status, 2) << "--force only goes with set";
}

// As the game and `simulate` do, printing from a data folder that cannot be
// made is a start-up error naming it and why, not an empty object.
TEST(PrefsCommand, ADataFolderThatCannotBeMadeExitsOneWithTheCause) {
  TempDir data;
  // A regular file as the parent makes creating the folder fail for every user, root included,
  // which a folder without write permission would not. The temporary stream closes at the end of
  // the statement, so the file is there before the command runs.
  std::ofstream(data.Path() / "file") << "a file where a folder should be";
  const std::string dir = (data.Path() / "file" / "data").string();
  const CommandRun run = Prefs({"--data-dir", dir});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.out.empty()) << run.out;
  EXPECT_EQ(Lines(run.err), std::vector<std::string>{"prefs: cannot create data folder '" + dir + "': Not a directory"});
}

// The game and `tapbrawl prefs` find the same folder by one rule, down to a
// process started with neither variable (a service, a bare container).
TEST(PrefsCommand, DefaultDataDirFollowsXdgThenHomeThenTheUsersHomeFolder) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  // Copied because setenv and unsetenv may invalidate the pointers getenv returned. Afterwards xdg
  // and home serve only to tell whether the variable was set at all.
  const std::string savedXdg = xdg ? xdg : "", savedHome = home ? home : "";

  setenv("XDG_DATA_HOME", "/x/data", 1);
  EXPECT_EQ(app::DefaultDataDir(), std::filesystem::path("/x/data/tapbrawl"));
  // An empty XDG_DATA_HOME counts as unset, so the folder comes from HOME and not from a path
  // starting at the root.
  setenv("XDG_DATA_HOME", "", 1);
  setenv("HOME", "/home/p", 1);
  EXPECT_EQ(app::DefaultDataDir(), std::filesystem::path("/home/p/.local/share/tapbrawl"));
  unsetenv("XDG_DATA_HOME");
  unsetenv("HOME");
  // With no user database (the browser's), no folder is known and the run is refused.
  const passwd* user = getpwuid(getuid());
  // Stays empty when the user has no entry or an empty home folder; DefaultDataDir must then
  // return no path either.
  std::optional<std::filesystem::path> expected;
  if (user && user->pw_dir && *user->pw_dir) expected = std::filesystem::path(user->pw_dir) / ".local/share/tapbrawl";
  EXPECT_EQ(app::DefaultDataDir(), expected);

  // A variable that was unset is unset again, since writing back the saved empty string would
  // leave it defined for later tests.
  xdg ? setenv("XDG_DATA_HOME", savedXdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
  home ? setenv("HOME", savedHome.c_str(), 1) : unsetenv("HOME");
}

// GoogleTest builds a new fixture for each test, so each has its own configuration files and a
// test may damage them without affecting the others.
class TuningCommandTest : public ::testing::Test {
 protected:
  ConfigFiles config_;  // the example tuning
  std::string Assets() const { return config_.Root().string(); }
};

TEST_F(TuningCommandTest, PrintsLevelsWithTheGamesFormulas) {
  const CommandRun run = Tuning({"--assets", Assets(), "--levels", "4-5"});
  ASSERT_EQ(run.status, 0) << run.err;
  // In these rows lost_reward is half of win_reward, with halves rounded up, and airdrop_reward is
  // twice it: 165 gives 82.5, printed as 83, and 330.
  EXPECT_EQ(Lines(run.out), (std::vector<std::string>{
                                "level,boss,enemy_hp,win_reward,lost_reward,airdrop_reward,sweep_seconds",
                                "4,0,136,165,83,330,2",
                                "5,0,148,188,94,376,2",
                            }));
  // A range with equal ends is valid and prints one row. Level 10 is a boss level, with the flag 1
  // and a sweep of 1.25 seconds instead of 2.
  const CommandRun boss = Tuning({"--assets", Assets(), "--levels", "10-10"});
  EXPECT_EQ(Lines(boss.out).at(1), "10,1,416,300,150,600,1.25");
}

TEST_F(TuningCommandTest, PrintsAttributeLevels) {
  const CommandRun run = Tuning({"--assets", Assets(), "--attributes", "1-3"});
  ASSERT_EQ(run.status, 0) << run.err;
  // With the example tuning each level adds 10 to self_hp and 15 to both costs, so level 3 has 110
  // + 20 = 130 and 65 + 30 = 95.
  EXPECT_EQ(Lines(run.out), (std::vector<std::string>{
                                "attr_level,self_hp,tili_cost,power_cost",
                                "1,110,65,65",
                                "2,120,80,80",
                                "3,130,95,95",
                            }));
}

// One CSV table a call, so that CSV tools read the output: the levels by
// default, the attribute levels when asked, each over its default range
// unless given one.
TEST_F(TuningCommandTest, PrintsOneTableACallTheLevelsByDefault) {
  const std::vector<std::string> levels = Lines(Tuning({"--assets", Assets()}).out);
  // The header plus one row for each level from 1 to 30.
  ASSERT_EQ(levels.size(), 1u + 30u);
  EXPECT_EQ(levels[0], "level,boss,enemy_hp,win_reward,lost_reward,airdrop_reward,sweep_seconds");
  // rfind from position 0 can match only at the start, so a result of 0 means the line has this
  // prefix.
  EXPECT_EQ(levels[1].rfind("1,0,", 0), 0u);
  EXPECT_EQ(levels[30].rfind("30,1,", 0), 0u);
  EXPECT_EQ(Lines(Tuning({"--assets", Assets(), "--levels"}).out), levels);

  // --attributes stands directly before another option here, so its optional range must not
  // swallow --assets.
  const std::vector<std::string> attributes = Lines(Tuning({"--attributes", "--assets", Assets()}).out);
  ASSERT_EQ(attributes.size(), 1u + 20u);
  EXPECT_EQ(attributes[0], "attr_level,self_hp,tili_cost,power_cost");
  EXPECT_EQ(attributes.back().rfind("20,", 0), 0u);

  const CommandRun both = Tuning({"--assets", Assets(), "--levels", "1-2", "--attributes"});
  EXPECT_EQ(both.status, 2);
  EXPECT_TRUE(both.out.empty());
  EXPECT_NE(both.err.find("one table a call"), std::string::npos) << both.err;
}

TEST_F(TuningCommandTest, BadRangesAreUsageErrors) {
  // In turn: reversed ends, a start below 1, a single number, letters, and a missing end. "3" is
  // not short for "3-3".
  for (const char* range : {"5-4", "0-3", "3", "a-b", "1-"}) {
    const CommandRun run = Tuning({"--assets", Assets(), "--levels", range});
    EXPECT_EQ(run.status, 2) << range;
    EXPECT_NE(run.err.find("--levels"), std::string::npos) << range;
  }
  EXPECT_EQ(Tuning({"--assets", Assets(), "--speed", "2"}).status, 2);
}

TEST_F(TuningCommandTest, ABrokenConfigurationIsAStartUpError) {
  // Cuts the JSON off after the colon. The arguments are valid, so the status is 1 and not 2, and
  // the message has to name the damaged file.
  config_.Write("PlayerDefaultAttribute", "{\"hp\": ");
  const CommandRun run = Tuning({"--assets", Assets()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("config/PlayerDefaultAttribute.json"), std::string::npos) << run.err;
  EXPECT_TRUE(run.out.empty());
}

}  // namespace
