/*
 * Shows one of two language texts and starts the timer that removes the notice; a text node absent
 * from the layout is skipped and the timer still runs.
 */
#include "game/ui/panels/NoGuangGaoPanel.h"

#include "engine/core/GameObject.h"
#include "game/data/GameConfigMgr.h"

namespace game {

void NoGuangGaoPanel::Awake() {
  const bool english = GameConfigMgr::getInstance().CurrLanguageType() == LanguageType::en;
  if (engine::Transform* ch = transform().Find("bg/tip_ch")) ch->gameObject().SetActive(!english);
  if (engine::Transform* en = transform().Find("bg/tip_en")) en->gameObject().SetActive(english);
  Invoke([this] { DesTroySelf(); }, kLifetime);
}

void NoGuangGaoPanel::DesTroySelf() { engine::Destroy(gameObject()); }

}  // namespace game
