/*
 * Builds the advert's screen, counts it down and tells the host how it ended. Open assembles the
 * nodes under one root and hands the running time to the component, and Update then lowers it
 * frame by frame. Running out leads to AdHost::Reward, a tap on the close control to
 * AdHost::Close. The overlay destroys itself only when no AdHost is installed.
 */
#include "host/AdOverlay.h"

#include <cmath>
#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/data/GameConfigMgr.h"
#include "host/AdHost.h"

namespace host {
namespace {

using engine::GameObject;
using engine::RectTransform;

// A node with a rectangle anchored at `anchor`, `pos` from it, of `size`.
GameObject& Node(const char* name, engine::Transform* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
  auto rect = std::make_unique<RectTransform>();
  // With both anchors and the pivot on one point, sizeDelta is the node's full size and pos the
  // offset between matching points. The close control, at (1, 1) with (-40, -40), has its top
  // right corner 40 units in from the root's.
  rect->anchorMin = rect->anchorMax = rect->pivot = anchor;
  rect->anchoredPosition = pos;
  rect->sizeDelta = size;
  return GameObject::Create(name, std::move(rect), parent);
}

engine::Text& Label(GameObject& node, const std::string& text, int size) {
  auto& label = node.AddComponent<engine::Text>();
  label.text(text);
  label.fontSize(size);
  label.alignment(engine::TextAnchor::MiddleCenter);
  // Labels stay out of hit testing, so a tap on the words goes to what lies behind them.
  label.raycastTarget(false);
  return label;
}

// The stand-in speaks the game's language, as a phone's advert would speak the phone's.
std::string Title(bool video) {
  const bool english = game::GameConfigMgr::getInstance().CurrLanguageType() == game::LanguageType::en;
  if (video) return english ? "VIDEO ADVERT" : "视频广告";
  return english ? "INTERSTITIAL" : "插屏广告";
}

}  // namespace

engine::Ref<engine::GameObject> AdOverlay::Open(bool video, float seconds) {
  auto rect = std::make_unique<RectTransform>();
  rect->anchorMin = glm::vec2(0.0f);
  rect->anchorMax = glm::vec2(1.0f);
  // Anchors in opposite corners with no extra size stretch the root over its whole parent area.
  rect->sizeDelta = glm::vec2(0.0f);
  GameObject& root = GameObject::Create("AdHostOverlay", std::move(rect), nullptr,
                                        &engine::Application::Current().Scenes().PersistentScene());
  auto& canvas = root.AddComponent<engine::Canvas>();
  canvas.sortingOrder(kSortingOrder);
  // A raycast target over everything: the game beneath takes no taps.
  root.AddComponent<engine::Image>().color(glm::vec4(0.02f, 0.02f, 0.05f, 0.92f));

  GameObject& title = Node("title", &root.transform(), {0.5f, 0.5f}, {0.0f, 120.0f}, {640.0f, 120.0f});
  Label(title, Title(video), 48).color(glm::vec4(1.0f, 0.82f, 0.29f, 1.0f));

  GameObject& countdown = Node("countdown", &root.transform(), {0.5f, 0.5f}, {0.0f, -60.0f}, {300.0f, 160.0f});
  GameObject& close = Node("close", &root.transform(), {1.0f, 1.0f}, {-40.0f, -40.0f}, {96.0f, 96.0f});
  close.AddComponent<engine::Image>().sprite(engine::Sprite::Shared("ui/atlas/icon/mainui_guanbi_btn"));
  // The host is looked up at the tap and not captured, so the listener holds no pointer that could
  // outlive it.
  close.AddComponent<engine::Button>().onClick().AddListener([] {
    if (AdHost* host = AdHost::Current()) host->Close();
  });

  auto& overlay = root.AddComponent<AdOverlay>();
  // Must be set before the first Update: the default of 0 would count the advert as watched at
  // once.
  overlay.remaining_ = seconds;
  overlay.countdown_ = engine::RefTo(&Label(countdown, "", 120));
  overlay.ShowRemaining();
  return engine::RefTo(&root);
}

void AdOverlay::Update() {
  remaining_ -= engine::Time::unscaledDeltaTime();
  if (remaining_ > 0.0f) {
    ShowRemaining();
    return;
  }
  // The host destroys this overlay while taking the advert down.
  if (AdHost* host = AdHost::Current()) {
    host->Reward();
  } else {
    engine::Destroy(gameObject());
  }
}

void AdOverlay::ShowRemaining() {
  // Rounded up, so 4.2 seconds left reads 5 and the last fraction of a second still reads 1.
  if (engine::Text* text = countdown_.Get()) text->text(std::to_string(static_cast<int>(std::ceil(remaining_))));
}

}  // namespace host
