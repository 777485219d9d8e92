#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/IPointerHandler.h"
#include "engine/ui/ITextInputHandler.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Text;

// A one-line text field for the developer panel. A press selects it (the
// EventSystem then sends it typed text and editing keys); Backspace removes
// the last character, Return ends the edit and deselects. It shows its text
// in `textComponent` (drawn without rich-text tags, with a caret while
// selected) and shows `placeholder` while empty and not selected. Needs a
// raycast target (an Image) on itself or below.
//
// Prefab fields: "text" (default ""), "textComponent" and "placeholder" (node
// paths of Text widgets), "characterLimit" (0: none), "interactable" (true).
class InputField : public Component, public IPointerHandler, public ITextInputHandler {
 public:
  const std::string& text() const { return text_; }
  // Replaces the text (cut to characterLimit) and runs onValueChanged.
  void text(std::string value);
  int characterLimit() const { return characterLimit_; }
  void characterLimit(int value) { characterLimit_ = value; }
  bool interactable() const { return interactable_; }
  void interactable(bool value) { interactable_ = value; }
  bool isFocused() const { return focused_; }

  Ref<Text> textComponent() const { return textComponent_; }
  void textComponent(Text* value);
  Ref<Text> placeholder() const { return placeholder_; }
  void placeholder(Text* value);

  UiEvent<const std::string&>& onValueChanged() { return onValueChanged_; }
  UiEvent<const std::string&>& onEndEdit() { return onEndEdit_; }

  // Selects the field through the EventSystem, as a press does.
  void ActivateInputField();

  void OnSelect() override;
  void OnDeselect() override;
  void OnTextInput(std::string_view utf8) override;
  void OnEditKey(EditKey key) override;
  void Load(const Fields& fields) override;

 protected:
  void OnEnable() override { UpdateDisplay(); }
  void Update() override;

 private:
  void UpdateDisplay();

  std::string text_;
  int characterLimit_ = 0;
  bool interactable_ = true;
  bool focused_ = false;
  bool caretShown_ = false;
  Ref<Text> textComponent_;
  Ref<Text> placeholder_;
  UiEvent<const std::string&> onValueChanged_;
  UiEvent<const std::string&> onEndEdit_;
};

}  // namespace engine
