/*
 * Keeps a string edited only at its end, and mirrors it into two optional Text widgets. Typing and
 * Backspace both build a whole new string and hand it to the text setter, which applies the limit,
 * redraws and notifies. Input counts only while focused_ is set, between OnSelect and OnDeselect.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

namespace engine {

void InputField::text(std::string value) {
  // The limit counts code points rather than bytes, so the cut can't split a UTF-8 sequence. Zero
  // or less means no limit.
  if (characterLimit_ > 0) {
    std::u32string codepoints = Utf8::Decode(value);
    if (codepoints.size() > static_cast<std::size_t>(characterLimit_)) {
      codepoints.resize(static_cast<std::size_t>(characterLimit_));
      value = Utf8::Encode(codepoints);
    }
  }
  // Compared after the cut: with a limit of 5, typing "x" after "hello" gives "hello" again, so
  // listeners don't run.
  if (value == text_) return;
  text_ = std::move(value);
  UpdateDisplay();
  onValueChanged_.Invoke(text_);
}

void InputField::textComponent(Text* value) {
  textComponent_ = RefTo(value);
  UpdateDisplay();
}

void InputField::placeholder(Text* value) {
  placeholder_ = RefTo(value);
  UpdateDisplay();
}

void InputField::ActivateInputField() {
  if (interactable_ && Application::Exists()) EventSystem::Current().SetSelected(&gameObject());
}

void InputField::OnSelect() {
  if (!interactable_) return;
  focused_ = true;
  UpdateDisplay();
}

void InputField::OnDeselect() {
  const bool was = focused_;
  focused_ = false;
  UpdateDisplay();
  // A field that refused selection while not interactable was never focused, so it reports no end
  // of edit.
  if (was) onEndEdit_.Invoke(text_);
}

void InputField::OnTextInput(std::string_view utf8) {
  if (!focused_ || !interactable_) return;
  std::string typed;
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t c = Utf8::Next(utf8, i);
    if (c >= 0x20 && c != 0x7F) Utf8::Append(typed, c);  // one line: no control characters
  }
  if (!typed.empty()) text(text_ + typed);
}

void InputField::OnEditKey(EditKey key) {
  if (!focused_) return;
  switch (key) {
    case EditKey::Backspace:
      if (!text_.empty()) text(Utf8::DropLast(text_));
      break;
    case EditKey::Return:
    case EditKey::Escape:
      if (Application::Exists()) {
        EventSystem::Current().SetSelected(nullptr);
      } else {
        OnDeselect();
      }
      break;
  }
}

void InputField::Update() {
  // The caret blinks twice a second in real time.
  const bool shown = focused_ && std::fmod(Time::unscaledTime(), 1.0f) < 0.5f;
  // Rewrites the label only when the caret flips, not on each update.
  if (shown != caretShown_) {
    caretShown_ = shown;
    UpdateDisplay();
  }
}

void InputField::UpdateDisplay() {
  if (Text* label = textComponent_.Get()) {
    label->richText(false);
    label->text(focused_ && caretShown_ ? text_ + "|" : text_);
  }
  if (Text* hint = placeholder_.Get()) {
    const bool show = text_.empty() && !focused_;
    if (hint->gameObject().activeSelf() != show) hint->gameObject().SetActive(show);
  }
}

void InputField::Load(const Fields& fields) {
  characterLimit_ = fields.Int("characterLimit", characterLimit_);
  interactable_ = fields.Bool("interactable", interactable_);
  textComponent_ = fields.Get<Text>("textComponent");
  placeholder_ = fields.Get<Text>("placeholder");
  // Written directly rather than through the setter, so loading doesn't run onValueChanged.
  text_ = fields.String("text", text_);
  UpdateDisplay();
}

}  // namespace engine
