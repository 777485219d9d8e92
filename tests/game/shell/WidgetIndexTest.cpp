/*
 * Checks how widgets are looked up by node name below a panel and how authoring mistakes are
 * reported. The fixture builds one small panel tree, and every test makes its own WidgetIndex over
 * it. One table of faulty lookups is run twice, first in the default mode, which logs and gives
 * null, and then in the throwing mode, so both must produce the same messages.
 */
#include "game/shell/WidgetIndex.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {
namespace {

using OnError = WidgetIndex::OnError;

// A panel "Panel" whose widgets sit at different depths, with decoration
// nodes that share names ("frame") and a two-element array field "faces":
//   Panel / title (Text)
//         / card / frame / money (Text)
//                / faces0 (Image) / frame
//                / faces1 (Image)
//         / frame
//         / twice, twice (a name no field may use)
class WidgetIndexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.Scenes().CreateScene("t");
    panel = &Node("Panel", nullptr);
    Node("title", panel).AddComponent<engine::Text>();
    engine::GameObject& card = Node("card", panel);
    Node("money", &Node("frame", &card)).AddComponent<engine::Text>();
    engine::GameObject& first = Node("faces0", &card);
    first.AddComponent<engine::Image>();
    Node("frame", &first);
    Node("faces1", &card).AddComponent<engine::Image>();
    Node("frame", panel);
    Node("twice", panel);
    Node("twice", panel);
    // Anything logged while the tree was built is dropped, because the tests count lines or expect
    // none.
    log.Clear();
  }

  static engine::GameObject& Node(const std::string& name, engine::GameObject* parent) {
    return engine::GameObject::Create(name, std::make_unique<engine::RectTransform>(),
                                      parent ? &parent->transform() : nullptr);
  }

  engine::Application app;
  engine::Log::Capture log;
  engine::GameObject* panel = nullptr;
};

TEST_F(WidgetIndexTest, FindsEachWidgetByItsNameAtAnyDepth) {
  const WidgetIndex w(*panel, "Panel", OnError::kThrow);
  engine::Ref<engine::Text> title = w.Get<engine::Text>("title");
  engine::Ref<engine::Text> money = w.Get<engine::Text>("money");
  ASSERT_TRUE(title && money);
  EXPECT_EQ(title->gameObject().name(), "title");
  EXPECT_EQ(money->gameObject().transform().Path(), "Panel/card/frame/money");

  // An array field is matched by name plus index, counted from 0, so "faces" with a count of 2
  // asks for faces0 and faces1.
  const auto faces = w.Components<engine::Image>("faces", 2);
  ASSERT_EQ(faces.size(), 2u);
  EXPECT_EQ(faces[0]->gameObject().name(), "faces0");
  EXPECT_EQ(faces[1]->gameObject().name(), "faces1");
  const auto nodes = w.Nodes("faces", 2);
  EXPECT_EQ(nodes[1].Get(), &faces[1]->gameObject());
  // Three nodes are called "frame" and two "twice", but a duplicate counts as an error only when
  // that name is asked for.
  EXPECT_TRUE(log.Lines().empty()) << "decoration nodes may share a name that no field uses";
}

struct Fault {
  const char* what;
  // Performs the faulty lookup and returns true if the result is null; in throwing mode it leaves
  // by exception instead.
  std::function<bool(const WidgetIndex&)> bindsNothing;
  const char* message;
};

const Fault kFaults[] = {
    {"a field with no node", [](const WidgetIndex& w) { return !w.Node("msg"); },
     "Panel: widget 'msg' is not in the layout"},
    {"a name on two nodes", [](const WidgetIndex& w) { return !w.Node("twice"); },
     "Panel: widget 'twice' names more than one node"},
    {"the panel's own root", [](const WidgetIndex& w) { return !w.Node("Panel"); },
     "Panel: widget 'Panel' is not in the layout"},
    {"a node of another kind", [](const WidgetIndex& w) { return !w.Get<engine::Image>("title"); },
     "Panel: widget 'title' has no component of the expected kind"},
    {"an array one element short",
     [](const WidgetIndex& w) {
       const auto faces = w.Components<engine::Image>("faces", 3);
       // The result keeps the requested length with a null in the missing slot, so faces[2] can be
       // tested and the first two elements stay usable.
       return faces.size() == 3 && faces[0] && faces[1] && !faces[2];
     },
     "Panel: widget 'faces2' is not in the layout"},
};

TEST_F(WidgetIndexTest, AScreenLogsEachAuthoringErrorAndLeavesThatWidgetNull) {
  const WidgetIndex w(*panel, "Panel");
  for (const Fault& fault : kFaults) {
    // Cleared for each row, so the exact count of one line belongs to this fault alone.
    log.Clear();
    EXPECT_TRUE(fault.bindsNothing(w)) << fault.what;
    ASSERT_EQ(log.Lines().size(), 1u) << fault.what;
    EXPECT_EQ(log.Lines()[0].level, engine::Log::Level::Error) << fault.what;
    EXPECT_EQ(log.Lines()[0].text, fault.message) << fault.what;
  }
}

TEST_F(WidgetIndexTest, APanelThrowsEachAuthoringErrorAsAPrefabError) {
  // Built outside the try block, so the duplicate names in the tree must not make the constructor
  // throw; only the lookups may.
  const WidgetIndex w(*panel, "Panel", OnError::kThrow);
  for (const Fault& fault : kFaults) {
    try {
      fault.bindsNothing(w);
      // Reached only when the lookup did not throw. It records a failure without stopping, so the
      // remaining rows still run.
      ADD_FAILURE() << "no error for " << fault.what;
    } catch (const engine::PrefabError& error) {
      EXPECT_EQ(std::string(error.what()), fault.message) << fault.what;
    }
  }
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace game
