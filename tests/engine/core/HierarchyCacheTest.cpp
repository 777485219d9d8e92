#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

// Each object keeps whether it is active in the hierarchy, and the frame loop
// keeps the list of components it updates; both must follow every change to
// the tree, from activation and reparenting to destruction mid-propagation.
namespace engine {
namespace {

// Writes "label.Hook" for the hooks that matter here; a hook can be given
// extra work to do, to change the tree while activation runs.
class Hooks : public Component {
 public:
  static std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
  }
  std::string label = "?";
  std::function<void()> onEnable;
  std::function<void()> onDisable;

 protected:
  void OnEnable() override {
    Calls().push_back(label + ".OnEnable");
    if (onEnable) onEnable();
  }
  void Update() override { Calls().push_back(label + ".Update"); }
  void OnDisable() override {
    Calls().push_back(label + ".OnDisable");
    if (onDisable) onDisable();
  }
  void OnDestroy() override { Calls().push_back(label + ".OnDestroy"); }
};

// Whether `object` is active by the rule itself: active, not destroyed, and
// every ancestor likewise.
bool ByTheRule(const GameObject& object) {
  for (const Transform* at = &object.transform(); at; at = at->parent()) {
    if (!at->gameObject().activeSelf() || at->gameObject().destroyed()) return false;
  }
  return true;
}

// A tree of named objects: root/a/b/c and root/d, and an inactive "shelf".
// Its helpers are public: the cases' lambdas reach them through the fixture.
class HierarchyCacheTest : public ::testing::Test {
 public:
  void SetUp() override {
    Hooks::Calls().clear();
    app.Scenes().CreateScene("test");
    Make("root", nullptr);
    Make("a", "root");
    Make("b", "a");
    Make("c", "b");
    Make("d", "root");
    Make("shelf", nullptr).SetActive(false);
  }
  GameObject& Make(const std::string& name, const char* parent) {
    GameObject& object = GameObject::Create(name, parent ? &At(parent).transform() : nullptr);
    objects[name] = Ref<GameObject>(object);
    return object;
  }
  Hooks& Hook(const std::string& name) {
    auto hooks = std::make_unique<Hooks>();
    hooks->label = name;
    return static_cast<Hooks&>(At(name).AddComponent(std::move(hooks)));
  }
  GameObject& At(const std::string& name) { return *objects.at(name); }
  // The names of the living objects active in the hierarchy, checking each
  // cached answer against the rule on the way.
  std::vector<std::string> Active() {
    std::vector<std::string> active;
    for (auto& [name, ref] : objects) {
      if (!ref) continue;
      EXPECT_EQ(ref->activeInHierarchy(), ByTheRule(*ref)) << name;
      if (ref->activeInHierarchy()) active.push_back(name);
    }
    return active;
  }
  // A fresh tree for the next case of a table.
  void Rebuild() {
    app.Scenes().UnloadAll();
    objects.clear();
    SetUp();
  }
  void Frame() { app.RunFrame(1.0f / 60.0f); }
  std::vector<std::string>& calls() { return Hooks::Calls(); }

