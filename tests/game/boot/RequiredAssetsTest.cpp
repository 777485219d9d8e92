/*
 * Runs the start-up asset check against throwaway copies of the real asset tree, first untouched
 * and then with one thing broken at a time. Every copy gets a numbered directory, becomes the
 * resource root and starts with caches, singletons and preferences reset, so a result depends on
 * the files of that copy alone. A broken case edits its copy, runs the check and compares the
 * thrown message with the expected file and fault. The tree to copy comes from the environment
 * variable TAPBRAWL_ASSETS, and without it set-up fails.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "app/Game.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Application.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/io/Prefs.h"
#include "game/boot/RequiredAssets.h"
#include "game/data/GameConfigMgr.h"
#include "game/shell/Messenger.h"
#include "game/shell/ResManager.h"
#include "tests/support/TempDir.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// A copy of the build's assets, read by a fresh progress store, in which a
// test may break files before the check.
class RequiredAssetsTest : public ::testing::Test {
 public:
  void SetUp() override {
    // FAIL() returns from SetUp at once and GoogleTest then skips the test body, so the copying in
    // Fresh never gets a null path from getenv.
    if (!std::getenv("TAPBRAWL_ASSETS")) FAIL() << "TAPBRAWL_ASSETS is not set";
    // The scene is made once per test and not per copy, so all the cases of a table run in the
    // same one.
    app_.Scenes().CreateScene("Boot");
    Fresh();
  }
  void TearDown() override {
    // The caches and the messenger belong to their classes and not to the fixture. Left alone,
    // they would carry clips, controllers and listeners of this test's directory into the next
    // test.
    engine::AnimatorController::ClearCache();
    engine::AnimationClip::ClearCache();
    messenger::Messenger::ResetForTests();
  }

  // A new copy of the assets, with nothing cached from the last one.
  void Fresh() {
    // The first copy goes to "0", the next to "1" and so on. A new name is needed because fs::copy
    // with only the recursive option reports an error for a file that already exists at the
    // target.
    root_ = dir_.Path() / std::to_string(copies_++);
    fs::copy(std::getenv("TAPBRAWL_ASSETS"), root_, fs::copy_options::recursive);
    // Order matters from here on: the root moves to the new copy, then caches and singletons are
    // dropped, and Init comes last so that it works on the new root, a reset manager and an empty
    // preference store.
    engine::Resources::SetRoot(root_);
    engine::AnimatorController::ClearCache();
    engine::AnimationClip::ClearCache();
    app::RegisterAllComponents();
    messenger::Messenger::ResetForTests();
    BaseMgr<GameConfigMgr>::ResetForTests();
    BaseMgr<ResManager>::ResetForTests();
    engine::Prefs::SetBackend(std::make_unique<engine::MemoryPrefs>());
    GameConfigMgr::getInstance().Init();
  }
  const fs::path& Root() const { return root_; }
  // Opening the stream truncates the file, so the text replaces all of it. The temporary closes at
  // the end of the statement, which puts the text on disk before the check reads it.
  void Write(const std::string& file, const std::string& text) const { std::ofstream(Root() / file) << text; }
  // fs::remove only returns false for a path that does not exist. A wrong name in the table below
  // therefore shows up later, as a check that passes where an error was expected.
  void Remove(const std::string& file) const { fs::remove(Root() / file); }
  // Replaces the first `from` in `file` by `to`.
  void Replace(const std::string& file, const std::string& from, const std::string& to) const {
    // The whole text is held in memory before Write truncates the same file.
    std::ifstream in(Root() / file);
    std::string text(std::istreambuf_iterator<char>(in), {});
    const auto at = text.find(from);
    // Without this stop, replace() at npos would throw out_of_range. The assertion ends only this
    // helper, so the caller goes on with an unchanged copy and the test is still marked as failed.
    ASSERT_NE(at, std::string::npos) << file << " holds no " << from;
    Write(file, text.replace(at, from.size(), to));
  }
  // The message of the error the check throws, or "" when it passes.
  std::string CheckError() const {
    try {
      RequiredAssets::Check(GameConfigMgr::getInstance());
    } catch (const std::exception& error) {
      // The text is copied into the returned string before the exception object is destroyed.
      return error.what();
    }
    return "";
  }

  tapbrawl_test::TempDir dir_;
  fs::path root_;
  int copies_ = 0;
  engine::Application app_;
};

TEST_F(RequiredAssetsTest, TheShippedAssetsPassAndNothingIsLeftInTheScene) {
  EXPECT_EQ(CheckError(), "");
  EXPECT_EQ(app_.Scenes().GetActiveScene()->rootCount(), 0);
  const std::vector<std::string> models = RequiredAssets::Models(GameConfigMgr::getInstance());
  EXPECT_EQ(models.front(), "3d/player/player_self");
  EXPECT_EQ(models.size(), 1u + 7u + 3u);  // the player, seven opponents, three bosses
}

// One way to spoil a copy. The fixture is passed as const because breakIt changes files on disk
// and no member; `what` labels a failed expectation.
struct Broken {
  const char* what;
  std::function<void(const RequiredAssetsTest&)> breakIt;
  std::string file;     // named first in the message
  std::string problem;  // and what is wrong with it
};

TEST_F(RequiredAssetsTest, ABrokenOneEndsStartUpNamingTheFile) {
  const Broken cases[] = {
      {"no arena", [](auto& t) { t.Remove("scenes/D_senes_01.json"); }, "scenes/D_senes_01.json",
       "the file is missing"},
      {"opponents' controller not JSON", [](auto& t) { t.Write("animator/player/enemy_animator.json", "{"); },
       "animator/player/enemy_animator.json", "not valid JSON"},
      {"a camera shot missing", [](auto& t) { t.Remove("animator/camera/clips/cam_idle.json"); },
       "animator/camera/clips/cam_idle.json", "the file is missing"},
      {"a player clip with a number no double holds",
       [](auto& t) { t.Write("animator/player/clips/attack1.json", R"({"length": 1e309})"); },
       "animator/player/clips/attack1.json", "a number too large for a double"},
      {"the player's controller without states",
       [](auto& t) { t.Write("animator/player/self_animator.json", R"({"states": []})"); },
       "animator/player/self_animator.json", "at least one state"},
      {"an opponent's model missing", [](auto& t) { t.Remove("3d/player/player_nv02.json"); },
       "3d/player/player_nv02.json", "the file is missing"},
      {"an opponent's model not a node", [](auto& t) { t.Write("3d/player/player_nan03.json", "[]"); },
       "3d/player/player_nan03.json", "a node must be an object"},
      {"a boss that cannot be animated", [](auto& t) { t.Write("3d/player/player_rock.json", R"({"name": "rock"})"); },
       "3d/player/player_rock.json", "needs an Animator"},
      {"a model whose field names no node",
       [](auto& t) {
         // The Animator is present so that the lack of one cannot be the complaint. What remains
         // is the Slider, whose "fill" refers to a node the model does not have.
         t.Write("3d/player/player_suit.json",
                 R"({"name": "suit", "components": [{"type": "Animator"}, {"type": "Slider", "fill": "nowhere"}]})");
       },
       "3d/player/player_suit.json", "nowhere"},
      {"the player's model naming a controller that is not there",
       [](auto& t) { t.Replace("3d/player/player_self.json", "animator/player/self_animator", "animator/player/nosuch"); },
       "3d/player/player_self.json", "animator/player/nosuch.json: the file is missing"},
      {"the player's model naming the camera's controller",
       [](auto& t) { t.Replace("3d/player/player_self.json", "animator/player/self_animator", "animator/camera/battle_cam"); },
       "3d/player/player_self.json", "has no trigger \"start\""},
      {"an opponent's model naming the player's controller",
       [](auto& t) { t.Replace("3d/player/player_nan01.json", "animator/player/enemy_animator", "animator/player/self_animator"); },
       "3d/player/player_nan01.json", "has no trigger \"jifei\""},
      {"the player's model with its nodes removed",
       [](auto& t) {
         // Animator and controller are the usual ones here, which leaves the missing child nodes
         // as the fault to report.
         t.Write("3d/player/player_self.json", R"({"name": "player_self", "components": [{"type": "Animator",
                 "controller": "animator/player/self_animator"}]})");
       },
       "3d/player/player_self.json", "no node"},
      {"the opponents' controller without the parameters the fight sets",
       [](auto& t) { t.Write("animator/player/enemy_animator.json", R"({"states": [{"name": "idle"}]})"); },
       "animator/player/enemy_animator.json", "has no trigger \"start\""},
      {"the start screen without its children",
       [](auto& t) {
         // The root keeps its name and its MainUiPanel component, so the failure comes from
         // looking up the children, and gameLevel is the one the message gives.
         t.Write("ui/main/mainuiPanel.json", R"({"name": "mainuiPanel", "components": [{"type": "MainUiPanel"}]})");
       },
       "ui/main/mainuiPanel.json", "widget 'gameLevel' is not in the layout"},
      {"the start screen without its start button",
       [](auto& t) { t.Replace("ui/main/mainuiPanel.json", "\"name\": \"toBattleTouch\"", "\"name\": \"toBattle\""); },
       "ui/main/mainuiPanel.json", "'toBattleTouch'"},
      {"the fight overlay without its gauge's tap area",
       [](auto& t) { t.Replace("ui/main/mainuiPanel.json", "\"name\": \"powerTouch\"", "\"name\": \"powerTap\""); },
       "ui/main/mainuiPanel.json", "'powerTouch'"},
      {"the fight overlay without the opponent's trailing bar",
       [](auto& t) { t.Replace("ui/main/mainuiPanel.json", "\"name\": \"rightHpMove\"", "\"name\": \"rightHpTrail\""); },
       "ui/main/mainuiPanel.json", "'rightHpMove'"},
      {"a spectator that cannot be animated",
       [](auto& t) { t.Write("3d/guanzhong/people_3.json", R"({"name": "people_3"})"); }, "3d/guanzhong/people_3.json",
       "needs an Animator"},
      {"a player clip without its length",
       [](auto& t) { t.Write("animator/player/clips/attack1.json", R"({"events": [{"time": 0.4, "function": "Hit"}]})"); },
       "animator/player/clips/attack1.json", "gives its length"},
  };
  for (const Broken& broken : cases) {
    // Without a new copy, the arena removed by the first case would still be missing in all the
    // later ones. SetUp has already used directory "0", so the first case runs in "1".
    Fresh();
    broken.breakIt(*this);
    const std::string message = CheckError();
    // Searching backwards from position 0 can only match at the very start, so this tests for a
    // prefix: the full path inside the current copy, then a colon and a space. A message that
    // mentions the file later on does not pass.
    EXPECT_EQ(message.rfind((Root() / broken.file).string() + ": ", 0), 0u) << broken.what << ": " << message;
    // The problem may stand anywhere in the message. For a model naming an absent controller it
    // holds a second path, that of the controller, after the model's own.
    EXPECT_NE(message.find(broken.problem), std::string::npos) << broken.what << ": " << message;
  }
}

// Three files get contents of the wrong shape and a fourth is removed, all in one copy, so a
// single empty message covers the four of them.
TEST_F(RequiredAssetsTest, AssetsThePlayCanDoWithoutAreNotChecked) {
  Write("ui/panel/NoGuangGaoPanel.json", R"({"name": 5})");
  Write("animator/guanzhong/people_anim1.json", "{");
  Write("eff/effects/eff_baodian.json", "[]");
  Remove("audio/huodejinbi.wav");
  EXPECT_EQ(CheckError(), "");
}

}  // namespace
}  // namespace game
