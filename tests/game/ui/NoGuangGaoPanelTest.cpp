/*
 * Opens the no-video notice through the game's own loader and checks its lifetime, its language
 * and its opaque card. The panel components are registered before a layout is loaded, and the
 * tests fail at set-up when the assets are not configured.
 */
#include "engine/ui/Image.h"
#include "tests/game/sdk/SdkTestSupport.h"

#include "game/ui/panels/PanelComponents.h"
#include "game/ui/panels/PanelOpener.h"

namespace sdk_test {
namespace {

class NoGuangGaoPanelTest : public SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    game::RegisterPanelComponents();
    if (!HaveAssets()) FAIL() << "TAPBRAWL_ASSETS is not set";
  }
  engine::Ref<engine::GameObject> Open() { return engine::RefTo(game::util::Util::LoadUi("NoGuangGaoPanel")); }
};

// The second notice opens one second after the first. At 1.95 s both are up; at 2.05 s the first
// is gone while the second is 1.05 s old; at 3.05 s the second has gone too. A shared timer would
// remove them together. The references turn false once their object is destroyed.
TEST_F(NoGuangGaoPanelTest, GoesAwayByItselfAfterTwoSecondsEachOnItsOwnTimer) {
  engine::Ref<engine::GameObject> first = Open();
  ASSERT_TRUE(first);
  Seconds(1.0f);
  engine::Ref<engine::GameObject> second = Open();
  EXPECT_EQ(Notices(), 2);
  Seconds(0.95f);
  EXPECT_TRUE(first) << "still up just before two seconds";
  Seconds(0.1f);
  EXPECT_FALSE(first);
  EXPECT_TRUE(second);
  Seconds(1.0f);
  EXPECT_FALSE(second);
  EXPECT_EQ(Notices(), 0);
}

TEST_F(NoGuangGaoPanelTest, ShowsTheTextOfTheCurrentLanguage) {
  for (auto language : {game::LanguageType::ch, game::LanguageType::en}) {
    const bool english = language == game::LanguageType::en;
    // Set before the panel opens, as the notice is expected to pick its text when it is built.
    game::GameConfigMgr::getInstance().CurrLanguageType(language);
    engine::GameObject* panel = Open().Get();
    ASSERT_NE(panel, nullptr);
    const engine::Transform* ch = panel->transform().Find("bg/tip_ch");
    const engine::Transform* en = panel->transform().Find("bg/tip_en");
    ASSERT_TRUE(ch && en);
    EXPECT_EQ(ch->gameObject().activeInHierarchy(), !english);
    EXPECT_EQ(en->gameObject().activeInHierarchy(), english);
  }
}

// A see-through card let the opponent's speech bubble show behind the notice.
TEST_F(NoGuangGaoPanelTest, TheCardHidesWhatLiesBeneathIt) {
  engine::GameObject* panel = Open().Get();
  ASSERT_NE(panel, nullptr);
  const engine::Transform* card = panel->transform().Find("bg");
  ASSERT_NE(card, nullptr);
  const auto* image = card->gameObject().GetComponent<engine::Image>();
  ASSERT_NE(image, nullptr);
  EXPECT_FLOAT_EQ(image->color().a, 1.0f);
}

}  // namespace
}  // namespace sdk_test
