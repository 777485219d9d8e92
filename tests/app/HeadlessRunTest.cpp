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
  int Run(const std::string& args) {
    const std::string command = binary_ + " --data-dir " + (dir_ / "data").string() + " " + args + " > " +
                                (dir_ / "out.txt").string() + " 2> " + (dir_ / "err.txt").string();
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

TEST_F(HeadlessRunTest, MissingAssetsIsAStartupError) {
  EXPECT_EQ(Run("--headless --frames 1 --assets " + (dir_ / "nowhere").string()), 1);
  EXPECT_NE(Err().find("nowhere"), std::string::npos);
}

}  // namespace