  Application app;
  std::map<std::string, Ref<GameObject>> objects;
};

using Names = std::vector<std::string>;
using Fixture = HierarchyCacheTest;

TEST_F(HierarchyCacheTest, ActiveInHierarchyFollowsActivationAndReparenting) {
  struct Case {
    const char* name;
    std::function<void(Fixture&)> change;
    Names active;
  };
  const Case cases[] = {
      {"nothing changed", [](Fixture&) {}, {"a", "b", "c", "d", "root"}},
      {"parent deactivated", [](Fixture& t) { t.At("a").SetActive(false); }, {"d", "root"}},
      {"parent reactivated",
       [](Fixture& t) {
         t.At("a").SetActive(false);
         t.At("a").SetActive(true);
       },
       {"a", "b", "c", "d", "root"}},
      {"a child off by itself stays off when its parent comes back",
       [](Fixture& t) {
         t.At("b").SetActive(false);
         t.At("a").SetActive(false);
         t.At("a").SetActive(true);
       },
       {"a", "d", "root"}},
      {"a child switched on under an inactive parent stays off",
       [](Fixture& t) {
         t.At("a").SetActive(false);
         t.At("b").SetActive(false);
         t.At("b").SetActive(true);
       },
       {"d", "root"}},
      {"reparented under an inactive parent", [](Fixture& t) { t.At("b").transform().SetParent(&t.At("shelf").transform()); },
       {"a", "d", "root"}},
      {"taken from an inactive parent to the scene root",
       [](Fixture& t) {
         t.At("b").transform().SetParent(&t.At("shelf").transform());
         t.At("b").transform().SetParent(nullptr);
       },
       {"a", "b", "c", "d", "root"}},
      {"the shelf switched on", [](Fixture& t) { t.At("shelf").SetActive(true); }, {"a", "b", "c", "d", "root", "shelf"}},
      {"a subtree destroyed", [](Fixture& t) { t.At("b").DestroyNow(); }, {"a", "d", "root"}},
      {"created under an inactive parent", [](Fixture& t) { t.Make("e", "shelf"); }, {"a", "b", "c", "d", "root"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rebuild();
    c.change(*this);
    EXPECT_EQ(Active(), c.active);
  }
}

TEST_F(HierarchyCacheTest, UpdatesFollowTreeChangesFromTheNextFrame) {
  struct Case {
    const char* name;
    std::function<void(Fixture&)> change;
    Names updates;
  };
  const Case cases[] = {
      {"nothing changed", [](Fixture&) {}, {"a.Update", "b.Update", "d.Update"}},
      {"a component disabled", [](Fixture& t) { t.At("b").GetComponent<Hooks>()->enabled(false); },
       {"a.Update", "d.Update"}},
      {"a parent deactivated", [](Fixture& t) { t.At("a").SetActive(false); }, {"d.Update"}},
      {"reparented to the end", [](Fixture& t) { t.At("a").transform().SetParent(&t.At("d").transform()); },
       {"d.Update", "a.Update", "b.Update"}},
      {"moved to the last sibling", [](Fixture& t) { t.At("a").transform().SetAsLastSibling(); },
       {"d.Update", "a.Update", "b.Update"}},
      {"a component added", [](Fixture& t) { t.Hook("c"); }, {"a.Update", "b.Update", "c.Update", "d.Update"}},
      {"an object destroyed", [](Fixture& t) { Destroy(t.At("b")); }, {"a.Update", "d.Update"}},
      {"a component destroyed", [](Fixture& t) { Destroy(*t.At("d").GetComponent<Hooks>()); }, {"a.Update", "b.Update"}},
      // Changes over several frames: what is hidden meanwhile keeps its place.
      {"hidden for a frame, then shown again",
       [](Fixture& t) {
         t.At("a").SetActive(false);
         t.Frame();
         t.At("a").SetActive(true);
       },
       {"a.Update", "b.Update", "d.Update"}},
      {"hidden, moved behind its sibling, then shown",
       [](Fixture& t) {
         t.At("a").SetActive(false);
         t.Frame();
         t.At("a").transform().SetAsLastSibling();
         t.Frame();
         t.At("a").SetActive(true);
       },
       {"d.Update", "a.Update", "b.Update"}},
      {"disabled while another starts, then enabled",
       [](Fixture& t) {
         t.At("b").GetComponent<Hooks>()->enabled(false);
         t.Frame();
         t.Hook("c");
         t.Frame();
         t.At("b").GetComponent<Hooks>()->enabled(true);
       },
       {"a.Update", "b.Update", "c.Update", "d.Update"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rebuild();
    for (const char* name : {"a", "b", "d"}) Hook(name);
    Frame();
    Frame();
    c.change(*this);
    Frame();  // the change's own frame: starts and destruction
    calls().clear();
    Frame();
    Names updates;
    for (const std::string& call : calls()) {
      if (call.ends_with(".Update")) updates.push_back(call);
    }
    EXPECT_EQ(updates, c.updates);
  }
}

TEST_F(HierarchyCacheTest, ActivationSurvivesHooksThatChangeTheTree) {
  struct Case {
    const char* name;
    // Sets the hooks up on a switched-off "a" (b and c below it hooked), then
    // switches "a" on or off.
    std::function<void(Fixture&)> act;
    Names active;
    Names calls;
  };
  const Case cases[] = {
      {"b destroys its sibling subtree as it is enabled",
       [](Fixture& t) {
         t.Make("b2", "a");
         t.Hook("b2");
         t.At("a").SetActive(false);
         t.calls().clear();
         t.At("b").GetComponent<Hooks>()->onEnable = [&t] { t.At("b2").DestroyNow(); };
         t.At("a").SetActive(true);
       },
       {"a", "b", "c", "d", "root"},
       {"b.OnEnable", "b2.OnDestroy", "c.OnEnable"}},
      {"b switches its parent off again as it is enabled",
       [](Fixture& t) {
         t.At("a").SetActive(false);
         t.calls().clear();
         t.At("b").GetComponent<Hooks>()->onEnable = [&t] { t.At("a").SetActive(false); };
         t.At("a").SetActive(true);
       },
       {"d", "root"},
       {"b.OnEnable", "b.OnDisable"}},
      {"b queues its own destruction as it is disabled",
       [](Fixture& t) {
         t.calls().clear();
         t.At("b").GetComponent<Hooks>()->onDisable = [&t] { Destroy(t.At("b")); };
         t.At("a").SetActive(false);
         t.Frame();
       },
       {"d", "root"},
       {"b.OnDisable", "c.OnDisable", "b.OnDestroy", "c.OnDestroy"}},
      {"b moves c out from under it as it is disabled",
       [](Fixture& t) {
         t.calls().clear();
         t.At("b").GetComponent<Hooks>()->onDisable = [&t] { t.At("c").transform().SetParent(nullptr); };
         t.At("a").SetActive(false);
       },
       {"c", "d", "root"},
       {"b.OnDisable"}},  // c never stopped being active and enabled
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rebuild();
    Hook("b");
    Hook("c");
    c.act(*this);
    EXPECT_EQ(Active(), c.active);
    EXPECT_EQ(calls(), c.calls);
  }
}

}  // namespace
}  // namespace engine
