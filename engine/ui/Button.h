#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Messages.h"
#include "engine/core/Ref.h"
#include "engine/ui/IPointerHandler.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// A tappable widget: a click on it (or on a child without a handler of its
// own) runs its onClick listeners while it is interactable. It needs a
// raycast target (an Image) on itself or below to be hit.
//
// Prefab fields: "interactable" (default true) and "onClick": a list of
// messages sent by name when clicked, each {"target": "<node path>",
// "method": "<receiver>", "arg": <number or string, optional>}.
class Button : public Component, public IPointerHandler {
 public:
  UiEvent<>& onClick() { return onClick_; }
  bool interactable() const { return interactable_; }
  void interactable(bool value) { interactable_ = value; }

  // What a tap does: the listeners and the authored messages, if
  // interactable and active.
  void Click();

  void OnPointerClick(const PointerEventData& data) override;
  void Load(const Fields& fields) override;

 private:
  struct Message {
    Ref<GameObject> target;
    std::string method;
    MessageArg arg;
  };

  UiEvent<> onClick_;
  std::vector<Message> messages_;
  bool interactable_ = true;
};

}  // namespace engine
