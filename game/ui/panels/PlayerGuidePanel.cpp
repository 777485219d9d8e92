#include "game/ui/panels/PlayerGuidePanel.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/GameConfigMgr.h"
#include "game/shell/Util.h"
#include "game/shell/WidgetIndex.h"
#include "game/ui/panels/LanguageText.h"

namespace game {

using engine::Log;
using engine::RectTransform;
using util::Util;

namespace {

// The instruction box: how far it keeps from the window and the screen's
// edges, and the room around its text.
constexpr float kBoxGap = 104.0f;  // room for the pointer between box and window
constexpr float kBoxMargin = 24.0f;
constexpr float kBoxPadding = 56.0f;
constexpr float kBoxMinHeight = 120.0f;
// How far the boss step's hint keeps from the text box.
constexpr float kHintGap = 48.0f;
// How far the box's pointer may sit from the box's centre.
constexpr float kPointerReach = 250.0f;
constexpr float kBob = 14.0f;  // how far the pointers and the hand bob

bool Overlaps(const RectTransform::CanvasRect& a, const RectTransform::CanvasRect& b) {
  return a.min.x < b.min.x + b.size.x && b.min.x < a.min.x + a.size.x && a.min.y < b.min.y + b.size.y &&
         b.min.y < a.min.y + a.size.y;
}

void Show(const engine::Ref<engine::GameObject>& node, bool shown) {
  if (node) node->SetActive(shown);
}

// Gives null both for an empty reference and for a node whose transform is not a RectTransform, so
// callers need one test.
RectTransform* RectOf(const engine::Ref<engine::GameObject>& node) {
  return node ? dynamic_cast<RectTransform*>(&node->transform()) : nullptr;
}

RectTransform* RectOf(engine::Transform* transform) { return dynamic_cast<RectTransform*>(transform); }

// Gives `rect` the size `size` and puts its centre on the canvas point
// `centre`, whatever its anchors and pivot.
void FitCentred(RectTransform& rect, glm::vec2 centre, glm::vec2 size) {
  rect.SetSize(size);
  glm::vec2 local = centre;
  glm::vec2 parentSize = RectTransform::CanvasSize();
  if (const RectTransform* parent = RectOf(rect.parent())) {
    parent->CanvasToLocal(centre, local);
    parentSize = parent->rectSize();
  }
  // The point that anchoredPosition counts from: for stretched anchors it lies between them at the
  // pivot's share, for anchors that coincide it is the anchor itself.
  const glm::vec2 anchorPoint =
      rect.anchorMin * parentSize + (rect.anchorMax - rect.anchorMin) * parentSize * rect.pivot;
  // Moves from the wanted centre to the pivot, then makes it relative to the anchor point. On one
  // axis, with a parent 1000 wide, anchors at 0.5, pivot 0, size 200 and centre 600, the pivot
  // belongs at 500 and the result is 500 - 500 = 0. Subtracting localPosition keeps an offset
  // stored there from shifting the rectangle.
  rect.anchoredPosition =
      local - (glm::vec2(0.5f) - rect.pivot) * size - anchorPoint - glm::vec2(rect.localPosition());
}

std::string VectorText(glm::vec2 v) { return fmt::format("({:.1f}, {:.1f})", v.x, v.y); }

// Bobs `node` up and down by `distance` without end (ends with the panel).
void Bob(engine::Transform* node, float distance) {
  if (!node) return;
  // PlacePointer may call this again for the same node; without the kill and the reset to zero, an
  // old bob would go on beside the new one or leave its offset behind.
  engine::Tweens::KillAll(*node);
  node->localPosition(glm::vec3(0.0f));
  engine::Tweens::DOLocalMoveY(*node, distance, 0.45f)
      .SetEase(engine::Ease::InOutSine)
      .SetLoops(-1, engine::LoopType::Yoyo);
}

}  // namespace

void PlayerGuidePanel::Load(const engine::Fields& fields) {
  const WidgetIndex w(gameObject(), fields.Where(), WidgetIndex::OnError::kThrow);
  maskImg = w.Node("maskImg");
  target = w.Node("target");
  msgTxt = w.Get<engine::Text>("msgTxt");
  huiBg = w.Node("huiBg");
  djpmTarget = w.Node("djpmTarget");
  djpmGo = w.Node("djpmGo");
  bossTarget = w.Node("bossTarget");
  bossClick = w.Node("bossClick");
  msgRoot = w.Node("msgRoot");
}

void PlayerGuidePanel::Awake() {
  Util::AddPermeateClickListener(target.Get(), [this] { OnNextClick(); });
  Util::AddPermeateClickListener(djpmTarget.Get(), [this] { OnNextClick(); });
  // Unlike the two areas above, this one uses the plain listener, so the boss step does not ask
  // for its tap to be passed to the widgets beneath.
  Util::AddClickListener(bossClick.Get(), [this] { OnNextClick(); });

  if (GameConfigMgr::getInstance().CurrLanguageType() == LanguageType::en) {
    for (const char* path : {"djpmGo/tip", "bossClick/tip"}) {
      engine::Transform* tip = transform().Find(path);
      if (auto* image = tip ? tip->gameObject().GetComponent<engine::Image>() : nullptr) {
        Util::SetSprite(*image, "mainui_dianjipingmu_en", "icon");
      }
    }
  }
  Bob(transform().Find("djpmGo/hand"), kBob);
  if (engine::Transform* badge = transform().Find("bossTarget/badge")) {
    engine::Tweens::DOScale(*badge, 1.15f, 0.6f).SetEase(engine::Ease::InOutSine).SetLoops(-1, engine::LoopType::Yoyo);
  }
}

void PlayerGuidePanel::LoadDataAndShow(int idx, std::function<void()> callback) {
  Log::Info("LoadDataAndShow.idx=" + std::to_string(idx));
  ShowTapAreas(idx);
  this->callback = std::move(callback);
  this->idx = idx;
  // Step 2 has no widget to highlight, so SetUi is skipped, and with it the placing of the window
  // and the text box.
  if (idx != 2) SetUi();
}

void PlayerGuidePanel::LoadDataAndShow(int idx, std::function<void(double)> callback) {
  ShowTapAreas(idx);
  callbackRags = std::move(callback);
  this->idx = idx;
  if (idx != 2) SetUi();
}

void PlayerGuidePanel::ShowBoss(int idx, engine::GameObject* bossSlider, engine::GameObject* /*bossGuide*/,
                                std::function<void()> callback) {
  Log::Info("ShowBoss.idx=" + std::to_string(idx));
  this->callback = std::move(callback);
  this->idx = idx;
  Show(maskImg, true);
  Show(huiBg, true);
  Show(target, false);
  Show(djpmTarget, false);
  Show(djpmGo, false);

  const RectTransform* slider = bossSlider ? RectOf(&bossSlider->transform()) : nullptr;
  const glm::vec2 position = slider ? slider->WorldRect().Center() : glm::vec2(0.0f);
  const glm::vec2 size = slider ? slider->rectSize() : glm::vec2(0.0f);
  if (slider) {
    PlaceWindow(position, size);
  } else {
    Log::Warn("ShowBoss: no boss progress bar to highlight");
  }
  ShowStepText();
  Log::Info("bossTarget.true");
  Show(bossTarget, true);
  Show(bossClick, true);
  PlaceBossHint();

  const auto& steps = GameConfigMgr::getInstance().GetPlayerGuideMsg();
  const bool known = steps && idx >= 1 && idx <= static_cast<int>(steps->size());
  LogPlacement(known ? (*steps)[idx - 1].targetUi : std::string(), position, size);
}

void PlayerGuidePanel::OnNextClick() {
  if (done_) return;
  // Set before the completion runs, so an action that leads back here finds the step already done.
  done_ = true;
  // The press of a tap gets here first; unbinding now leaves nothing for its
  // release and click, which arrive before the panel is gone at the end of
  // the frame, to run or to pass through.
  ClearTaps();
  if (callbackRags) callbackRags(idx == 2 ? kFirstBlowStrength : kGuidedBlowStrength);
  if (callback) callback();
  engine::Destroy(gameObject());
}

std::string PlayerGuidePanel::GetEnglishId(int idx) {
  switch (idx) {
    case 1: return "22";
    case 2: return "21";
    case 3: return "17";
    case 4: return "23";
    case 5: return "50";
    default: return "0";
  }
}

// Step 3, for example, shows target and djpmTarget without the dark panes, while step 2 shows
// djpmTarget and its hint alone. maskImg is not touched here.
void PlayerGuidePanel::ShowTapAreas(int step) {
  Show(bossTarget, false);
  Show(bossClick, false);
  Show(target, step != 2);
  Show(huiBg, step == 1 || step == 4);
  Show(djpmTarget, step == 2 || step == 3);
  Show(djpmGo, step == 2);
}

void PlayerGuidePanel::SetUi() {
  const auto& steps = GameConfigMgr::getInstance().GetPlayerGuideMsg();
  if (!steps || idx < 1 || idx > static_cast<int>(steps->size())) {
    Log::Warn("PlayerGuidePanel.SetUi: no guide step idx=" + std::to_string(idx));
    // A step that cannot be highlighted still shows its text, so the player can read it and tap
    // on.
    ShowStepText();
    return;
  }
  const std::string& path = (*steps)[idx - 1].targetUi;
  engine::Transform* root = Util::RootPanel().Get();
  const RectTransform* widget = root ? RectOf(root->Find(path)) : nullptr;
  if (!widget) {
    Log::Warn("PlayerGuidePanel.SetUi: no widget to highlight at ui=" + path);
    ShowStepText();
    return;
  }
  const glm::vec2 widgetSize = widget->rectSize();
  glm::vec2 size = widgetSize;
  // A widget stretched to nothing across still gets a visible highlight.
  if (size.x <= 0.0f) size.x = RectTransform::CanvasSize().x;
  const glm::vec2 position = widget->WorldRect().Center();
  PlaceWindow(position, size);
  ShowStepText();
  // Logs the widget's own size, not the width that may have been replaced by the canvas width.
  LogPlacement(path, position, widgetSize);
}

void PlayerGuidePanel::PlaceWindow(glm::vec2 centre, glm::vec2 size) {
  for (const auto* node : {&maskImg, &huiBg, &target, &bossTarget}) {
    if (RectTransform* rect = RectOf(*node)) FitCentred(*rect, centre, size);
  }
  // Kept as lower corner and size: centre (500, 300) with size (200, 100) gives the corner (400,
  // 250).
  window_ = RectTransform::CanvasRect{centre - size * 0.5f, size};
}

void PlayerGuidePanel::ShowStepText() {
  if (!msgTxt) return;
  if (std::optional<std::string> text = CurrentLanguageText(GetEnglishId(idx))) msgTxt->text(*text);
  // Runs after the text is set, because the box's height follows from the text's preferred height.
  // With no language entry the box is fitted to the text already there.
  PlaceTextBox();
}

void PlayerGuidePanel::PlaceTextBox() {
  RectTransform* box = RectOf(msgRoot);
  RectTransform* label = msgTxt ? msgTxt->rectTransform() : nullptr;
  if (!box || !label) return;
  const bool hasText = !msgTxt->text().empty();
  msgRoot->SetActive(hasText);
  if (!hasText) return;

  const glm::vec2 canvas = RectTransform::CanvasSize();
  const glm::vec2 size{box->rectSize().x, std::max(kBoxMinHeight, msgTxt->preferredHeight() + kBoxPadding)};
  glm::vec2 centre = canvas * 0.5f;
  // The box sits on the roomier side of the window, its pointer towards it,
  // and further out where the screen's words would lie under it.
  const bool above = !window_ || window_->Center().y < canvas.y * 0.5f;
  float beyondGap = 0.0f;
  if (window_) {
    const float nearest = above ? window_->min.y + window_->size.y + kBoxGap + size.y * 0.5f
                                : window_->min.y - kBoxGap - size.y * 0.5f;
    centre.y = ClearOfWords({centre.x, nearest}, size, above ? 1.0f : -1.0f);
    centre.y = std::clamp(centre.y, size.y * 0.5f + kBoxMargin, canvas.y - size.y * 0.5f - kBoxMargin);
    beyondGap = std::max(0.0f, std::fabs(centre.y - nearest));
  }
  FitCentred(*box, centre, size);
  FitCentred(*label, centre, {label->rectSize().x, size.y - kBoxPadding});
  textBox_ = RectTransform::CanvasRect{centre - size * 0.5f, size};
  PlacePointer(*box, centre, above, beyondGap);
}

float PlayerGuidePanel::ClearOfWords(glm::vec2 centre, glm::vec2 size, float away) const {
  const engine::Transform* root = Util::RootPanel().Get();
  const engine::Transform* screen = root ? root->Find("mainuiPanel") : nullptr;
  if (!screen) return centre.y;
  std::vector<RectTransform::CanvasRect> words;
  for (const engine::Text* text : screen->gameObject().GetComponentsInChildren<engine::Text>()) {
    if (text->text().empty()) continue;
    const RectTransform::CanvasRect ink = text->InkRect();
    // The highlighted widget's own words are meant to be read through the window.
    if (!window_ || !window_->Contains(ink.Center())) words.push_back(ink);
  }
  // Each word under the box pushes it past that word, away from the window.
  for (std::size_t pass = 0; pass <= words.size(); ++pass) {
    const RectTransform::CanvasRect boxRect{centre - size * 0.5f, size};
    const auto covered = std::find_if(words.begin(), words.end(), [&](const RectTransform::CanvasRect& word) {
      return Overlaps(boxRect, word);
    });
    if (covered == words.end()) break;
    centre.y = away > 0.0f ? covered->min.y + covered->size.y + kBoxMargin + size.y * 0.5f
                           : covered->min.y - kBoxMargin - size.y * 0.5f;
  }
  return centre.y;
}

void PlayerGuidePanel::PlaceBossHint() {
  RectTransform* hint = bossClick ? RectOf(bossClick->transform().Find("tip")) : nullptr;
  if (!hint || !textBox_ || !window_) return;
  const glm::vec2 size = hint->rectSize();
  const glm::vec2 canvas = RectTransform::CanvasSize();
  // The box lies between the window and the hint: the hint goes on the box's far side.
  const bool boxAboveWindow = textBox_->Center().y > window_->Center().y;
  float y = boxAboveWindow ? textBox_->min.y + textBox_->size.y + kHintGap + size.y * 0.5f
                           : textBox_->min.y - kHintGap - size.y * 0.5f;
  y = std::clamp(y, size.y * 0.5f + kBoxMargin, canvas.y - size.y * 0.5f - kBoxMargin);
  FitCentred(*hint, {canvas.x * 0.5f, y}, size);
}

void PlayerGuidePanel::PlacePointer(RectTransform& box, glm::vec2 boxCentre, bool boxAbove, float beyondGap) {
  RectTransform* pointer = RectOf(box.Find("pointer"));
  if (!pointer) return;
  pointer->gameObject().SetActive(window_.has_value());
  if (!window_) return;
  // Pivot at the arrow's tail; turned round, it points up out of the box's top.
  pointer->anchorMin = pointer->anchorMax = glm::vec2(0.5f, boxAbove ? 0.0f : 1.0f);
  pointer->pivot = glm::vec2(0.5f, 1.0f);
  // A box moved further out keeps its pointer beside the window.
  pointer->anchoredPosition = {std::clamp(window_->Center().x - boxCentre.x, -kPointerReach, kPointerReach),
                               boxAbove ? -beyondGap : beyondGap};
  pointer->localEulerAngles({0.0f, 0.0f, boxAbove ? 0.0f : 180.0f});
  Bob(pointer, boxAbove ? -kBob : kBob);
}

void PlayerGuidePanel::LogPlacement(const std::string& path, glm::vec2 position, glm::vec2 size) const {
  Log::Info("LoadDataAndShow.idx=" + std::to_string(idx) + ",ui=" + path);
  Log::Info("LoadDataAndShow.uipos=" + VectorText(position));
  Log::Info("LoadDataAndShow.sizeDelta=" + VectorText(size));
}

void PlayerGuidePanel::ClearTaps() {
  Util::AddPermeateClickListener(target.Get(), {});
  Util::AddPermeateClickListener(djpmTarget.Get(), {});
  Util::AddClickListener(bossClick.Get(), {});
}

}  // namespace game
