#include <string>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

class Marker : public Component {
 public:
  int value = 7;
};

class RefTest : public ::testing::Test {
 protected:
  void SetUp() override { app.Scenes().CreateScene("test"); }
  void Frame() { app.RunFrame(1.0f / 60.0f); }

  // What a use of `use` throws, or "" when it does not.
  template <class Use>
  static std::string Failure(Use use) {
    try {
      use();
    } catch (const DeadRefError& error) {
      return error.what();
    }
    return "";
  }

  Application app;
  Log::Capture log;
};

TEST_F(RefTest, ALiveRefReachesItsObject) {
  GameObject& object = GameObject::Create("alive");
  Ref<Marker> marker = RefTo(object.AddComponent<Marker>());
  EXPECT_EQ(marker->value, 7);
  EXPECT_EQ((*marker).value, 7);
  EXPECT_EQ(Ref<Component>(marker).Get(), marker.Get());  // upcast keeps the object
}

// The object is destroyed in several ways; every later use throws a message
// that names the object it was, and says so in the log.
TEST_F(RefTest, UsingARefAfterItsObjectDiesFailsNamingTheObject) {
  struct Case {
    const char* how;
    void (*destroy)(GameObject& object, Marker& marker);
    bool objectDies;
  };
  const Case cases[] = {
      {"the object at the end of the frame", [](GameObject& object, Marker&) { Destroy(object); }, true},
      {"its parent", [](GameObject& object, Marker&) { Destroy(object.transform().parent()->gameObject()); }, true},
      {"only the component", [](GameObject&, Marker& marker) { Destroy(marker); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    log.Clear();
    GameObject& parent = GameObject::Create("holder");
    GameObject& object = GameObject::Create("powerTouch", &parent.transform());
    Marker& component = object.AddComponent<Marker>();
    Ref<Marker> marker = RefTo(component);
    Ref<GameObject> node = RefTo(object);
    c.destroy(object, component);
    Frame();

    ASSERT_FALSE(marker);
    EXPECT_EQ(marker.Get(), nullptr);  // Get stays the quiet way to ask
    const std::string arrow = Failure([&] { (void)marker->value; });
    EXPECT_NE(arrow.find("Marker"), std::string::npos) << arrow;
    EXPECT_NE(arrow.find("'powerTouch'"), std::string::npos) << arrow;
    EXPECT_EQ(Failure([&] { (void)(*marker).value; }), arrow);
    EXPECT_TRUE(log.Contains(arrow));
    EXPECT_EQ(!node, c.objectDies);
    if (c.objectDies) {
      EXPECT_NE(Failure([&] { (void)node->name(); }).find("'powerTouch'"), std::string::npos);
    }
  }
}

TEST_F(RefTest, UsingARefThatNeverHadAnObjectFails) {
  Ref<Marker> empty;
  EXPECT_NE(Failure([&] { (void)empty->value; }).find("without an object"), std::string::npos);
  Ref<Marker> fromNull(static_cast<Marker*>(nullptr));
  EXPECT_FALSE(fromNull);
  EXPECT_NE(Failure([&] { (void)fromNull->value; }), "");
}

// A slot freed by a dead object and taken by a new one must not lend the
// new object's identity (or name) to the old Ref.
TEST_F(RefTest, ARefToARecycledSlotStaysDead) {
  GameObject& first = GameObject::Create("first");
  Ref<GameObject> old = RefTo(first);
  Destroy(first);
  Frame();
  GameObject& second = GameObject::Create("second");
  EXPECT_FALSE(old);
  EXPECT_TRUE(RefTo(second));
  const std::string failure = Failure([&] { (void)old->name(); });
  EXPECT_NE(failure, "");
  EXPECT_EQ(failure.find("second"), std::string::npos) << failure;
}

}  // namespace
}  // namespace engine
