/*
 * Writes small JSON prefabs and scenes to a temporary directory, loads them through the resource
 * root and checks the trees built from them. The path under test runs from file to parsed
 * template, then to nodes, bound fields and finally waking, and a failure on the way must raise an
 * error that names the file and leave the scene empty. The last tests cover the caching of
 * templates and sprites, which must save reads without hiding a change to a file.
 */
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/io/Prefab.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Binds a node reference and a number, and notes whether it woke.
class Holder : public Component {
 public:
  Ref<GameObject> target;
  float speed = 0.0f;
  bool awoke = false;
  void Load(const Fields& fields) override {
    // The path is resolved here, during binding, so every node it may name has to be built by
    // then.
    target = engine::RefTo(fields.Node("target"));
    // The present value is passed as the default, so a node without "speed" keeps 0.
    speed = fields.Float("speed", speed);
  }

 protected:
  void Awake() override {
    awoke = true;
    if (wakes) ++*wakes;
    // Fields are bound before anything wakes.
    EXPECT_TRUE(target || !wantTarget);
  }

 public:
  bool wantTarget = false;
  int* wakes = nullptr;  // counts wakes that outlive the component
};

// The process id in the directory's name keeps test processes that run side by side apart, and
// SetUp clears whatever an earlier run left under the same name. The root has to be set before a
// test loads anything, and the scene created here receives the instances.
class PrefabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("tapbrawl-prefab-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "scenes");
    fs::create_directories(root_ / "parts");
    Resources::SetRoot(root_);
    ComponentRegistry::Register<Holder>("Holder");
    app_.Scenes().CreateScene("test");
  }
  void TearDown() override { fs::remove_all(root_); }
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // next load. The directory must exist already: SetUp makes "scenes" and "parts".
  void Write(const std::string& path, const std::string& text) { std::ofstream(root_ / path) << text; }

  fs::path root_;
  Application app_;
};

TEST_F(PrefabTest, BuildsTheTreeBindsPathsThenWakesIt) {
  Write("parts/panel.json", R"({"name": "panel", "rect": {"size": [200, 100]}, "children": [
    {"name": "button", "position": [1, 2, 3], "components": [{"type": "Holder", "target": ".", "speed": 2.5}]},
    {"name": "hidden", "active": false, "components": [{"type": "Holder"}]}]})");
  auto prefab = Prefab::Load("parts/panel");
  ASSERT_TRUE(prefab);
  GameObject& instance = prefab->Instantiate();
  // The "rect" entry is what gives the node a RectTransform.
  EXPECT_NE(dynamic_cast<RectTransform*>(&instance.transform()), nullptr);
  GameObject& button = instance.transform().Find("button")->gameObject();
  Holder* holder = button.GetComponent<Holder>();
  ASSERT_NE(holder, nullptr);
  // "." means the root of the prefab, not the node that carries the component: Holder sits on
  // "button" but gets the panel.
  EXPECT_EQ(holder->target.Get(), &instance);
  EXPECT_FLOAT_EQ(holder->speed, 2.5f);
  EXPECT_TRUE(holder->awoke);
  EXPECT_FLOAT_EQ(button.transform().localPosition().y, 2.0f);
  // An inactive node is built with its components, but they do not wake.
  EXPECT_FALSE(instance.transform().Find("hidden")->gameObject().GetComponent<Holder>()->awoke);
}

TEST_F(PrefabTest, EachInstanceIsNew) {
  Write("parts/one.json", R"({"name": "one"})");
  auto prefab = Prefab::Load("parts/one");
  // Both instances stay alive in the scene, so the addresses differ only if two objects were
  // really made.
  EXPECT_NE(&prefab->Instantiate(), &prefab->Instantiate());
}

