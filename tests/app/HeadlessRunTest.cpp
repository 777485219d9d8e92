#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/LockHolder.h"
#include "tests/support/PlainUser.h"

namespace {

namespace fs = std::filesystem;

// Runs the real binary headless, as a player's script would.
class HeadlessRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The game binary sits beside the build's asset folder.
    const char* assets = std::getenv("TAPBRAWL_ASSETS");
    if (!assets) FAIL() << "TAPBRAWL_ASSETS is not set";
    // With assets in /x/assets the binary is /x/tapbrawl. The variable must not end in a slash, or
    // the parent would be the asset folder itself.
    binary_ = (fs::path(assets).parent_path() / "tapbrawl").string();
    // The process number and the test's name keep tests that run side by side out of each other's
    // folders.
    dir_ = fs::temp_directory_path() / ("tapbrawl-run-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // Has to come first: entries of a folder without write permission cannot be removed.
    MakeWritable();
    fs::remove_all(dir_);
  }
  // Gives back what a test made read-only.
  void MakeWritable() const {
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(dir_, error)) {
      // The iterator enters a folder only when it moves on, after the loop body, so a locked
      // folder is opened up before its contents are listed. Errors are dropped, as a missing
      // folder leaves nothing to do.
      fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, error);
    }
  }

  fs::path Write(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // game is started. A name may hold subfolders, but they must exist already.
    std::ofstream(dir_ / name) << text;
    return dir_ / name;
  }
  // Runs the game with this test's data folder; `subcommand` goes first.
  int Run(const std::string& args, const std::string& subcommand = "") {
    return Status(std::system(Command(args, subcommand).c_str()));
  }
  // The same, seeing file permissions as a player does even when the tests run as root.
  int RunAsPlainUser(const std::string& args, const std::string& subcommand = "") {
    return Status(tapbrawl_test::SystemAsPlainUser(Command(args, subcommand)));
  }
  // The extra arguments come after --data-dir, which lets the simulate test name another folder.
  // Each run overwrites both output files, so they must be read before the next run. Paths are not
  // quoted and must hold no spaces.
  std::string Command(const std::string& args, const std::string& subcommand) const {
    return binary_ + " " + subcommand + " --data-dir " + (dir_ / "data").string() + " " + args + " > " +
           (dir_ / "out.txt").string() + " 2> " + (dir_ / "err.txt").string();
  }
  // A process that did not exit normally gives -1, a status no test here expects.
  static int Status(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }
  std::vector<std::string> ErrLines() {
    std::vector<std::string> lines;
    std::istringstream in(Err());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  std::string ReadFile(const fs::path& path) const {
    // Read as raw bytes, since it also serves to compare database files.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string Err() {
    std::ifstream in(dir_ / "err.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // An asset folder like the build's whose top-level folder `own` is a copy
  // a test may damage; the rest are links to the build's.
  fs::path AssetsWithOwn(const std::string& own) {
    const fs::path assets = fs::path(binary_).parent_path() / "assets";
    const fs::path copy = dir_ / "assets";
    fs::create_directories(copy);
    for (const auto& entry : fs::directory_iterator(assets)) {
      // Writing below a linked folder would change the build's own assets, so a test may damage
      // only the folder it named.
      if (entry.path().filename() != own) fs::create_directory_symlink(entry.path(), copy / entry.path().filename());
    }
    fs::copy(assets / own, copy / own, fs::copy_options::recursive);
    return copy;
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
  // Only the frames step advances the game: 120 frames at 60 a second are 2.0 seconds, and the
  // dump adds none.
  EXPECT_EQ(json["frame"], 120);
  EXPECT_NEAR(json["time"].get<double>(), 2.0, 1e-3);
  EXPECT_TRUE(json["ui"].is_array());
}

TEST_F(HeadlessRunTest, UntilThatTimesOutExitsThreeNamingTheStep) {
  // The event never comes, so the one-second limit ends the step.
  fs::path script = Write("s.txt", "until no.such.event 1\n");
  EXPECT_EQ(Run("--headless --script " + script.string()), 3);
  EXPECT_NE(Err().find("until no.such.event 1"), std::string::npos) << Err();
}

TEST_F(HeadlessRunTest, BadUsageExitsTwo) {
  EXPECT_EQ(Run("--bogus"), 2);
  EXPECT_NE(Err().find("--bogus"), std::string::npos);
  EXPECT_EQ(Run("--headless --scene NoSuchScene --frames 1"), 2);
  EXPECT_EQ(ErrLines(), std::vector<std::string>{"tapbrawl: no scene named 'NoSuchScene'"});
}

// A script that cannot run is refused with one line and exit 2 before the
// game boots: no data folder, database, analytics or log is made.
TEST_F(HeadlessRunTest, ABadScriptIsRefusedBeforeAnythingIsCreated) {
  fs::create_directories(dir_ / "a folder");
  Write("unknown.txt", "frames 1\njump 3\n");
  Write("negative.txt", "wait -1\n");
  struct Case {
    std::string script, line;
  };
  const std::string at = dir_.string() + "/";
  for (const Case& c : {Case{"unknown.txt", at + "unknown.txt:2: unknown script command 'jump'"},
                        Case{"negative.txt", at + "negative.txt:1: wait: seconds must be a number above 0 and at most 86400, not '-1'"},
                        Case{"missing.txt", "cannot read script '" + at + "missing.txt': No such file or directory"},
                        Case{"a folder", "script '" + at + "a folder' is a folder, not a file"}}) {
    for (const char* window : {"--headless ", ""}) {
      EXPECT_EQ(Run(std::string(window) + "--log " + (dir_ / "data" / "run.log").string() + " --script '" + at + c.script + "'"), 2);
      EXPECT_EQ(ErrLines(), std::vector<std::string>{"tapbrawl: " + c.line}) << window << c.script;
      EXPECT_FALSE(fs::exists(dir_ / "data")) << window << c.script;
    }
  }
}

TEST_F(HeadlessRunTest, UntilShownWithABadLimitIsRefusedBeforeTheRun) {
  const fs::path dump = dir_ / "ran.json";
  // The valid dump stands before the bad line, so a missing dump file proves that nothing ran
  // before the refusal.
  fs::path script = Write("s.txt", "dump " + dump.string() + "\nuntil-shown mainuiPanel inf\n");
  EXPECT_EQ(Run("--headless --script " + script.string()), 2);
  EXPECT_NE(Err().find("s.txt:2: until-shown: seconds must be"), std::string::npos) << Err();
  EXPECT_FALSE(fs::exists(dump)) << "no step ran";
}

TEST_F(HeadlessRunTest, AFreshStartStoresANewPlayer) {
  ASSERT_EQ(Run("--headless --frames 5"), 0) << Err();
  // Without further words the prefs subcommand prints the stored values as JSON on standard
  // output.
  ASSERT_EQ(Run("", "prefs"), 0) << Err();
  std::ifstream in(dir_ / "out.txt");
  nlohmann::json prefs = nlohmann::json::parse(in);
  EXPECT_EQ(prefs["game_level"], 1);
  EXPECT_EQ(prefs["self_money"], 0);
  EXPECT_EQ(prefs["self_power_value"], 20);  // the tuning's starting power
}

TEST_F(HeadlessRunTest, ABrokenConfigurationStopsStartUpNamingIt) {
  const fs::path assets = AssetsWithOwn("config");
  // The text breaks off where a value should follow, so it cannot be parsed.
  Write("assets/config/LanguageConfig.json", "[{\"id\": \"2\", \"chinese\": ");
  EXPECT_EQ(Run("--headless --frames 5 --assets " + assets.string()), 1);
  EXPECT_NE(Err().find("LanguageConfig"), std::string::npos) << Err();
}

TEST_F(HeadlessRunTest, ABrokenAssetThePlayNeedsStopsStartUpNamingIt) {
  const fs::path assets = AssetsWithOwn("animator");
  // The largest double is about 1.8e308, so 1e309 does not fit. The number begins after 38
  // characters, hence column 39 and byte offset 38 in the expected message.
  Write("assets/animator/player/enemy_animator.json", R"({"states": [{"name": "idle", "speed": 1e309}]})");
  EXPECT_EQ(Run("--headless --frames 5 --assets " + assets.string()), 1);
  EXPECT_NE(Err().find("tapbrawl: " + (assets / "animator/player/enemy_animator.json").string() +
                       ": line 1, column 39 (byte offset 38): a number too large for a double"),
            std::string::npos)
      << Err();
}

TEST_F(HeadlessRunTest, ABrokenPanelIsLoggedAndThePlayCarriesOn) {
  const fs::path assets = AssetsWithOwn("ui");
  // The brackets are balanced, so only their depth is wrong. The error points at column 129, the
  // first bracket beyond 128 open ones.
  Write("assets/ui/panel/NoGuangGaoPanel.json", std::string(5000, '[') + std::string(5000, ']'));
  // The frames after the video step show that the game still runs once the panel has failed to
  // open.
  fs::path script = Write("s.txt", "frames 30\nads off\nvideo 6\nframes 30\nquit\n");
  EXPECT_EQ(Run("--headless --ads never --assets " + assets.string() + " --script " + script.string()), 0) << Err();
  EXPECT_NE(Err().find("NoGuangGaoPanel.json: line 1, column 129 (byte offset 128)"), std::string::npos) << Err();
  EXPECT_NE(Err().find("panel is null"), std::string::npos) << Err();
}

TEST_F(HeadlessRunTest, GarbageOverTheDatabaseDoesNotStopTheGame) {
  fs::create_directories(dir_ / "data");
  // These 4096 bytes are not an SQLite database, so the game has to start with a new one.
  Write("data/prefs.sqlite3", std::string(4096, 'x'));
  ASSERT_EQ(Run("--headless --frames 5"), 0) << Err();
  EXPECT_NE(Err().find("damaged"), std::string::npos) << Err();
  bool setAside = false;
  for (const auto& entry : fs::directory_iterator(dir_ / "data")) {
    // Tests for a prefix only, as the rest of the name is not fixed here.
    setAside |= entry.path().filename().string().rfind("prefs.sqlite3.damaged-", 0) == 0;
  }
  EXPECT_TRUE(setAside);
}

// One way to make storing impossible: a name for failure messages, and a step that is given the
// data folder after a good save was made in it.
struct Unstorable {
  const char* name;
  std::function<void(const fs::path& data)> make;
};

// `prefs set` that could not store its value says so in one line and exits
// 1; the save, when there is one, keeps what it held.
TEST_F(HeadlessRunTest, PrefsSetThatCannotStoreItsValueExitsOneWithOneLine) {
  // Lives outside the cases, because the lock must still be held when the game runs after the
  // case's step has returned.
  std::unique_ptr<tapbrawl_test::LockHolder> holder;
  const std::vector<Unstorable> cases = {
      {"a read-only database", [](const fs::path& data) { fs::permissions(data / "prefs.sqlite3", fs::perms::owner_read); }},
      {"a read-only data folder",
       [](const fs::path& data) { fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec); }},
      {"a database locked past the busy time-out",
       [&](const fs::path& data) {
         // BEGIN IMMEDIATE takes SQLite's write lock at once, without waiting for a first write.
         // Reading is still possible, but another writer has to wait and then give up.
         holder = std::make_unique<tapbrawl_test::LockHolder>(data / "prefs.sqlite3", "BEGIN IMMEDIATE;");
         ASSERT_TRUE(holder->Holding());
       }},
      {"a data folder that cannot be created",
       [](const fs::path& data) {
         fs::remove_all(data);
         std::ofstream(data) << "a file where the folder should be";
       }},
  };
  for (const Unstorable& c : cases) {
    // Permissions left by the previous case would stop the folder from being removed.
    MakeWritable();
    fs::remove_all(dir_ / "data");
    // Stores a known value first, so that 120 can later be told from the refused 999.
    ASSERT_EQ(Run("set self_money int 120", "prefs"), 0) << Err();
    c.make(dir_ / "data");

    // Root ignores permission bits, so the read-only cases would succeed if run as root.
    EXPECT_EQ(RunAsPlainUser("set self_money int 999", "prefs"), 1) << c.name;
    const std::vector<std::string> lines = ErrLines();
    ASSERT_EQ(lines.size(), 1u) << c.name << ":\n" << Err();
    EXPECT_EQ(lines[0].rfind("prefs: self_money was not stored: ", 0), 0u) << lines[0];

    // The lock goes before the value is read back, so the check does not depend on another
    // connection.
    holder.reset();
    MakeWritable();
    // The last case leaves a plain file in place of the folder, so there is no save to look into.
    if (!fs::is_directory(dir_ / "data")) continue;
    ASSERT_EQ(Run("", "prefs"), 0) << Err();
    std::ifstream out(dir_ / "out.txt");
    EXPECT_EQ(nlohmann::json::parse(out)["self_money"], 120) << c.name;
  }
}

// A read-only save is the player's progress, not damage: the game plays
// from it, says once that progress will not be saved, and leaves it as it was.
TEST_F(HeadlessRunTest, AReadOnlySaveIsPlayedFromAndLeftAsItWas) {
  // The first run creates the save and the second sets a level a new player would not have, so the
  // dump proves which save was played.
  ASSERT_EQ(Run("--headless --frames 5"), 0) << Err();
  ASSERT_EQ(Run("set game_level int 6", "prefs"), 0) << Err();
  const fs::path save = dir_ / "data" / "prefs.sqlite3";
  fs::permissions(save, fs::perms::owner_read);
  // Taken after the last permitted write and before the read-only run, so any difference comes
  // from that run.
  const std::string before = ReadFile(save);
  const fs::path dump = dir_ / "dump.json";
  const fs::path script = Write("s.txt", "frames 30\ndump " + dump.string() + "\nquit\n");

  ASSERT_EQ(RunAsPlainUser("--headless --script " + script.string()), 0) << Err();

  std::ifstream in(dump);
  EXPECT_EQ(nlohmann::json::parse(in)["progress"]["level"], 6);
  const std::string err = Err();
  // The first and last match being the same allows one message or none, and the next check rules
  // out none.
  EXPECT_EQ(err.find("progress will not be saved"), err.rfind("progress will not be saved")) << err;
  EXPECT_NE(err.find("progress will not be saved"), std::string::npos) << err;
  EXPECT_EQ(err.find("damaged"), std::string::npos) << err;
  // Compared inside a truth check, so a failure prints the short message and not the database's
  // bytes.
  EXPECT_TRUE(ReadFile(save) == before) << "the save was changed";
  // A read-only save must not be treated like a damaged one, which would be renamed with this word
  // in its name.
  for (const auto& entry : fs::directory_iterator(dir_ / "data")) {
    EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
  }
}

// An asset folder that is not there, or that the player may not read, is
// named with the reason, not taken for one without a boot scene.
TEST_F(HeadlessRunTest, AssetsThatCannotBeReadAreAStartupErrorNamingThem) {
  const fs::path locked = dir_ / "locked";
  fs::create_directories(locked / "scenes");
  fs::permissions(locked, fs::perms::none);
  const fs::path assets = AssetsWithOwn("scenes");
  const fs::path boot = assets / "scenes" / "Boot.json";
  fs::permissions(boot, fs::perms::none);
  struct Case {
    fs::path assets;
    std::string line;
  };
  for (const Case& c : {Case{dir_ / "nowhere", "asset folder '" + (dir_ / "nowhere").string() + "' not found"},
                        Case{locked, "cannot read asset folder '" + locked.string() + "': Permission denied"},
                        Case{assets, "cannot read '" + boot.string() + "': Permission denied"}}) {
    EXPECT_EQ(RunAsPlainUser("--headless --frames 1 --assets " + c.assets.string()), 1) << c.line;
    EXPECT_EQ(ErrLines(), std::vector<std::string>{"tapbrawl: " + c.line});
    EXPECT_FALSE(fs::exists(dir_ / "data")) << c.line;
  }
}

// A log file that refuses its lines is told once on stderr, and the run
// itself goes on to its end.
TEST_F(HeadlessRunTest, ALogThatCannotBeWrittenIsToldOnce) {
  EXPECT_EQ(Run("--headless --frames 30 --log /dev/full"), 0);
  EXPECT_EQ(ErrLines(),
            std::vector<std::string>{"log: cannot write to '/dev/full': No space left on device; its lines are lost"});
}

// The same binary in a window: the sound device and the fonts load beside
// the first frames, and the run still ends cleanly, screenshot written.
TEST_F(HeadlessRunTest, AWindowRunShowsItsFramesWritesItsScreenshotAndEndsCleanly) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display: run under xvfb-run";
  ASSERT_EQ(Run("--frames 1"), 0) << Err();
  // The player's terminal gets one line saying where the log is, and the log goes there.
  const fs::path logFile = dir_ / "data" / "tapbrawl.log";
  EXPECT_EQ(ErrLines(), std::vector<std::string>{"tapbrawl: the log is in " + logFile.string()}) << Err();
  EXPECT_NE(ReadFile(logFile).find("SdlApp: 1 frames"), std::string::npos) << ReadFile(logFile);
  ASSERT_EQ(Run("--frames 1"), 0) << Err();
  EXPECT_EQ(ReadFile(logFile).find("[info] show_daily"), std::string::npos) << "a fresh log for the second run";
  EXPECT_NE(ReadFile(dir_ / "data" / "tapbrawl.previous.log").find("[info] show_daily"), std::string::npos)
      << "the first run's log beside it";

  const fs::path shot = dir_ / "shot.png";
  ASSERT_EQ(Run("--log - --screenshot " + shot.string() + " --at 0.25"), 0) << Err();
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

// A window that cannot open ends the run at once: one line, exit 1, no game
// booted (no store made), and no crash on the way out while the fonts were
// still being looked for.
TEST_F(HeadlessRunTest, AWindowThatCannotOpenEndsTheRunCleanly) {
  ::setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  const int status = Run("--frames 1");
  ::unsetenv("SDL_VIDEODRIVER");
  EXPECT_EQ(status, 1) << Err();
  EXPECT_NE(Err().find("tapbrawl: cannot open a window: SDL video does not start"), std::string::npos) << Err();
  EXPECT_FALSE(fs::exists(dir_ / "data" / "prefs.sqlite3"));
}

// A plain window run steps its first frame's game while the window opens;
// the picture is the one a script's first frame shows, where the frame runs
// whole once the window is open.
TEST_F(HeadlessRunTest, AWindowsFirstFrameIsTheSameWhetherSteppedAheadOrNot) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display: run under xvfb-run";
  const fs::path ahead = dir_ / "ahead.png";
  const fs::path whole = dir_ / "whole.png";
  ASSERT_EQ(Run("--seed 3 --log - --screenshot " + ahead.string()), 0) << Err();
  fs::remove_all(dir_ / "data");
  const fs::path script = Write("first.txt", "screenshot " + whole.string() + "\nquit\n");
  ASSERT_EQ(Run("--seed 3 --log - --script " + script.string()), 0) << Err();
  EXPECT_EQ(ReadFile(ahead), ReadFile(whole));
  EXPECT_GT(fs::file_size(ahead), 10000u) << "a picture, not an empty frame";
}

// A script drawn in a window steps the virtual clock and writes the frames its
// `screenshot` steps ask for (and logs its figures with --stats); headless there is no frame to write, and a
// picture that cannot be written fails its step too.
TEST_F(HeadlessRunTest, AScriptsScreenshotIsWrittenInAWindowAndFailsItsStepOtherwise) {
  const fs::path shot = dir_ / "shot.png";
  const fs::path script = Write("shot.txt", "frames 5\nscreenshot " + shot.string() + "\nquit\n");
  EXPECT_EQ(Run("--headless --script " + script.string()), 3);
  EXPECT_NE(Err().find("script step failed: line 2 'screenshot " + shot.string() + "': a headless run draws no frames"),
            std::string::npos)
      << Err();
  EXPECT_FALSE(fs::exists(shot));

  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display: run under xvfb-run";
  ASSERT_EQ(Run("--script " + script.string()), 0) << Err();
  std::ifstream png(shot, std::ios::binary);
  char signature[8] = {};
  png.read(signature, 8);
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");
  EXPECT_GT(fs::file_size(shot), 10000u) << "a picture, not an empty frame";
  // Counted, its frames' draw calls and overdraw end the log, as any window run's.
  ASSERT_EQ(Run("--stats --script " + script.string()), 0) << Err();
  EXPECT_NE(Err().find("SdlApp: draw calls a frame: mean"), std::string::npos) << Err();
  EXPECT_NE(Err().find("overdraw: mean"), std::string::npos) << Err();

  const std::string nowhere = (dir_ / "no" / "such" / "folder" / "shot.png").string();
  const fs::path unwritable = Write("nowhere.txt", "screenshot " + nowhere + "\nquit\n");
  EXPECT_EQ(Run("--script " + unwritable.string()), 3);
  EXPECT_NE(Err().find("script step failed: line 1 'screenshot " + nowhere + "'"), std::string::npos) << Err();
}

// What a run refuses before it starts: one line, exit 2, nothing created.
TEST_F(HeadlessRunTest, BadValuesAreRefusedWithOneLineBeforeTheRunStarts) {
  const std::string unwritable = (dir_ / "no" / "such" / "folder" / "taps.txt").string();
  const std::string shot = (dir_ / "shot.png").string();
  struct Case {
    std::string args, subcommand, mentions;
  };
  for (const Case& c : {Case{"--screenshot " + shot + " --at inf", "", "--at must be"},
                        Case{"--headless --at 3", "", "add --screenshot FILE"},
                        Case{"--headless --data-dir ''", "", "--data-dir needs a name"},
                        Case{"--autoplay 2 --screenshot " + shot + " --at 12", "", "choose one"},
                        Case{"--headless --autoplay 0", "", "--autoplay"},
                        Case{"--headless --autoplay many", "", "--autoplay"},
                        Case{"--headless --autoplay 2 --skill great", "", "--skill"},
                        Case{"--headless --autoplay 1 --record " + unwritable, "", unwritable},
                        Case{"--fights 0", "simulate", "--fights"}, Case{"--skill lucky", "simulate", "--skill"},
                        Case{"--rounds 3", "simulate", "--rounds"}}) {
    EXPECT_EQ(Run(c.args, c.subcommand), 2) << c.args;
    ASSERT_EQ(ErrLines().size(), 1u) << c.args << ": " << Err();
    EXPECT_NE(Err().find(c.mentions), std::string::npos) << Err();
  }
  EXPECT_FALSE(fs::exists(dir_ / "data")) << "refused before the run starts";
}

TEST_F(HeadlessRunTest, AutoplayEndsWithItsSummaryAndSimulatePrintsARowAFight) {
  ASSERT_EQ(Run("--headless --seed 3 --autoplay 2 --skill good --ads never"), 0) << Err();
  const std::string out = ReadFile(dir_ / "out.txt");
  EXPECT_EQ(out.rfind("fights 2, wins ", 0), 0u) << out;
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << "one summary line: " << out;
  // A run cut short says what was played, not a campaign that never happened.
  ASSERT_EQ(Run("--headless --seed 3 --autoplay 2 --frames 10"), 0) << Err();
  const std::string cut = ReadFile(dir_ / "out.txt");
  EXPECT_EQ(cut.rfind("fights 0, wins 0, level 3, coins ", 0), 0u) << cut;
  EXPECT_NE(cut.find(", stopped during fight 1 of 2\n"), std::string::npos) << cut;

  ASSERT_EQ(Run("--fights 2 --seed 3 --data-dir " + (dir_ / "campaign").string(), "simulate"), 0) << Err();
  std::istringstream csv(ReadFile(dir_ / "out.txt"));
  std::vector<std::string> rows;
  for (std::string line; std::getline(csv, line);) rows.push_back(line);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0],
            "fight,level,boss,won,player_turns,damage_dealt,damage_taken,coins_before,coins_after,tili_level,"
            "power_level,revived,boosted,weakened");
  EXPECT_EQ(rows[1].rfind("1,1,0,1,", 0), 0u) << "the guided first fight is won: " << rows[1];
  EXPECT_EQ(rows[2].rfind("2,2,", 0), 0u) << rows[2];
  EXPECT_NE(Err().find("fights 2, wins "), std::string::npos) << "the summary goes to stderr: " << Err();
  EXPECT_TRUE(fs::exists(dir_ / "campaign")) << "a given data dir is used and kept";
}

