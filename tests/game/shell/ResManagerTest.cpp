/*
 * Checks the resource loader's caching rules and its log lines against files that each test writes
 * into its own asset root. Sprites and audio clips are remembered whether found or missing, while
 * templates are remembered only when found and give a new instance per request. Whether a file is
 * written before or after the first request is therefore the point of many tests, and swapping
 * those lines changes what is proved. The shared fixture has already initialised the manager when
 * a test body starts, so only the dispose test calls that step itself.
 */
#include "game/shell/ResManager.h"

#include <functional>
#include <ostream>

#include <gtest/gtest.h>

#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Sprite.h"
#include "tests/game/shell/ShellTestSupport.h"

namespace game {
namespace {

using shell_test::ShellTest;

class ResManagerTest : public ShellTest {
 protected:
  ResManager& res() { return ResManager::getInstance(); }
};

TEST_F(ResManagerTest, SpriteIsReadOnceAndShared) {
  assets.Png("ui/atlas/icon/mainui_jinbi");
  // The count is compared as a difference because the fixture's set-up does not reset it, so reads
  // made by earlier tests would otherwise be included.
  const int before = engine::Sprite::LoadCount();
  auto first = res().LoadSprite("icon/mainui_jinbi");
  auto second = res().LoadSprite("icon/mainui_jinbi");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(engine::Sprite::LoadCount() - before, 1);
}

TEST_F(ResManagerTest, MissingSpriteIsCachedAsMissing) {
  // This first request must come before the file is written, since it is the one that records the
  // miss.
  EXPECT_EQ(res().LoadSprite("icon/later"), nullptr);
  assets.Png("ui/atlas/icon/later");  // appears after the miss: never looked for again
  EXPECT_EQ(res().LoadSprite("icon/later"), nullptr);
}

// While files are still on their way a miss is looked for again, so a
// picture or a sound that comes late is found; once they are in, a miss is
// remembered as before.
TEST_F(ResManagerTest, AMissWhileFilesAreStillComingIsLookedForAgain) {
  {
    // The guard lasts to the end of the inner block, so both misses and both new files fall inside
    // the waiting time and the requests below come after it.
    const shell_test::LateFilesComing coming;
    EXPECT_EQ(res().LoadSprite("icon/later"), nullptr);
    EXPECT_EQ(res().LoadAudio("jikong"), nullptr);
    assets.Png("ui/atlas/icon/later");
    assets.Wav("audio/jikong");
  }
  // These succeed only if the two misses inside the block were not remembered.
  EXPECT_NE(res().LoadSprite("icon/later"), nullptr);
  EXPECT_NE(res().LoadAudio("jikong"), nullptr);
  // The guard is gone, so this miss is kept and the file written next stays unseen.
  EXPECT_EQ(res().LoadSprite("icon/never"), nullptr);
  assets.Png("ui/atlas/icon/never");
  EXPECT_EQ(res().LoadSprite("icon/never"), nullptr);
}

TEST_F(ResManagerTest, ClipIsReadOnceWithItsPathLogged) {
  assets.Wav("audio/zhizhen");
  auto first = res().LoadAudio("zhizhen");
  auto second = res().LoadAudio("zhizhen");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  // The path is logged when the file is read, so the second request, answered from the cache, adds
  // no line.
  EXPECT_EQ(log.Count("path = audio/zhizhen"), 1);
}

TEST_F(ResManagerTest, MissingClipIsCachedAsMissing) {
  EXPECT_EQ(res().LoadAudio("jikong"), nullptr);
  assets.Wav("audio/jikong");
  EXPECT_EQ(res().LoadAudio("jikong"), nullptr);
  // A miss logs its path too, but only at the first attempt, because the remembered miss answers
  // the second.
  EXPECT_EQ(log.Count("path = audio/jikong"), 1);
}

TEST_F(ResManagerTest, LoggedPathIsLowerCaseButTheFileIsFoundByItsOwnName) {
  // The mixed-case name matters: on a case-sensitive file system, opening the lower-cased path
  // from the log would find nothing.
  assets.Wav("audio/QunZhong");
  EXPECT_NE(res().LoadAudio("QunZhong"), nullptr);
  EXPECT_TRUE(log.Contains("path = audio/qunzhong"));
}

// Each kind of template: its loader and the folder its files live in.
struct TemplateCase {
  const char* name;
  const char* folder;
  // Wraps one of three differently named loaders so that a single test body can drive them all; a
  // null result means nothing was loaded.
  std::function<engine::GameObject*(ResManager&, const std::string&)> load;
  // Whether this loader writes a "path = " line when it reads the file; among the cases below only
  // the panel loader does.
  bool logsPath;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in
// messages instead of its raw bytes.
void PrintTo(const TemplateCase& c, std::ostream* os) { *os << c.name; }

class TemplateTest : public ResManagerTest, public ::testing::WithParamInterface<TemplateCase> {};

TEST_P(TemplateTest, TemplateIsReadOnceAndEveryRequestMakesANewInstance) {
  const TemplateCase& c = GetParam();
  assets.Json(std::string(c.folder) + "thing", {{"name", "thing"}});
  engine::GameObject* first = c.load(res(), "thing");
  ASSERT_NE(first, nullptr);
  // The reference follows the object's lifetime, so the later check can tell that making a second
  // instance left the first one alive.
  const engine::Ref<engine::GameObject> firstRef(first);
  assets.Remove(std::string(c.folder) + "thing.json");  // a second read would now find nothing
  engine::GameObject* second = c.load(res(), "thing");
  ASSERT_NE(second, nullptr);
  EXPECT_NE(firstRef.Get(), second);
  EXPECT_TRUE(firstRef);
  EXPECT_EQ(second->name(), "thing");
  // Two requests were made, yet at most one line is expected, because logging belongs to the read
  // and not to making an instance.
  EXPECT_EQ(log.Count(std::string("path = ") + c.folder + "thing"), c.logsPath ? 1 : 0);
}

TEST_P(TemplateTest, MissingTemplateIsNotCached) {
  const TemplateCase& c = GetParam();
  // Unlike a sprite or a clip, a template that was missing is looked for again, so the file
  // written next is found.
  EXPECT_EQ(c.load(res(), "late"), nullptr);
  assets.Json(std::string(c.folder) + "late", {{"name", "late"}});
  EXPECT_NE(c.load(res(), "late"), nullptr);
}

TEST_P(TemplateTest, MalformedTemplateIsLoggedAndGivesNothing) {
  const TemplateCase& c = GetParam();
  assets.Json(std::string(c.folder) + "broken", {{"active", true}});  // a node needs a name
  EXPECT_EQ(c.load(res(), "broken"), nullptr);
  EXPECT_TRUE(log.Contains("broken"));
}

// The last argument names each run after its case, which is why the names must be unique and made
// of characters allowed in a test name.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TemplateTest,
    ::testing::Values(
        TemplateCase{"effect", "eff/effects/", [](ResManager& r, const std::string& n) { return r.LoadEffTemplate(n); },
                     false},
        TemplateCase{"panel", "ui/panel/", [](ResManager& r, const std::string& n) { return r.LoadUiTemplate(n); },
                     true},
        TemplateCase{"model", "3d/player/",
                     [](ResManager& r, const std::string& n) { return r.LoadPlayerModelTemplate(n); }, false}),
    [](const ::testing::TestParamInfo<TemplateCase>& info) { return std::string(info.param.name); });

TEST_F(ResManagerTest, EmptyNamesAreRefusedWithTheirLabel) {
  struct Case {
    std::function<bool(ResManager&)> loadsNothing;
    // Serves both as the exact log text expected and as the message that tells which loader
    // failed.
    const char* label;
  };
  const Case cases[] = {
      {[](ResManager& r) { return r.LoadSprite("") == nullptr; }, "spriteName is error"},
      {[](ResManager& r) { return r.LoadEffTemplate("") == nullptr; }, "effName is error"},
      {[](ResManager& r) { return r.LoadUiTemplate("") == nullptr; }, "goName is error"},
      {[](ResManager& r) { return r.LoadPlayerModelTemplate("") == nullptr; }, "goName is error"},
      {[](ResManager& r) { return r.LoadAudio("") == nullptr; }, "audioName is error"},
  };
  for (const Case& c : cases) {
    // Clearing first makes the size check count only this loader's lines, and that check must pass
    // before the first line is read.
    log.Clear();
    EXPECT_TRUE(c.loadsNothing(res())) << c.label;
    ASSERT_EQ(log.Lines().size(), 1u) << c.label;
    EXPECT_EQ(log.Lines()[0].level, engine::Log::Level::Error);
    EXPECT_EQ(log.Lines()[0].text, c.label);
  }
}

TEST_F(ResManagerTest, LoadsBeforeInitOrAfterDisposeGiveNothing) {
  assets.Png("ui/atlas/icon/a");
  assets.Json("ui/panel/p", {{"name", "p"}});
  // Undoes the initialisation done by the fixture, which leaves the manager as it would be before
  // its first use.
  res().Dispose();
  EXPECT_EQ(res().LoadSprite("icon/a"), nullptr);
  EXPECT_EQ(res().LoadUiTemplate("p"), nullptr);
  EXPECT_TRUE(log.Contains("not initialised"));
  res().Init();
  // The same sprite was refused a moment ago, so this also shows that a request made while
  // disposed is not remembered as a miss.
  EXPECT_NE(res().LoadSprite("icon/a"), nullptr);
}

TEST_F(ResManagerTest, ControllersComeFromTheAnimatorFolders) {
  const nlohmann::json controller = {{"parameters", nlohmann::json::array()},
                                     {"states", {{{"name", "idle"}}}}};
  assets.Json("animator/player/enemy_animator", controller);
  assets.Json("animator/camera/cam_win", controller);
  auto enemy = res().LoadEnemyAnimatorController();
  // The file name comes first and the folder second, which gives "animator/camera/cam_win". The
  // enemy loader takes no arguments because its path is fixed.
  auto camera = res().LoadAnimatorControllerByName("cam_win", "camera");
  ASSERT_NE(enemy, nullptr);
  ASSERT_NE(camera, nullptr);
  // A controller's name is its whole path below the asset root without the extension, not just the
  // file name.
  EXPECT_EQ(enemy->name(), "animator/player/enemy_animator");
  EXPECT_EQ(camera->name(), "animator/camera/cam_win");
  EXPECT_EQ(res().LoadAnimatorControllerByName("none", "camera"), nullptr);
}

}  // namespace
}  // namespace game
