#pragma once

// The main screen's small helpers, shared by the screen (MainUiPanel) and
// its two parts, the lobby (MainLobby) and the fight overlay (FightOverlay).
// Only their files include this.

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/battle/DamageCalculation.h"
#include "game/data/ConfigUtil.h"
#include "game/data/GameConfigMgr.h"
#include "game/data/NumberText.h"
#include "game/sdk/ZanfoAndroidSdkMgr.h"
#include "game/shell/Util.h"
#include "game/ui/panels/PlayerGuidePanel.h"

namespace game::main_screen {

inline constexpr float kBoostPer = 1.5f;
inline constexpr float kWeakenWindow = 1.5f;
inline constexpr float kWeakenStrikeDelay = 0.3f;
inline constexpr float kVideoEffectDelay = 0.3f;
inline constexpr float kGuideFirstAngle = -40.0f;

inline GameConfigMgr& Progress() { return GameConfigMgr::getInstance(); }
inline DamageCalculation& Referee() { return DamageCalculation::getInstance(); }
inline ZanfoAndroidSdkMgr& Sdk() { return ZanfoAndroidSdkMgr::getInstance(); }

inline void SetShown(const engine::Ref<engine::GameObject>& node, bool shown) {
  if (node) node->SetActive(shown);
}
template <class T>
void SetShown(const engine::Ref<T>& widget, bool shown) {
  if (widget) widget->gameObject().SetActive(shown);
}
inline void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (text) text->text(value);
}
inline float ParseSeconds(const std::string& text) { return config::NumberText::ParseFloat(text).value_or(0.0f); }

// The English text of a language record, or nothing when it is missing.
inline std::optional<std::string> EnglishText(const std::string& id) {
  auto record = util::ConfigUtil::GetLanguageConfigById(Progress().CurrLanguageConfigs(), id);
  if (!record) return std::nullopt;
  return record->english;
}

inline void SetEnglishText(const engine::Ref<engine::Text>& text, const std::string& id) {
  if (auto english = EnglishText(id)) SetText(text, *english);
}

// A guide step: a fresh tutorial panel, or null (logged) when it cannot be opened.
inline PlayerGuidePanel* OpenGuide() {
  engine::GameObject* panel = util::Util::LoadUi("PlayerGuidePanel");
  PlayerGuidePanel* guide = panel ? panel->GetComponent<PlayerGuidePanel>() : nullptr;
  if (panel && !guide) engine::Log::Error("MainUiPanel: the PlayerGuidePanel layout carries no PlayerGuidePanel");
  return guide;
}

inline bool English() { return Progress().CurrLanguageType() == LanguageType::en; }

// Whether a tutorial step is up in front of the screen.
inline bool GuideOpen() {
  const engine::Ref<engine::Transform> root = util::Util::RootPanel();
  const engine::Transform* guide = root ? root->Find("PlayerGuidePanel") : nullptr;
  return guide && guide->gameObject().activeSelf();
}

// `action` for a tap or a guide step, doing nothing once the screen `host`
// (which owns whatever `action` touches) is gone.
inline std::function<void()> Later(engine::Component& host, std::function<void()> action) {
  return [alive = engine::RefTo(host), action = std::move(action)] {
    if (alive) action();
  };
}

inline float AirdropSeconds() {
  const auto& attribute = Progress().GetPlayerDefaultAttribute();
  return attribute ? ParseSeconds(attribute->Airdrop_package_time) : 0.0f;
}

}  // namespace game::main_screen
