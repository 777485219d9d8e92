#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "PanelTestSupport.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

// Panels bind their widgets by node name when they are built: a layout that
// lacks one of them is a broken panel, which is logged and never opens.
namespace panel_test {
namespace {

namespace fs = std::filesystem;

// Removes the node named `name` from the tree below `node`; false when there is none.
bool RemoveNode(nlohmann::json& node, const std::string& name) {
  if (!node.contains("children")) return false;
  nlohmann::json& children = node["children"];
  for (auto child = children.begin(); child != children.end(); ++child) {
    if ((*child)["name"] == name) {
      children.erase(child);
      return true;
    }
    if (RemoveNode(*child, name)) return true;
  }
  return false;
}

class PanelLayoutTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    shipped_ = engine::Resources::Root();
    damaged_ = fs::temp_directory_path() / ("tapbrawl-layouts-" + std::to_string(::getpid()));
    fs::create_directories(damaged_ / "ui" / "panel");
  }
  void TearDown() override {
    engine::Resources::SetRoot(shipped_);
    fs::remove_all(damaged_);
    PanelTest::TearDown();
  }

  // The asset root holds only the shipped layout of `panel` without its node `widget`.
  void DamageLayout(const std::string& panel, const std::string& widget) {
    nlohmann::json layout = nlohmann::json::parse(std::ifstream(shipped_ / "ui" / "panel" / (panel + ".json")));
    ASSERT_TRUE(RemoveNode(layout, widget)) << panel << " has no node " << widget;
    std::ofstream(damaged_ / "ui" / "panel" / (panel + ".json")) << layout.dump();
    engine::Resources::SetRoot(damaged_);
  }

  int SceneRoots() { return app.Scenes().GetActiveScene()->rootCount(); }

  fs::path shipped_, damaged_;
};

TEST_F(PanelLayoutTest, ALayoutWithoutOneOfItsWidgetsIsLoggedAndOpensNothing) {
  const struct {
    const char* panel;
    const char* widget;
  } cases[] = {
      {"HuiHeEndPanel", "money"},      {"HuiHeEndPanel", "winFaces3"},  // an array field's element
      {"KeepFightingPanel", "jixu"},   {"KongTouJiangLiPanel", "sp"},  {"PlayerGuidePanel", "msgTxt"},
      {"ZanfoDailyPanel", "letMeImg"}, {"GameCdkPanel", "closeBtn"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.panel) + " without " + c.widget);
    DamageLayout(c.panel, c.widget);
    const int roots = SceneRoots();
    log.Clear();
    EXPECT_EQ(game::util::Util::LoadUi(c.panel), nullptr);
    EXPECT_TRUE(log.Contains(std::string(c.panel) + ".json")) << "the error names the layout's file";
    EXPECT_TRUE(log.Contains("widget '" + std::string(c.widget) + "' is not in the layout"));
    EXPECT_TRUE(log.Contains("panel is null"));
    EXPECT_EQ(panelRoot->transform().childCount(), 0);
    EXPECT_EQ(SceneRoots(), roots) << "nothing half-built is left";
    engine::Resources::SetRoot(shipped_);
  }
}

}  // namespace
}  // namespace panel_test
