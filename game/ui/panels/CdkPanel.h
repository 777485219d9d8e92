#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class InputField;
}  // namespace engine

namespace game {

// The developer panel (debug builds): resets the player's attributes and
// money, or sets the money to a typed amount. It stays open until closed.
//
// Layout nodes (below "GameCdkPanel"): clearMsg, setMoney, closeBtn (buttons)
// and inputTxt (the text field that takes the amount; scripts type into it
// with `type GameCdkPanel/inputTxt 500`).
class CdkPanel : public engine::Component {
 public:
  // Binds the three buttons to their handlers.
  void AddListener();
  // Stamina and power back to level 1, money to 0; the main screen redraws
  // the player's hit points. Level, history and tutorial flags stay.
  void OnClearMsg();
  // Sets the money to the typed amount. Empty or not a whole decimal number:
  // nothing changes; a negative amount is ignored by the progress store.
  void OnSetMoney();
  // Destroys the panel.
  void OnClose();

  // The whole decimal number `text` spells (optional sign, surrounding
  // spaces allowed), or nothing when it is not one or does not fit an int.
  static std::optional<int> ParseAmount(const std::string& text);

  // Binds each widget to the layout node named after it (WidgetIndex); a
  // missing one fails the panel's load.
  void Load(const engine::Fields& fields) override;

 protected:
  void Awake() override { AddListener(); }

 private:
  // Sets the money, keeping the old amount for the coin counter to count from.
  static void ChangeMoney(int money);

  engine::Ref<engine::Button> clearMsg;
  engine::Ref<engine::InputField> inputTxt;
  engine::Ref<engine::Button> setMoney;
  engine::Ref<engine::Button> closeBtn;
};

}  // namespace game