TEST_F(HeadlessRunTest, ARecordingReplaysThroughTheBinaryToTheSameStoredProgress) {
  const fs::path record = dir_ / "session.txt";
  // The replay needs the same seed and advert setting. The script only notes them in a comment, so
  // they are passed again by hand.
  ASSERT_EQ(Run("--headless --seed 8 --ads always --autoplay 2 --skill casual --record " + record.string()), 0) << Err();
  const std::string script = ReadFile(record);
  EXPECT_NE(script.find("# seed 8, ads always"), std::string::npos) << script;
  ASSERT_EQ(Run("", "prefs"), 0);
  const std::string played = ReadFile(dir_ / "out.txt");

  // Moved away so that the replay begins as a fresh install, just as the recorded run did.
  fs::rename(dir_ / "data", dir_ / "played");
  ASSERT_EQ(Run("--headless --seed 8 --ads always --script " + record.string()), 0) << Err();
  ASSERT_EQ(Run("", "prefs"), 0);
  EXPECT_EQ(ReadFile(dir_ / "out.txt"), played) << "the same progress, coins and upgrades";
  // Level 1 plus two wins is level 3, which shows that the equal saves hold real progress and are
  // not both untouched.
  EXPECT_NE(played.find("\"game_level\": 3"), std::string::npos) << played;
}