TEST_F(PrefabTest, APlacedPrefabIsActiveUnlessItsNodeSaysOtherwise) {
  Write("parts/inner.json", R"({"name": "inner", "components": [{"type": "Holder", "target": "eye"}],
                                "children": [{"name": "eye"}]})");
  Write("parts/outer.json", R"({"name": "outer", "children": [
    {"name": "shown", "prefab": "parts/inner"}, {"name": "kept", "prefab": "parts/inner", "active": false}]})");
  GameObject& outer = Prefab::Load("parts/outer")->Instantiate();
  // The placing node's name wins over the prefab's own "inner", so the child is found as "shown".
  GameObject& shown = outer.transform().Find("shown")->gameObject();
  EXPECT_TRUE(shown.activeInHierarchy());
  // Only the inner prefab has an "eye" directly below its root; looked up from "outer", the path
  // would find nothing.
  EXPECT_TRUE(shown.GetComponent<Holder>()->target);  // bound against its own root
  EXPECT_FALSE(outer.transform().Find("kept")->gameObject().activeSelf());
}

TEST_F(PrefabTest, SceneFieldsMayNameNodesOfOtherRoots) {
  // A leading slash starts the path at the scene's roots. "ctrl" comes before "Canvas" in the
  // file, so binding has to wait until all roots are built, not follow each one.
  Write("scenes/two.json", R"({"name": "two", "roots": [
    {"name": "ctrl", "components": [{"type": "Holder", "target": "/Canvas/panelRoot"}]},
    {"name": "Canvas", "children": [{"name": "panelRoot"}]}]})");
  Scene& scene = app_.Scenes().CreateScene("two");
  ASSERT_TRUE(Prefab::LoadScene(scene, "two"));
  Holder* holder = scene.Find("ctrl")->GetComponent<Holder>();
  ASSERT_TRUE(holder->target);
  EXPECT_EQ(holder->target->name(), "panelRoot");
  // A missing scene file is reported by the return value; PrefabError is for files that exist but
  // are bad.
  EXPECT_FALSE(Prefab::LoadScene(scene, "absent"));
}

TEST_F(PrefabTest, ACheckBuildsAndBindsButWakesNothingAndLeavesNothing) {
  Write("parts/good.json", R"({"name": "good", "components": [{"type": "Holder", "target": "eye"}],
                               "children": [{"name": "eye"}]})");
  Write("parts/unbound.json", R"({"name": "unbound", "components": [{"type": "Holder", "target": "nowhere"}]})");
  int made = 0;
  int wakes = 0;
  // Takes the place of the factory from SetUp, to count the holders made and to hand each one the
  // counter of wakes.
  ComponentRegistry::Add("Holder", typeid(Holder), [&] {
    auto holder = std::make_unique<Holder>();
    holder->wakes = &wakes;
    ++made;
    return holder;
  });
  auto good = Prefab::Load("parts/good");
  EXPECT_TRUE(good->RootHas("Holder"));
  EXPECT_FALSE(good->RootHas("Animator"));
  good->CheckInstance();
  // One holder in all: loading and RootHas work from the template and make none, and the check
  // makes a single one, which it discards without waking.
  EXPECT_EQ(made, 1);
  EXPECT_EQ(wakes, 0);
  EXPECT_EQ(app_.Scenes().GetActiveScene()->rootCount(), 0);
  good->Instantiate();
  EXPECT_EQ(wakes, 1);
  // Clears the instance away, so that the count of roots at the end can only show what the failed
  // check left.
  app_.Scenes().GetActiveScene()->Find("good")->DestroyNow();
  EXPECT_THROW(Prefab::Load("parts/unbound")->CheckInstance(), PrefabError);
  EXPECT_EQ(app_.Scenes().GetActiveScene()->rootCount(), 0);
}

struct BadPrefab {
  const char* name;
  std::string json;
  const char* mentions;
};

// A node with `levels` nodes below it, each the only child of the one above.
std::string NestedNodes(int levels) {
  std::string text;
  // Every level opens an object and an array, so n levels and the leaf make n + 1 nodes but 2n + 1
  // levels of JSON.
  for (int i = 0; i < levels; ++i) text += R"({"name": "n", "children": [)";
  text += R"({"name": "leaf"})";
  for (int i = 0; i < levels; ++i) text += "]}";
  return text;
}

void PrintTo(const BadPrefab& bad, std::ostream* out) { *out << bad.name; }

