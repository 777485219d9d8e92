/*
 * Pins down the order in which components receive their lifecycle calls and the moment at which
 * destruction takes effect. Recorder components append to one shared list, the fixture clears it
 * and steps frames of 1/60 s, and the tests compare the list with the expected sequence. Ref
 * handles show whether an object is still alive without touching it. Later tests cover lookup by
 * path, reparenting, scene unloading and messages sent by name.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

// Records its lifecycle calls into a shared list, so a test can compare the
// order across several components.
class Recorder : public Component {
 public:
  // The list is a function-local static, so it outlives the fixture and has to be cleared before
  // each test.
  static std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
  }
  std::string label = "?";

 protected:
  void Awake() override { Calls().push_back(label + ".Awake"); }
  void OnEnable() override { Calls().push_back(label + ".OnEnable"); }
  void Start() override { Calls().push_back(label + ".Start"); }
  void Update() override { Calls().push_back(label + ".Update"); }
  void OnDisable() override { Calls().push_back(label + ".OnDisable"); }
  void OnDestroy() override { Calls().push_back(label + ".OnDestroy"); }
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Recorder::Calls().clear();
    app.Scenes().CreateScene("test");
  }
  Recorder& Add(GameObject& object, const std::string& label) {
    auto component = std::make_unique<Recorder>();
    // The label is set before AddComponent because Awake and OnEnable run inside that call on an
    // active object; set afterwards, they would be recorded as "?.Awake" and "?.OnEnable".
    component->label = label;
    return static_cast<Recorder&>(object.AddComponent(std::move(component)));
  }
  void Frame() { app.RunFrame(1.0f / 60.0f); }
  std::vector<std::string>& calls() { return Recorder::Calls(); }

  Application app;
};

TEST_F(LifecycleTest, AwakeAndEnableAtOnceThenStartBeforeFirstUpdate) {
  GameObject& object = GameObject::Create("a");
  Add(object, "a");
  Add(object, "b");
  EXPECT_EQ(calls(), (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
  calls().clear();
  Frame();
  // Both Starts come before the first Update, so an Update can rely on its neighbours having
  // started.
  EXPECT_EQ(calls(), (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update"}));
}

// A child of an inactive parent is itself inactive in the hierarchy, so adding the component and
// running a frame must call nothing. Awake is put off until the parent is activated, not skipped.
TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenActivated) {
  GameObject& parent = GameObject::Create("parent");
  parent.SetActive(false);
  GameObject& child = GameObject::Create("child", &parent.transform());
  Add(child, "c");
  Frame();
  EXPECT_TRUE(calls().empty());
  parent.SetActive(true);
  EXPECT_EQ(calls(), (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  parent.SetActive(false);
  EXPECT_EQ(calls().back(), "c.OnDisable");
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrameAndRefReadsNull) {
  GameObject& object = GameObject::Create("doomed");
  Ref<GameObject> ref(object);
  Ref<Recorder> component(Add(object, "d"));
  Frame();
  calls().clear();
  Destroy(object);
  EXPECT_TRUE(ref);  // still alive until the frame ends
  Frame();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(component);
  // The queued object still gets its Update in the frame that destroys it. OnDisable comes before
  // OnDestroy, so cleanup done on disabling has already run.
  EXPECT_EQ(calls(), (std::vector<std::string>{"d.Update", "d.OnDisable", "d.OnDestroy"}));
}

TEST_F(LifecycleTest, DelayedDestroyWaitsScaledSeconds) {
  GameObject& object = GameObject::Create("later");
  Ref<GameObject> ref(object);
  Destroy(object, 0.5f);
  // 29 frames of 1/60 s come to about 0.483 s, short of the delay; the thirtieth reaches 0.5 s and
  // the object goes at the end of that same frame.
  for (int i = 0; i < 29; ++i) Frame();
  EXPECT_TRUE(ref);
  Frame();
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingParentDestroysChildrenAndCallsTheirOnDestroy) {
  GameObject& parent = GameObject::Create("parent");
  GameObject& child = GameObject::Create("child", &parent.transform());
  Add(child, "c");
  Ref<GameObject> childRef(child);
  Destroy(parent);
  Frame();
  EXPECT_FALSE(childRef);
  EXPECT_EQ(calls().back(), "c.OnDestroy");
}

// DestroyNow works without a frame, so the second object is created straight after the first is
// gone. A handle must tell the two apart even if the new object takes over the old one's storage.
TEST_F(LifecycleTest, SlotReuseDoesNotRevivePreviousRefs) {
  Ref<GameObject> old(GameObject::Create("first"));
  old->DestroyNow();
  GameObject& replacement = GameObject::Create("second");
  EXPECT_FALSE(old);
  EXPECT_TRUE(Ref<GameObject>(replacement));
}

TEST_F(LifecycleTest, FindByPathAndReparenting) {
  GameObject& root = GameObject::Create("root");
  GameObject& a = GameObject::Create("a", &root.transform());
  GameObject& b = GameObject::Create("b", &a.transform());
  // Find takes a path relative to the transform, without that transform's own name, while Path
  // starts at the topmost ancestor.
  EXPECT_EQ(root.transform().Find("a/b"), &b.transform());
  EXPECT_EQ(root.transform().Find("a/missing"), nullptr);
  EXPECT_EQ(b.transform().Path(), "root/a/b");
  a.transform().localPosition({1, 2, 3});
  // The second argument keeps the world position. b sat at local 0 under a, which is at x = 1, so
  // under the root at the origin its local x must become 1; keeping the local value would move it
  // to 0.
  b.transform().SetParent(&root.transform(), true);
  EXPECT_EQ(b.transform().Path(), "root/b");
  EXPECT_FLOAT_EQ(b.transform().position().x, 1.0f);
  EXPECT_FLOAT_EQ(b.transform().localPosition().x, 1.0f);
}

TEST_F(LifecycleTest, UnloadingScenesRunsOnDestroy) {
  Add(GameObject::Create("lasting"), "l");
  // No frame is run: unloading has to call OnDestroy before it returns.
  app.Scenes().UnloadAll();
  EXPECT_EQ(calls().back(), "l.OnDestroy");
}

class Receiving : public Component {
 public:
  float lastValue = -1.0f;
  int pings = 0;
  // The table ties message names to member functions, with or without an argument. It is static,
  // so it is built once, shared by the instances and still valid after the reference is returned.
  const ReceiverTable& Receivers() const override {
    static const ReceiverTable table = {On("Ping", &Receiving::Ping), On("Value", &Receiving::Value)};
    return table;
  }
  void Ping() { ++pings; }
  void Value(float value) { lastValue = value; }
};

TEST_F(LifecycleTest, SendMessageCallsReceiversByNameAndLogsUnknownNames) {
  GameObject& object = GameObject::Create("target");
  Receiving& receiving = object.AddComponent<Receiving>();
  EXPECT_TRUE(object.SendMessage("Ping"));
  EXPECT_TRUE(object.SendMessage("Value", 2.5f));
  EXPECT_EQ(receiving.pings, 1);
  EXPECT_FLOAT_EQ(receiving.lastValue, 2.5f);
  Log::Capture capture;
  // The empty braces stand for no argument, and the last string is context that goes into the log
  // line in parentheses. An unknown name is reported and returns false, it doesn't throw.
  EXPECT_FALSE(object.SendMessage("Nope", {}, "clip idle"));
  EXPECT_TRUE(capture.Contains("Nope has no receiver on target (clip idle)"));
}

}  // namespace
}  // namespace engine
