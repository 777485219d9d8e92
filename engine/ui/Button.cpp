/*
 * Answers a pointer click by invoking onClick_, then sending the messages that Load read from the
 * JSON fields, each to a GameObject by method name.
 */
#include "engine/ui/Button.h"

#include <nlohmann/json.hpp>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

namespace engine {

void Button::Click() {
  if (!interactable_ || !isActiveAndEnabled()) return;
  // A listener may destroy this button; messages_ must not be read after that.
  Ref<Component> self(this);
  onClick_.Invoke();
  if (!self) return;
  // Copied, because a called method may destroy the button and its list during the loop.
  const std::vector<Message> messages = messages_;
  for (const Message& message : messages) {
    if (GameObject* target = message.target.Get()) target->SendMessage(message.method, message.arg, "Button onClick");
  }
}

void Button::OnPointerClick(const PointerEventData&) { Click(); }

void Button::Load(const Fields& fields) {
  interactable_ = fields.Bool("interactable", interactable_);
  const nlohmann::json& list = fields.Json("onClick");
  if (list.is_null()) return;
  if (!list.is_array()) fields.Fail("onClick", "expected a list of {\"target\", \"method\"}");
  for (const nlohmann::json& entry : list) {
    Fields call(entry, fields.Root(), fields.Where() + ": onClick");
    if (!call.Has("method")) fields.Fail("onClick", "every entry needs a \"method\"");
    Message message;
    // An entry without a target calls the button's own GameObject.
    message.target = RefTo(call.Has("target") ? call.Node("target") : &gameObject());
    message.method = call.String("method");
    // A missing arg, or one of another type, leaves message.arg at its default.
    const nlohmann::json& arg = call.Json("arg");
    if (arg.is_number()) {
      message.arg = arg.get<float>();
    } else if (arg.is_string()) {
      message.arg = arg.get<std::string>();
    }
    messages_.push_back(std::move(message));
  }
}

}  // namespace engine
