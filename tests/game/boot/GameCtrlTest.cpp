/*
 * Boots a small scene holding GameCtrl and a counting main screen, and checks when that screen is
 * shown, which scenes get loaded and how long the SHOW_MAINUI listener lives. SetUp lays out a
 * temporary asset root and empties the singletons and stored preferences; Boot then loads the
 * scene, and Frame runs the rest of start-up. Preferences that a test wants in place must be
 * stored between SetUp and Boot. Results are read from the panel's active flag, the two counters
 * and the captured log.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "app/Game.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/io/Prefab.h"
#include "engine/io/Prefs.h"
#include "game/data/GameConfigMgr.h"
#include "game/shell/AudioMgr.h"
#include "game/shell/EventType.h"
#include "game/shell/GameSceneMgr.h"
#include "game/shell/MainScreen.h"
#include "game/shell/Messenger.h"
#include "game/shell/ResManager.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Stands in for the main screen and counts what start-up asks of it.
class CountingMainScreen : public engine::Component, public MainScreen {
 public:
  // Counters rather than flags, because a second signal has to show up as 2.
  int inits = 0;
  int starts = 0;
  void Init() override { ++inits; }
  void StartUi() override { ++starts; }
};

// The mainui path has to lead to the mainuiPanel node below, and MainUi() looks up the same node.
// The type "CountingMainScreen" must match the name it is registered under in SetUp.
const char* kBootScene = R"({"name": "Boot", "roots": [
  {"name": "GameCtrl", "components": [{"type": "GameCtrl", "mainui": "/Canvas/panelRoot/mainuiPanel"}]},
  {"name": "Canvas", "children": [{"name": "panelRoot", "children": [
    {"name": "mainuiPanel", "components": [{"type": "CountingMainScreen"}]}]}]}
]})";

// Boots a boot scene of its own over the game's real configuration.
class GameCtrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* assets = std::getenv("TAPBRAWL_ASSETS");
    if (!assets) FAIL() << "TAPBRAWL_ASSETS is not set";
    // The process id keeps test processes that run at the same time out of each other's directory.
    root_ = fs::temp_directory_path() / ("tapbrawl-boot-" + std::to_string(::getpid()));
    // Creating the link below fails if one is already there, so leftovers under the same process
    // id go first.
    fs::remove_all(root_);
    fs::create_directories(root_ / "scenes");
    fs::create_directory_symlink(fs::path(assets) / "config", root_ / "config");
    // The temporary stream closes at the end of the statement, so the scene is fully written
    // before Boot reads it.
    std::ofstream(root_ / "scenes" / "Boot.json") << kBootScene;
    engine::Resources::SetRoot(root_);
    app::RegisterAllComponents();
    engine::ComponentRegistry::Register<CountingMainScreen>("CountingMainScreen");
    // The messenger and the managers outlive a single test; listeners or a current scene from the
    // last one would otherwise carry over.
    messenger::Messenger::ResetForTests();
    BaseMgr<GameConfigMgr>::ResetForTests();
    BaseMgr<ResManager>::ResetForTests();
    BaseMgr<AudioMgr>::ResetForTests();
    BaseMgr<GameSceneMgr>::ResetForTests();
    // An empty store makes each test a first launch unless it writes a key itself.
    engine::Prefs::SetBackend(std::make_unique<engine::MemoryPrefs>());
  }
  void TearDown() override {
    // The application goes first, while the messenger its components listen on and the files it
    // reads are still there.
    app_.reset();
    messenger::Messenger::ResetForTests();
    // remove_all deletes the config link itself and does not follow it, so the real configuration
    // stays.
    fs::remove_all(root_);
  }

  void Boot() {
    app_ = std::make_unique<engine::Application>();
    app_->Scenes().SetLoader(&engine::Prefab::LoadScene);
    app_->Scenes().LoadScene("Boot");
  }
  void Frame() { app_->RunFrame(1.0f / 60.0f); }
  // Dereferences the lookup without a check, so it may be called only while the boot scene is
  // loaded.
  engine::GameObject& MainUi() { return *app_->Scenes().GetSceneByName("Boot")->Find("Canvas/panelRoot/mainuiPanel"); }
  CountingMainScreen& Screen() { return *MainUi().GetComponent<CountingMainScreen>(); }
  bool LoggedLine(const std::string& text) const {
    for (const auto& line : log_.Lines()) {
      if (line.text == text) return true;
    }
    return false;
  }

  fs::path root_;
  std::unique_ptr<engine::Application> app_;
  // Captures from the fixture's construction on, so the lines logged while the scene loads are
  // included.
  engine::Log::Capture log_;
};

TEST_F(GameCtrlTest, FirstLaunchShowsTheIntroAndWaitsForItsSignal) {
  Boot();
  EXPECT_FALSE(MainUi().activeSelf());  // hidden during start-up
  Frame();
  EXPECT_TRUE(LoggedLine("show_daily"));
  // This is the key that the IntroAlreadySeen case stores beforehand, so the next launch would
  // skip the intro.
  EXPECT_EQ(engine::Prefs::GetInt("show_daily"), 1);
  EXPECT_FALSE(MainUi().activeSelf());
  EXPECT_EQ(Screen().inits, 0);
  messenger::Messenger::Broadcast(messenger::EventType::SHOW_MAINUI);
  EXPECT_TRUE(MainUi().activeSelf());
  EXPECT_EQ(Screen().inits, 1);
  EXPECT_EQ(Screen().starts, 1);
  messenger::Messenger::Broadcast(messenger::EventType::SHOW_MAINUI);  // each signal sets the screen up again
  EXPECT_EQ(Screen().inits, 2);
  EXPECT_EQ(Screen().starts, 2);
}

// The intro panel may broadcast after the boot scene is gone: GameCtrl has
// removed its listener, and under ASan nothing reaches the freed component.
TEST_F(GameCtrlTest, UnloadingTheBootSceneTakesItsListenerAway) {
  Boot();
  Frame();
  ASSERT_EQ(messenger::Messenger::ListenerCount(messenger::EventType::SHOW_MAINUI), 1);
  app_->Scenes().UnloadAll();
  EXPECT_EQ(messenger::Messenger::ListenerCount(messenger::EventType::SHOW_MAINUI), 0);
  messenger::Messenger::Broadcast(messenger::EventType::SHOW_MAINUI);
  // A broadcast that finds no listener is logged and does not fail.
  EXPECT_TRUE(LoggedLine("no handler for:" + std::string(messenger::EventType::SHOW_MAINUI)));
}

// The name becomes the end of the test's name, so it must be unique and made of letters and
// digits.
struct ReturningCase {
  const char* name;
  const char* storedKey;
};

class ReturningLaunchTest : public GameCtrlTest, public ::testing::WithParamInterface<ReturningCase> {};

TEST_P(ReturningLaunchTest, GoesStraightToTheMainScreen) {
  // Either key is enough by itself. It is set before Boot because the first frame already decides
  // about the intro.
  engine::Prefs::SetInt(GetParam().storedKey, 1);
  Boot();
  Frame();
  EXPECT_FALSE(LoggedLine("show_daily"));
  EXPECT_TRUE(MainUi().activeSelf());
  EXPECT_EQ(Screen().inits, 1);
  EXPECT_EQ(Screen().starts, 1);
}

INSTANTIATE_TEST_SUITE_P(Launches, ReturningLaunchTest,
                         ::testing::Values(ReturningCase{"IntroAlreadySeen", "show_daily"},
                                           ReturningCase{"ReturningPlayer", "is_first_play"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameCtrlTest, StartUpRecordsTheBuildAndLoadsTheArenaAdditively) {
  Boot();
  // No arena yet, but the frame rate, background running and language below are already set by
  // loading the scene, before a frame has run.
  EXPECT_EQ(GameSceneMgr::getInstance().GetCurr3dScene(), "");
  EXPECT_EQ(engine::Time::targetFrameRate(), 60);
  EXPECT_TRUE(engine::Time::runInBackground());
  EXPECT_EQ(GameConfigMgr::getInstance().CurrLanguageType(), LanguageType::ch);
  Frame();
  Frame();
  EXPECT_EQ(GameSceneMgr::getInstance().GetCurr3dScene(), "D_senes_01");
  EXPECT_NE(app_->Scenes().GetSceneByName("D_senes_01"), nullptr);
  // The boot scene is still loaded beside the arena, which is what makes the load additive.
  EXPECT_NE(app_->Scenes().GetSceneByName("Boot"), nullptr);
}

}  // namespace
}  // namespace game
