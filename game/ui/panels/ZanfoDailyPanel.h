#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

// The first-launch intro: the front page of a boxing paper with a headline,
// a short story and a "let me" button. Start-up opens it instead of the main
// screen on the very first launch; the button brings the main screen up
// (SHOW_MAINUI) and closes the intro. The layout carries the Chinese texts
// and pictures; in English they are replaced by language entries 14 (title),
// 15 (msg) and 16 (findPeople) and the English button picture.
//
// Layout nodes (below "ZanfoDailyPanel"): letMe (the button), letMe/letMeImg
// (its picture), title, msg, findPeople, over the picture "paper".
class ZanfoDailyPanel : public engine::Component {
 public:
  // The button's action: analytics "Guide_3", SHOW_MAINUI, then the panel
  // is destroyed. Only the first call does anything.
  void LetMe();

  // Binds each widget to the layout node named after it (WidgetIndex); a
  // missing one fails the panel's load.
  void Load(const engine::Fields& fields) override;

 protected:
  // Stores "show_daily", puts the English texts in place when due, binds the
  // button and sends "Guide_1" and "Guide_2".
  void Awake() override;

 private:
  void ShowEnglish();

  engine::Ref<engine::Button> letMe;
  engine::Ref<engine::Image> letMeImg;
  engine::Ref<engine::Text> title;
  engine::Ref<engine::Text> msg;
  engine::Ref<engine::Text> findPeople;
  bool left_ = false;  // the button was tapped; the panel is going
};

}  // namespace game
