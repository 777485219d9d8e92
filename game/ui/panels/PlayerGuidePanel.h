#pragma once

#include <functional>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

// One step of the tutorial overlay. The opener loads the panel, shows a step
// with its completion action, and the panel highlights one widget of the main
// screen, shows the step's text, waits for one tap, runs the action and
// destroys itself. Steps: 1 start button, 2 tap anywhere (no highlight),
// 3 the power gauge, 4 the attribute area, 5 the boss progress bar.
//
// The taps on `target` and `djpmTarget` also reach the widgets beneath
// (press forwarded; the upgrade buttons are clicked through). The first tap
// completes the step and unbinds every tap area, so the release and click of
// the same tap, and any later tap before the panel is gone, do nothing and
// pass nothing through: one tap, one completion.
//
// Layout nodes (below the panel root "PlayerGuidePanel"): maskImg (the
// highlight window), huiBg (dark panes framing the window), target (tap area
// over the window, with its frame), bossTarget (frame and badge of the boss
// step), msgTxt (the instruction) over msgRoot (its box and pointer), djpmGo
// (tap-the-screen hint), djpmTarget (full-screen tap area), bossClick
// (full-screen tap area of the boss step). All are children of the root.
class PlayerGuidePanel : public engine::Component {
 public:
  // The strength of the step-2 blow: the single-precision 0.7, widened.
  static constexpr double kFirstBlowStrength = static_cast<double>(0.7f);
  // The strength of every other guided blow.
  static constexpr double kGuidedBlowStrength = 2.0;

  // Shows step `idx` with a completion action without argument (steps 1, 4).
  void LoadDataAndShow(int idx, std::function<void()> callback);
  // Shows step `idx` with a completion action that takes the blow's strength
  // (steps 2, 3).
  void LoadDataAndShow(int idx, std::function<void(double)> callback);
  // Shows the boss step over `bossSlider`; `bossGuide` is not used.
  void ShowBoss(int idx, engine::GameObject* bossSlider, engine::GameObject* bossGuide,
                std::function<void()> callback);
  // The tap handler of every tap area: runs the completion once, then
  // destroys the panel. Later calls do nothing.
  void OnNextClick();
  // The language id of step `idx`'s text: "22", "21", "17", "23", "50" for
  // steps 1 to 5, "0" for any other number.
  static std::string GetEnglishId(int idx);

  // Binds each widget to the layout node named after it (WidgetIndex); a
  // missing one fails the panel's load.
  void Load(const engine::Fields& fields) override;

 protected:
  // Binds the tap areas and starts the hints' bobbing.
  void Awake() override;

 private:
  // Shows the tap areas and backdrop that step `step` uses.
  void ShowTapAreas(int step);
  // Highlights the widget of the current step, found by its path below the
  // UI root, and shows the step's text.
  void SetUi();
  // Fits the window, its backdrop, the tap area and the boss frame to a
  // rectangle centred on the canvas point `centre`.
  void PlaceWindow(glm::vec2 centre, glm::vec2 size);
  // Shows the step's text in its box, beside the window.
  void ShowStepText();
  void PlaceTextBox();
  // Where the box's centre may go, starting at `centre` and moving away from
  // the window (`away` +1 up, -1 down) past every word of the main screen
  // that it would cover.
  float ClearOfWords(glm::vec2 centre, glm::vec2 size, float away) const;
  // Points the box's arrow at the window from the box's facing edge, or
  // `beyondGap` further out from it, beside the window.
  void PlacePointer(engine::RectTransform& box, glm::vec2 boxCentre, bool boxAbove, float beyondGap);
  // Puts the boss step's tap-the-screen hint past the text box, on the side
  // away from the window, where no other words lie.
  void PlaceBossHint();
  void LogPlacement(const std::string& path, glm::vec2 position, glm::vec2 size) const;
  // Unbinds every tap area.
  void ClearTaps();

  engine::Ref<engine::GameObject> maskImg;
  engine::Ref<engine::GameObject> target;
  engine::Ref<engine::Text> msgTxt;
  engine::Ref<engine::GameObject> huiBg;
  engine::Ref<engine::GameObject> djpmTarget;
  engine::Ref<engine::GameObject> djpmGo;
  engine::Ref<engine::GameObject> bossTarget;
  engine::Ref<engine::GameObject> bossClick;
  engine::Ref<engine::GameObject> msgRoot;  // the box behind msgTxt, with its pointer

  std::function<void()> callback;
  std::function<void(double)> callbackRags;
  int idx = 0;
  bool done_ = false;  // the step was completed; the panel is going
  std::optional<engine::RectTransform::CanvasRect> window_;  // the highlight, once placed
  std::optional<engine::RectTransform::CanvasRect> textBox_;  // the text box, once placed
};

}  // namespace game