// A recording made before the layout changed: its tap of a node that is no
// longer there stops the replay at that very step, exit 3, with one line
// naming it, and nothing after it runs.
TEST_F(HeadlessRunTest, AReplayWhoseTapNoLongerFindsItsNodeStopsAtThatStep) {
  const fs::path record = dir_ / "session.txt";
  ASSERT_EQ(Run("--headless --seed 4 --ads always --autoplay 1 --record " + record.string()), 0) << Err();
  // The recording was made from an empty save, so its replay must start from one too.
  fs::remove_all(dir_ / "data");

  const std::string recorded = "tap PlayerGuidePanel/djpmTarget";
  const std::string renamed = "tap PlayerGuidePanel/tapAnywhere";
  std::istringstream in(ReadFile(record));
  std::string edited;
  int editedLine = 0;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    // Only the first match is renamed. Lines are replaced one for one, so the number counted here
    // is also the line number in the new script.
    if (editedLine == 0 && line == recorded) {
      line = renamed;
      editedLine = number;
    }
    edited += line + "\n";
  }
  // Without this check a recording that lacks the tap would be replayed unchanged and fail further
  // down with a misleading message.
  ASSERT_NE(editedLine, 0) << "the recording taps the first turn's tap area:\n" << ReadFile(record);
  const fs::path dump = dir_ / "after.json";
  // The dump is added as the last step, so its file appears only if the script ran on past the
  // failure.
  const fs::path replay = Write("replay.txt", edited + "dump " + dump.string() + "\n");

  EXPECT_EQ(Run("--headless --seed 4 --ads always --script " + replay.string()), 3);
  std::vector<std::string> failures;
  for (const std::string& line : ErrLines()) {
    if (line.rfind("script step failed", 0) == 0) failures.push_back(line);
  }
  // Other log lines may surround it, so only lines starting with the failure text are counted.
  ASSERT_EQ(failures.size(), 1u) << Err();
  EXPECT_EQ(failures[0], "script step failed: line " + std::to_string(editedLine) + " '" + renamed +
                             "': no node at 'PlayerGuidePanel/tapAnywhere' below the UI root");
  EXPECT_FALSE(fs::exists(dump)) << "no step after the failed one runs";
}

}  // namespace
