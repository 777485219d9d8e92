#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/data/GameConfigMgr.h"
#include "game/sdk/AnalyticsService.h"
#include "game/shell/Util.h"
#include "game/ui/panels/PanelComponents.h"
#include "tests/game/sdk/SdkTestSupport.h"

namespace panel_test {

// What every side-panel test starts from: the shipped configuration loaded
// for a new player, recording analytics, and a canvas whose panel root
// holds the panels the test opens. Skips when the run does not name the
// build's assets (the panels' layouts live there).
class PanelTest : public tapbrawl_test::AdvertLayerTest {
 protected:
  void SetUp() override {
    AdvertLayerTest::SetUp();
    game::RegisterPanelComponents();
    if (!HaveAssets()) FAIL() << "TAPBRAWL_ASSETS is not set";
    game::AnalyticsService::Install(std::make_unique<sdk_test::RecordingAnalytics>(analytics));
    game::GameConfigMgr::getInstance().Init();
    engine::GameObject& canvas = engine::GameObject::Create("Canvas", std::make_unique<engine::RectTransform>(), nullptr);
    canvas.AddComponent<engine::Canvas>();
    panelRoot = engine::RefTo(&Rect("panelRoot", &canvas.transform(), {0.0f, 0.0f}, {0.0f, 0.0f}));
    Stretch(*panelRoot);
    game::util::Util::SetRootPanel(engine::RefTo(&panelRoot->transform()));
  }
  void TearDown() override {
    game::AnalyticsService::Install(nullptr);
    AdvertLayerTest::TearDown();
  }

  // A rectangle node centred on `centre` (canvas pixels when its parent
  // spans the canvas) of `size`, anchored at its parent's lower-left corner.
  static engine::GameObject& Rect(const std::string& name, engine::Transform* parent, glm::vec2 centre, glm::vec2 size) {
    auto rect = std::make_unique<engine::RectTransform>();
    rect->anchorMin = rect->anchorMax = glm::vec2(0.0f);
    rect->anchoredPosition = centre;
    rect->sizeDelta = size;
    return engine::GameObject::Create(name, std::move(rect), parent);
  }
  static void Stretch(engine::GameObject& node) {
    auto& rect = static_cast<engine::RectTransform&>(node.transform());
    rect.anchorMin = glm::vec2(0.0f);
    rect.anchorMax = glm::vec2(1.0f);
    rect.sizeDelta = glm::vec2(0.0f);
  }
  static engine::RectTransform& RectOf(engine::GameObject& node) {
    return static_cast<engine::RectTransform&>(node.transform());
  }
  // The node at `path` below the UI root; fails the test when there is none.
  engine::GameObject& Node(const std::string& path) {
    engine::Transform* found = panelRoot->transform().Find(path);
    EXPECT_NE(found, nullptr) << "no node at " << path;
    if (!found) throw std::runtime_error("no node at " + path);
    return found->gameObject();
  }
  bool Shown(const std::string& path) { return Node(path).activeInHierarchy(); }

  // A tap as the script's `tap` makes it: press, release and click at a point.
  void TapAt(glm::vec2 point) {
    engine::EventSystem::Current().QueueTap(point);
    Frame();
  }
  // A tap at the centre of the node at `path`, as `tap PATH` does.
  void Tap(const std::string& path) { TapAt(RectOf(Node(path)).WorldRect().Center()); }
  // What `type PATH TEXT` does: select the field and type into it.
  void Type(const std::string& path, const std::string& text) {
    engine::EventSystem& events = engine::EventSystem::Current();
    events.SetSelected(&Node(path));
    events.QueueText(text);
    Frame();
  }

  game::GameConfigMgr& progress() { return game::GameConfigMgr::getInstance(); }

  std::shared_ptr<sdk_test::RecordingAnalytics::State> analytics =
      std::make_shared<sdk_test::RecordingAnalytics::State>();
  engine::Ref<engine::GameObject> panelRoot;
};

}  // namespace panel_test
