#pragma once

#include <string_view>

namespace engine {

// Editing keys the EventSystem forwards to the selected text field.
enum class EditKey { Backspace, Return, Escape };

// Implemented by components that take typed text (InputField). A press on
// such an object selects it; typed text goes to the selected object only.
class ITextInputHandler {
 public:
  virtual ~ITextInputHandler() = default;
  virtual void OnSelect() {}
  virtual void OnDeselect() {}
  // Text typed while selected, UTF-8 (may be several code points).
  virtual void OnTextInput(std::string_view utf8) = 0;
  virtual void OnEditKey(EditKey key) = 0;
};

}  // namespace engine
