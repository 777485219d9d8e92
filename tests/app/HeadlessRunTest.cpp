#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

// Runs the real binary headless, as a player's script would.
class HeadlessRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The game binary sits beside the build's asset folder.
    const char* assets = std::getenv("TAPBRAWL_ASSETS");
    if (!assets) GTEST_SKIP() << "TAPBRAWL_ASSETS not set";
    binary_ = (fs::path(assets).parent_path() / "tapbrawl").string();
    dir_ = fs::temp_directory_path() / ("tapbrawl-run-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name) << text;
    return dir_ / name;
  }
  // Runs the game with this test's data folder; `subcommand` goes first.
  int Run(const std::string& args, const std::string& subcommand = "") {
    const std::string command = binary_ + " " + subcommand + " --data-dir " + (dir_ / "data").string() + " " + args +
                                " > " + (dir_ / "out.txt").string() + " 2> " + (dir_ / "err.txt").string();
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Err() {
    std::ifstream in(dir_ / "err.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::string binary_;
  fs::path dir_;
};

TEST_F(HeadlessRunTest, ScriptDumpsValidJsonAfterItsFrames) {
  const fs::path dump = dir_ / "out.json";
  fs::path script = Write("s.txt", "# two seconds of game\nframes 120\ndump " + dump.string() + "\nquit\n");
  ASSERT_EQ(Run("--headless --script " + script.string()), 0) << Err();
  std::ifstream in(dump);
  nlohmann::json json = nlohmann::json::parse(in);
  EXPECT_EQ(json["frame"], 120);
  EXPECT_NEAR(json["time"].get<double>(), 2.0, 1e-3);
  EXPECT_TRUE(json["ui"].is_array());
}

TEST_F(HeadlessRunTest, UntilThatTimesOutExitsThreeNamingTheStep) {
  fs::path script = Write("s.txt", "until no.such.event 1\n");
  EXPECT_EQ(Run("--headless --script " + script.string()), 3);
  EXPECT_NE(Err().find("until no.such.event 1"), std::string::npos) << Err();
}

TEST_F(HeadlessRunTest, BadUsageExitsTwo) {
  EXPECT_EQ(Run("--bogus"), 2);
  EXPECT_NE(Err().find("--bogus"), std::string::npos);
  fs::path script = Write("s.txt", "frames 1\njump 3\n");
  EXPECT_EQ(Run("--headless --script " + script.string()), 2);
  EXPECT_NE(Err().find("jump"), std::string::npos) << Err();
  EXPECT_EQ(Run("--headless --scene NoSuchScene --frames 1"), 2);
}

TEST_F(HeadlessRunTest, AFreshStartStoresANewPlayer) {
  ASSERT_EQ(Run("--headless --frames 5"), 0) << Err();
  ASSERT_EQ(Run("", "prefs"), 0) << Err();
  std::ifstream in(dir_ / "out.txt");
  nlohmann::json prefs = nlohmann::json::parse(in);
  EXPECT_EQ(prefs["game_level"], 1);
  EXPECT_EQ(prefs["self_money"], 0);
  EXPECT_EQ(prefs["self_power_value"], 20);  // the tuning's starting power
}

TEST_F(HeadlessRunTest, ABrokenConfigurationStopsStartUpNamingIt) {
  // An asset folder like the build's, but with a damaged language table.
  const fs::path assets = fs::path(binary_).parent_path() / "assets";
  const fs::path copy = dir_ / "assets";
  fs::create_directories(copy);
  for (const auto& entry : fs::directory_iterator(assets)) {
    if (entry.path().filename() != "config") fs::create_directory_symlink(entry.path(), copy / entry.path().filename());
  }
  fs::copy(assets / "config", copy / "config");
  Write("assets/config/LanguageConfig.json", "[{\"id\": \"2\", \"chinese\": ");
  EXPECT_EQ(Run("--headless --frames 5 --assets " + copy.string()), 1);
  EXPECT_NE(Err().find("LanguageConfig"), std::string::npos) << Err();
}

TEST_F(HeadlessRunTest, GarbageOverTheDatabaseDoesNotStopTheGame) {
  fs::create_directories(dir_ / "data");
  Write("data/prefs.sqlite3", std::string(4096, 'x'));
  ASSERT_EQ(Run("--headless --frames 5"), 0) << Err();
  EXPECT_NE(Err().find("damaged"), std::string::npos) << Err();
  bool setAside = false;
  for (const auto& entry : fs::directory_iterator(dir_ / "data")) {
    setAside |= entry.path().filename().string().rfind("prefs.sqlite3.damaged-", 0) == 0;
  }
  EXPECT_TRUE(setAside);
}

TEST_F(HeadlessRunTest, MissingAssetsIsAStartupError) {
  EXPECT_EQ(Run("--headless --frames 1 --assets " + (dir_ / "nowhere").string()), 1);
  EXPECT_NE(Err().find("nowhere"), std::string::npos);
}

// The same binary in a window: the sound device and the fonts load beside
// the first frames, and the run still ends cleanly, screenshot written.
TEST_F(HeadlessRunTest, AWindowRunShowsItsFramesWritesItsScreenshotAndEndsCleanly) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display: run under xvfb-run";
  ASSERT_EQ(Run("--frames 1"), 0) << Err();
  EXPECT_NE(Err().find("SdlApp: 1 frames"), std::string::npos) << Err();

  const fs::path shot = dir_ / "shot.png";
  ASSERT_EQ(Run("--screenshot " + shot.string() + " --at 0.25"), 0) << Err();
  const std::string log = Err();
  const auto first = log.find("SdlApp: first frame presented");
  const auto written = log.find("screenshot written to " + shot.string());
  ASSERT_NE(first, std::string::npos) << log;
  ASSERT_NE(written, std::string::npos) << log;
  EXPECT_LT(first, written);
  std::ifstream png(shot, std::ios::binary);
  char signature[8] = {};
  png.read(signature, 8);
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");
  EXPECT_GT(fs::file_size(shot), 10000u) << "a picture, not an empty frame";
}

}  // namespace
