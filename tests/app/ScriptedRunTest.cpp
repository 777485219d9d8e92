/*
 * Drives the game binary from outside with script files and judges each run by its exit code and
 * the files it leaves. SetUp finds the binary and makes an empty folder; a test may then store
 * preferences, calls Run, and reads the JSON dumps, the analytics log or the error output. All
 * helpers work on that one folder, so preferences have to be stored before Run and results read
 * after it. TearDown deletes the folder.
 */
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

// Plays the scripts of tests/scripts through the real binary, headless, each
// in a folder of its own, and checks what they leave behind.
class ScriptedRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* assets = std::getenv("TAPBRAWL_ASSETS");
    // FAIL returns from SetUp, and GoogleTest then skips the test body, so no test runs with an
    // empty binary path.
    if (!assets) FAIL() << "TAPBRAWL_ASSETS is not set";
    binary_ = fs::path(assets).parent_path() / "tapbrawl";
    // The process id and the test name keep tests that run in parallel apart. Anything left under
    // the same name is removed first, since old dumps could make a test pass.
    dir_ = fs::temp_directory_path() / ("tapbrawl-script-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  int Run(const std::string& script, const std::string& flags = "") {
    const fs::path source = fs::path(TAPBRAWL_SOURCE_DIR) / "tests" / "scripts" / script;
    // The cd makes relative file names land in dir_, where Json and Text look for them. The fixed
    // seed keeps runs comparable, and flags come in before --script.
    const std::string command = "cd " + dir_.string() + " && " + binary_.string() + " --headless --seed 7 --data-dir " +
                                (dir_ / "data").string() + " " + flags + " --script " + source.string() +
                                " > out.txt 2> err.txt";
    int status = std::system(command.c_str());
    // -1 stands for a run that did not exit by itself, for example one ended by a signal, and so
    // differs from every exit code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Stores integer preferences in the run's data folder, as `tapbrawl prefs set` does.
  void StorePrefs(const std::vector<std::pair<std::string, int>>& prefs) {
    for (const auto& [key, value] : prefs) {
      // Writes to the same data folder that Run passes to the game. Without --force the command
      // refuses a key that the game does not read as an int, so a misspelt key fails the assertion
      // below.
      const std::string command = binary_.string() + " prefs --data-dir " + (dir_ / "data").string() + " set " + key +
                                  " int " + std::to_string(value) + " > /dev/null";
      ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
  }
  nlohmann::json Json(const std::string& name) {
    std::ifstream in(dir_ / name);
    // Parsing throws if the dump is missing or empty, which GoogleTest reports as a failure of the
    // test.
    return nlohmann::json::parse(in);
  }
  // Reads one JSON object per line and keeps the order of the file, which the tests take as the
  // order of events. A missing file gives an empty list.
  std::vector<nlohmann::json> Analytics() {
    std::vector<nlohmann::json> events;
    std::ifstream in(dir_ / "data" / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) events.push_back(nlohmann::json::parse(line));
    return events;
  }
  std::string Text(const std::string& name) {
    std::ifstream in(dir_ / name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Compares the whole path, so "mainuiPanel" does not match its children. The result is false
  // both for an inactive node and for one that is not in the dump.
  static bool HasActiveNode(const nlohmann::json& dump, const std::string& path) {
    for (const auto& node : dump["ui"]) {
      if (node["path"] == path && node["active"] == true) return true;
    }
    return false;
  }

  fs::path binary_;
  fs::path dir_;
};

TEST_F(ScriptedRunTest, AWatchedVideoIsClickedShownAndFinishedInOrder) {
  ASSERT_EQ(Run("video_reward.txt"), 0) << Text("err.txt");
  EXPECT_EQ(Json("asked.json")["ads"]["pending"], 6);
  EXPECT_EQ(Json("rewarded.json")["ads"]["pending"], 0);
  std::vector<std::string> ids;
  for (const auto& event : Analytics()) ids.push_back(event["id"]);
  // Gives the index of the first event with this id, or ids.size() if there is none.
  auto position = [&](const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) - ids.begin();
  };
  const auto click = position("click_reward_video_ad_randombox");
  const auto show = position("show_reward_video_ad_randombox");
  const auto finish = position("finish_reward_video_ad_randombox");
  // Checking finish alone is enough: with click < show < finish below, an absent click or show
  // would have the index ids.size() and fail.
  ASSERT_LT(finish, static_cast<long>(ids.size())) << Text("data/analytics.jsonl");
  EXPECT_LT(click, show);
  EXPECT_LT(show, finish);
}

TEST_F(ScriptedRunTest, WithoutAdvertsTheNoticeShowsForTwoSeconds) {
  ASSERT_EQ(Run("no_video_notice.txt", "--ads never"), 0) << Text("err.txt");
  EXPECT_TRUE(HasActiveNode(Json("notice_open.json"), "NoGuangGaoPanel"));
  EXPECT_FALSE(HasActiveNode(Json("notice_closed.json"), "NoGuangGaoPanel"));
}

TEST_F(ScriptedRunTest, AFirstLaunchShowsTheIntroUntilItsButtonBringsUpTheMainScreen) {
  ASSERT_EQ(Run("first_launch_intro.txt"), 0) << Text("err.txt");
  const nlohmann::json open = Json("intro_open.json");
  EXPECT_TRUE(HasActiveNode(open, "ZanfoDailyPanel"));
  EXPECT_FALSE(HasActiveNode(open, "mainuiPanel"));
  const nlohmann::json closed = Json("intro_closed.json");
  EXPECT_FALSE(HasActiveNode(closed, "ZanfoDailyPanel"));
  EXPECT_TRUE(HasActiveNode(closed, "mainuiPanel"));
  std::vector<std::string> ids;
  for (const auto& event : Analytics()) {
    if (std::string(event["id"]).rfind("Guide_", 0) == 0) ids.push_back(event["id"]);
  }
  // Has to stop the test here, because the next check reads three elements from the start of ids.
  ASSERT_GE(ids.size(), 3u) << Text("data/analytics.jsonl");
  EXPECT_EQ(std::vector<std::string>(ids.begin(), ids.begin() + 3),
            (std::vector<std::string>{"Guide_1", "Guide_2", "Guide_3"}));
}

TEST_F(ScriptedRunTest, AStartTapInTheFrameOfNoThanksWaitsForTheStartScreen) {
  StorePrefs({{"is_first_play", 1},
              {"show_daily", 1},
              {"first_start", 1},
              {"first_upgrade_attr", 1},
              {"show_boss_guide", 1},
              {"game_level", 4},
              {"self_power_value", 9999}});
  ASSERT_EQ(Run("start_tap_with_no_thanks.txt"), 0) << Text("err.txt");
  std::vector<std::string> ids;
  for (const auto& event : Analytics()) ids.push_back(event["id"]);
  // If the start screen was never entered, this is ids.end(), which is not less than started, so
  // the comparison below fails as it should.
  const auto entered = std::find(ids.begin(), ids.end(), "start_user_lv5");
  const auto started = std::find(ids.begin(), ids.end(), "Guide_16");
  ASSERT_NE(started, ids.end()) << Text("data/analytics.jsonl");
  EXPECT_LT(entered, started) << "the start screen of level 5 is entered before its fight starts";
  const nlohmann::json fighting = Json("fighting.json");
  EXPECT_EQ(fighting["battle"]["state"], 3);
  EXPECT_FALSE(HasActiveNode(fighting, "mainuiPanel/enemySpeakParent")) << "no pre-fight line inside the fight";
}

TEST_F(ScriptedRunTest, UntilShownWaitsForTheNoticeByName) {
  ASSERT_EQ(Run("until_shown_notice.txt", "--ads never"), 0) << Text("err.txt");
  const nlohmann::json dump = Json("notice_shown.json");
  EXPECT_TRUE(HasActiveNode(dump, "NoGuangGaoPanel"));
  // The bound catches a wait that goes on after the notice is up, which the check for an active
  // node would let pass.
  EXPECT_LE(dump["frame"].get<int>(), 40) << "shown within a few frames of the request";
}

TEST_F(ScriptedRunTest, UntilShownThatTimesOutExitsThreeWithOneLine) {
  EXPECT_EQ(Run("until_shown_timeout.txt"), 3);
  const std::string err = Text("err.txt");
  std::istringstream lines(err);
  int failures = 0;
  // Other error output is ignored, but exactly one line may report a failed step, and it must give
  // the script line, the step and the reason.
  for (std::string line; std::getline(lines, line);) {
    if (line.find("script step failed") == std::string::npos) continue;
    ++failures;
    EXPECT_NE(line.find("line 3 'until-shown NoGuangGaoPanel 0.5'"), std::string::npos) << line;
    EXPECT_NE(line.find("was not shown within 0.5 s"), std::string::npos) << line;
  }
  EXPECT_EQ(failures, 1) << err;
  // This dump would exist only if the script had gone on after the failed step.
  EXPECT_FALSE(fs::exists(dir_ / "never.json"));
}

}  // namespace