// PrefabTest is a test fixture already, so only the parameter interface is added; TestWithParam
// would bring in a second base fixture.
class BadPrefabTest : public PrefabTest, public ::testing::WithParamInterface<BadPrefab> {};

TEST_P(BadPrefabTest, IsAnErrorNamingTheFileAndTheProblem) {
  Write("parts/bad.json", GetParam().json);
  try {
    auto prefab = Prefab::Load("parts/bad");
    // Some faults show at loading and others only when nodes are built and bound; either call may
    // throw. A null prefab means the file was not found, which ends in the failure below.
    if (prefab) prefab->Instantiate();
    FAIL() << "no error";
  } catch (const PrefabError& error) {
    const std::string what = error.what();
    EXPECT_NE(what.find("bad.json"), std::string::npos) << what;
    EXPECT_NE(what.find(GetParam().mentions), std::string::npos) << what;
  }
  // Nothing half-built is left in the scene.
  EXPECT_EQ(app_.Scenes().GetActiveScene()->rootCount(), 0);
}

// Each case gives a file's text and a part of the message it must cause. The numbers sit just past
// a type's range: 1e309 is beyond a double (about 1.8e308), 1e39 beyond a float (about 3.4e38) and
// 1e20 beyond a 32-bit int. NestingCycle places "parts/bad", the very file it is written to. A
// node without a usable name appears as "?" in the path, hence "a/?".
INSTANTIATE_TEST_SUITE_P(
    Files, BadPrefabTest,
    ::testing::Values(BadPrefab{"NotJson", R"({"name": )", "byte"},
                      BadPrefab{"NoName", R"({"active": true})", "\"name\""},
                      BadPrefab{"UnknownType", R"({"name": "a", "components": [{"type": "Nope"}]})", "Nope"},
                      BadPrefab{"BadPosition", R"({"name": "a", "position": [1, 2]})", "position"},
                      BadPrefab{"MissingNode", R"({"name": "a", "components": [{"type": "Holder", "target": "x/y"}]})",
                                "x/y"},
                      BadPrefab{"WrongFieldType", R"({"name": "a", "components": [{"type": "Holder", "speed": "fast"}]})",
                                "speed"},
                      BadPrefab{"NestingCycle", R"({"name": "a", "children": [{"name": "b", "prefab": "parts/bad"}]})",
                                "nest"},
                      BadPrefab{"JsonTooDeep", NestedNodes(20000), "nest deeper than 128 levels"},
                      BadPrefab{"RootNotAnObject", "[1, 2]", "a node must be an object"},
                      BadPrefab{"NameNotAString", R"({"name": 5})", "\"name\""},
                      BadPrefab{"ChildNameNotAString", R"({"name": "a", "children": [{"name": ["b"]}]})", "a/?"},
                      BadPrefab{"NumberBeyondADouble", R"({"name": "a", "position": [1e309, 0, 0]})", "too large"},
                      BadPrefab{"NumberBeyondAFloat", R"({"name": "a", "scale": [1, 1e39, 1]})", "scale"},
                      BadPrefab{"LayerNotAnInteger", R"({"name": "a", "layer": "ui"})", "layer"},
                      BadPrefab{"LayerBeyondAnInt", R"({"name": "a", "layer": 1e20})", "layer"},
                      BadPrefab{"FieldBeyondAFloat",
                                R"({"name": "a", "components": [{"type": "Holder", "speed": 1e39}]})", "speed"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefabTest, ABadSceneIsAnErrorNamingTheFileAndLeavesNothing) {
  const std::pair<std::string, const char*> cases[] = {
      {"[]", "a scene is an object with a \"roots\" array"},
      {R"({"name": "s", "roots": {"name": "a"}})", "a scene is an object"},
      {R"({"name": "s", "roots": [{"name": "a"}, {"name": ["b"]}]})", "node '?': a node needs a string \"name\""},
      {R"({"name": "s", "roots": [{"name": "a", "children": [7]}]})", "node 'a/?': a node must be an object"},
      {std::string(300, '[') + std::string(300, ']'), "nest deeper than 128 levels"},
  };
  // Each case gets a scene of its own. In the third the first root is valid and only the second is
  // bad, so the count of zero shows that good roots are not left behind either.
  for (const auto& [text, mentions] : cases) {
    Write("scenes/bad.json", text);
    Scene& scene = app_.Scenes().CreateScene("bad");
    try {
      Prefab::LoadScene(scene, "bad");
      // ADD_FAILURE lets the remaining cases run, where FAIL would leave the test. The text is cut
      // because the last case is 600 brackets long.
      ADD_FAILURE() << "no error: " << text.substr(0, 60);
    } catch (const PrefabError& error) {
      EXPECT_NE(std::string(error.what()).find((root_ / "scenes/bad.json").string() + ": "), std::string::npos)
          << error.what();
      EXPECT_NE(std::string(error.what()).find(mentions), std::string::npos) << error.what();
    }
    EXPECT_EQ(scene.rootCount(), 0);
  }
}

// Validate and Build recurse once per level of nodes: the bound holds for
// files (through the JSON depth) and for trees made in code alike.
TEST_F(PrefabTest, NodesNestAtMostSixtyFourLevels) {
  // 63 levels and the leaf are 64 nodes, the most allowed, and 2 * 63 + 1 = 127 levels of JSON,
  // just inside the bound of 128.
  Write("parts/deep.json", NestedNodes(63));
  GameObject& deep = Prefab::Load("parts/deep")->Instantiate();
  std::string leaf;
  // The search starts below the instance, which is itself the first "n", so 62 of the 63 remain in
  // the path.
  for (int i = 0; i < 62; ++i) leaf += "n/";
  EXPECT_NE(deep.transform().Find(leaf + "leaf"), nullptr);
  nlohmann::json tree = nlohmann::json::parse(NestedNodes(63));
  // One more node on top makes 65. The tree goes straight to FromJson without being parsed from a
  // file, so it is the limit on nodes that must catch it, and "code" stands in the message where a
  // file's name would.
  tree = {{"name", "top"}, {"children", {tree}}};
  try {
    Prefab::FromJson(tree, "code");
    FAIL() << "no error";
  } catch (const PrefabError& error) {
    EXPECT_NE(std::string(error.what()).find("code: node 'top/n/"), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find("nodes nest deeper than 64 levels"), std::string::npos) << error.what();
  }
}

// A file is parsed once while it stays as it was; a changed file is read anew.
TEST_F(PrefabTest, AFileIsParsedOnceUntilItChanges) {
  Write("parts/kept.json", R"({"name": "kept", "children": [{"name": "a"}]})");
  const auto first = Prefab::Load("parts/kept");
  EXPECT_EQ(Prefab::Load("parts/kept"), first);
  // Only one letter differs, so the file keeps its length and size alone cannot reveal the change.
  Write("parts/kept.json", R"({"name": "kept", "children": [{"name": "b"}]})");
  const auto changed = Prefab::Load("parts/kept");
  // "first" still holds the old template, so its address cannot have been reused for the new one.
  ASSERT_NE(changed, first);
  GameObject& made = changed->Instantiate();
  EXPECT_NE(made.transform().Find("b"), nullptr);
  EXPECT_EQ(made.transform().Find("a"), nullptr);

  Write("scenes/kept.json", R"({"name": "kept", "roots": [{"name": "one"}]})");
  // The first round reads the file, the second finds it unchanged and the third finds it rewritten
  // at the same length.
  for (const char* expected : {"one", "one", "two"}) {
    if (std::string(expected) == "two") Write("scenes/kept.json", R"({"name": "kept", "roots": [{"name": "two"}]})");
    Scene& scene = app_.Scenes().CreateScene(std::string("kept-") + expected);
    ASSERT_TRUE(Prefab::LoadScene(scene, "kept"));
    ASSERT_EQ(scene.rootCount(), 1);
    EXPECT_EQ(scene.GetRoot(0).name(), expected);
  }
  // A file that turns bad is an error again, not the template made before.
  Write("parts/kept.json", R"({"name": )");
  EXPECT_THROW(Prefab::Load("parts/kept"), PrefabError);
}


// The signature and header chunk of a PNG: all a sprite reads of its file.
std::string PngHeader(unsigned char width, unsigned char height) {
  const unsigned char bytes[29] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                   0,    0,   0,   width, 0, 0, 0, height, 8, 6, 0, 0, 0};
  // The length is given because the bytes contain zeros, and a plain C string would end at the
  // first.
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

struct FileChange {
  const char* name;
  std::function<void(const fs::path& file, const std::string& bytes)> apply;  // nullptr: left alone
  bool removed;
};

// A template or sprite whose file has not changed is not read again (the
// file's size and times say so); any change to the file is still seen,
// also one that keeps its length, its inode or the second it was made in.
TEST_F(PrefabTest, FilesLeftAloneAreNotReadAgainAndChangesAreStillSeen) {
  const auto rewrite = [](const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  };
  const std::vector<FileChange> changes = {
      {"left alone", nullptr, false},
      {"rewritten in place with the same length", rewrite, false},
      {"replaced by another file", [&](const fs::path& file, const std::string& bytes) {
         // Writing beside the file and renaming over it puts a different inode under the same
         // name, which a rewrite in place does not.
         rewrite(file.string() + ".new", bytes);
         fs::rename(file.string() + ".new", file);
       }, false},
      {"removed", [](const fs::path& file, const std::string&) { fs::remove(file); }, true},
  };
  fs::create_directories(root_ / "ui");
  // Every change has a prefab and a sprite to itself, so one wait below lets them all age
  // together.
  for (std::size_t i = 0; i < changes.size(); ++i) {
    Write("parts/p" + std::to_string(i) + ".json", R"({"name": "a"})");
    Write("ui/s" + std::to_string(i) + ".png", PngHeader(6, 4));
  }
  // Files made just now are always read again: their times cannot yet tell
  // a rewrite within the same tick of the file system's clock.
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  for (std::size_t i = 0; i < changes.size(); ++i) {
    const FileChange& c = changes[i];
    const std::string prefabPath = "parts/p" + std::to_string(i);
    const std::string spritePath = "ui/s" + std::to_string(i);
    const auto prefab = Prefab::Load(prefabPath);
    // The temporary pointer is gone after this statement, so a later load without a read shows
    // that the sprite is remembered without an owner.
    ASSERT_EQ(Sprite::Shared(spritePath)->width(), 6) << c.name;  // and let go: nobody holds it now
    if (c.apply) {
      // Both replacements keep the length of the old file: "b" for "a", and 4 by 6 for 6 by 4.
      c.apply(root_ / (prefabPath + ".json"), R"({"name": "b"})");
      c.apply(root_ / (spritePath + ".png"), PngHeader(4, 6));
    }
    // Taken after the change and before the second load, so that only that load can raise it.
    const int loads = Sprite::LoadCount();
    const auto prefabAgain = Prefab::Load(prefabPath);
    const auto spriteAgain = Sprite::Shared(spritePath);
    // A removed file must give null, even though its template is still held here.
    if (c.removed) {
      EXPECT_EQ(prefabAgain, nullptr) << c.name;
      EXPECT_EQ(spriteAgain, nullptr) << c.name;
      continue;
    }
    ASSERT_NE(prefabAgain, nullptr) << c.name;
    ASSERT_NE(spriteAgain, nullptr) << c.name;
    if (!c.apply) {
      // The same pointer means the same template; for the sprite it is the load count that shows
      // no read took place.
      EXPECT_EQ(prefabAgain, prefab) << c.name;
      EXPECT_EQ(spriteAgain->width(), 6) << c.name;
      EXPECT_EQ(Sprite::LoadCount(), loads) << c.name << ": the sprite's file was read again";
    } else {
      EXPECT_EQ(prefabAgain->Instantiate().name(), "b") << c.name;
      EXPECT_EQ(spriteAgain->width(), 4) << c.name;
      EXPECT_EQ(spriteAgain->height(), 6) << c.name;
    }
  }
}

}  // namespace
}  // namespace engine
