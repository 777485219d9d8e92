/*
 * Queues pointer, text and key events and handles them in order in ProcessEvents. A pointer event
 * is raycast against a freshly collected draw list, updates the state kept for its pointer id, and
 * reaches handlers through Execute. A press also moves the selection, which decides where later
 * text and keys go. Handlers can change the tree while they run, so objects and components are
 * held as Refs and looked up again before use.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IPointerHandler.h"
#include "engine/ui/UiTypes.h"

namespace engine {
namespace {

// Execute's snapshot of handlers, kept for its room; never freed, so that a
// tap handled during the program's exit still finds it.
std::vector<Ref<Component>>& SpareHandlers() {
  static auto* handlers = new std::vector<Ref<Component>>();
  return *handlers;
}



// A disabled component does not count, so NearestWith passes over its object and goes on to the
// ancestors.
bool HasActive(const GameObject& object, UiTypes::Flag kind) {
  for (const auto& component : object.Components()) {
    if (UiTypes::Is(*component, kind) && component->isActiveAndEnabled()) return true;
  }
  return false;
}

// `hit` or its nearest ancestor with an active component of `kind`.
GameObject* NearestWith(GameObject& hit, UiTypes::Flag kind) {
  for (Transform* at = &hit.transform(); at; at = at->parent()) {
    if (HasActive(at->gameObject(), kind)) return &at->gameObject();
  }
  return nullptr;
}

}  // namespace

EventSystem& EventSystem::Current() {
  Application& app = Application::Current();
  if (EventSystem* existing = app.System<EventSystem>()) return *existing;
  return app.AddSystem(std::make_unique<EventSystem>(app.Scenes()));
}

glm::vec2 EventSystem::WindowToCanvas(glm::vec2 windowPixel, glm::vec2 windowSize) {
  return Canvas::WindowToCanvas(windowPixel, windowSize);
}

EventSystem::EventSystem(SceneManager& scenes) : scenes_(scenes) {}

void EventSystem::QueuePointer(PointerAction action, glm::vec2 canvasPosition, int pointerId) {
  Event event;
  event.type = Event::Type::Pointer;
  event.action = action;
  event.position = canvasPosition;
  event.pointerId = pointerId;
  queue_.push_back(std::move(event));
}

// Both events carry the same point, so the release finds the pressed handler again and clicks,
// unless handling the press changes what lies there.
void EventSystem::QueueTap(glm::vec2 canvasPosition, int pointerId) {
  QueuePointer(PointerAction::Down, canvasPosition, pointerId);
  QueuePointer(PointerAction::Up, canvasPosition, pointerId);
}

void EventSystem::QueueText(std::string utf8) {
  Event event;
  event.type = Event::Type::Text;
  event.text = std::move(utf8);
  queue_.push_back(std::move(event));
}

void EventSystem::QueueKey(EditKey key) {
  Event event;
  event.type = Event::Type::Key;
  event.key = key;
  queue_.push_back(std::move(event));
}

void EventSystem::Step(FrameStage stage) {
  if (stage == FrameStage::Input) ProcessEvents();
}

void EventSystem::ProcessEvents() {
  // Handlers may queue more input; that waits for the next round. Both
  // lists keep their room from round to round (a nested round, which never
  // happens in the game, would simply start with an empty one).
  std::vector<Event> events = std::move(handling_);
  // A moved-from vector has no guaranteed contents, so it is emptied before the swap; otherwise
  // leftovers could land in queue_.
  events.clear();
  // From here queue_ is a separate list, so a handler that queues input cannot invalidate the loop
  // below.
  events.swap(queue_);
  for (const Event& event : events) {
    if (event.type == Event::Type::Pointer) {
      HandlePointer(event);
    } else {
      HandleText(event);
    }
  }
  events.clear();
  handling_ = std::move(events);
}

void EventSystem::RaycastAll(glm::vec2 canvasPoint, std::vector<Ref<GameObject>>& hits) const {
  hits.clear();
  // Collected anew on each call, so an event sees what the handlers of earlier events in the same
  // round changed.
  drawList_.Collect(scenes_);
  const auto& items = drawList_.items();
  // Items drawn last lie on top, hence the backward walk; testing before the decrement keeps the
  // unsigned index from wrapping on an empty list.
  for (std::size_t i = items.size(); i-- > 0;) {
    const UiDrawList::Item& item = items[i];
    if (!item.graphic->raycastTarget() || !UiDrawList::Contains(item, canvasPoint)) continue;
    GameObject* object = &item.graphic->gameObject();
    // An object with several graphics under the point keeps the place of its topmost one.
    if (std::find(hits.begin(), hits.end(), Ref<GameObject>(object)) != hits.end()) continue;
    hits.emplace_back(object);
  }
}

std::vector<Ref<GameObject>> EventSystem::RaycastAll(glm::vec2 canvasPoint) const {
  std::vector<Ref<GameObject>> hits;
  RaycastAll(canvasPoint, hits);
  return hits;
}

Ref<GameObject> EventSystem::Raycast(glm::vec2 canvasPoint) const {
  RaycastAll(canvasPoint, scratchHits_);
  return scratchHits_.empty() ? Ref<GameObject>() : scratchHits_.front();
}

bool EventSystem::IsPointerPressed(int pointerId) const {
  // Looked up with find, so asking about an unknown pointer adds no state for it.
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && it->second.pressed;
}

GameObject* EventSystem::FindPointerHandler(GameObject& hit) { return NearestWith(hit, UiTypes::kPointerHandler); }

GameObject* EventSystem::FindTextInput(GameObject& hit) { return NearestWith(hit, UiTypes::kTextInput); }

bool EventSystem::Execute(GameObject& target, PointerEventKind kind, const PointerEventData& data) {
  // Handlers may add or destroy components: walk a snapshot of handles,
  // in a list kept for its room (a handler's own Execute starts a new one).
  std::vector<Ref<Component>>& spare = SpareHandlers();
  std::vector<Ref<Component>> handlers = std::move(spare);
  handlers.clear();
  for (const auto& component : target.Components()) {
    if (UiTypes::Is(*component, UiTypes::kPointerHandler)) handlers.emplace_back(component.get());
  }
  bool ran = false;
  for (const Ref<Component>& ref : handlers) {
    Component* component = ref.Get();
    // An earlier handler in this loop may have destroyed or disabled this one since the snapshot,
    // so both are checked just before the call.
    if (!component || !component->isActiveAndEnabled()) continue;
    auto* handler = dynamic_cast<IPointerHandler*>(component);
    ran = true;
    switch (kind) {
      case PointerEventKind::Down: handler->OnPointerDown(data); break;
      case PointerEventKind::Up: handler->OnPointerUp(data); break;
      case PointerEventKind::Click: handler->OnPointerClick(data); break;
      case PointerEventKind::Drag: handler->OnPointerDrag(data); break;
    }
  }
  // Drops the handles but keeps the capacity, which then goes back to the shared list for the next
  // call.
  handlers.clear();
  spare = std::move(handlers);
  return ran;
}

void EventSystem::HandlePointer(const Event& event) {
  // Creates the state on a pointer's first event. Map references survive insertions, so this one
  // stays valid if a handler causes another pointer to be added.
  PointerState& state = pointers_[event.pointerId];
  const Ref<GameObject> current = Raycast(event.position);
  PointerEventData data;
  data.position = event.position;
  // Measured from this pointer's previous event of any action, pressed or not; a press later
  // resets it to zero.
  data.delta = event.position - state.position;
  data.pointerId = event.pointerId;
  data.pointerCurrentRaycast = current;
  state.position = event.position;

  switch (event.action) {
    case PointerAction::Down: {
      if (state.pressed) {
        // A press without its release (a lost window event): release first.
        Event release = event;
        release.action = PointerAction::Up;
        // The stored position is already the new one, so this release reports zero delta and
        // happens at the new press's point. It clears pressed, and can click if the old handler
        // lies there too.
        HandlePointer(release);
      }
      GameObject* handler = current ? FindPointerHandler(*current) : nullptr;
      // Searched apart from the pointer handler, so the two may be different objects; with no text
      // field here, the selection is cleared below.
      GameObject* textInput = current ? FindTextInput(*current) : nullptr;
      if (textInput != selected_.Get()) SetSelected(textInput);
      state.pressed = true;
      state.pressPosition = event.position;
      // May be null: the pointer still counts as pressed, but its moves and release then notify
      // nobody.
      state.press = RefTo(handler);
      data.pressPosition = event.position;
      data.delta = glm::vec2(0.0f);
      data.pointerPress = state.press;
      if (handler) Execute(*handler, PointerEventKind::Down, data);
      break;
    }
    case PointerAction::Up: {
      if (!state.pressed) break;
      const Ref<GameObject> press = state.press;
      // Cleared before any handler runs, so IsPointerPressed is already false inside OnPointerUp;
      // the local copy keeps the target.
      state.pressed = false;
      state.press = nullptr;
      data.pressPosition = state.pressPosition;
      data.pointerPress = press;
      // Null when the press hit no handler or its object is gone by now.
      if (!press) break;
      Execute(*press, PointerEventKind::Up, data);
      // The release counts as a click only over the handler that was pressed.
      GameObject* releasedOn = current ? FindPointerHandler(*current) : nullptr;
      // Checked again because OnPointerUp may have destroyed the object. Handlers are compared,
      // not graphics, so pressing a button's label and releasing on its background still clicks.
      if (press && releasedOn == press.Get()) Execute(*press, PointerEventKind::Click, data);
      break;
    }
    case PointerAction::Move: {
      // Unpressed moves only update the stored position. A drag goes to the pressed object even
      // when the pointer has left it.
      if (!state.pressed || !state.press) break;
      data.pressPosition = state.pressPosition;
      data.pointerPress = state.press;
      Execute(*state.press, PointerEventKind::Drag, data);
      break;
    }
  }
}

void EventSystem::SetSelected(GameObject* object) {
  if (object == selected_.Get()) return;
  auto notify = [](GameObject* target, bool select) {
    if (!target) return;
    std::vector<Ref<Component>> handlers;
    for (const auto& component : target->Components()) {
      if (dynamic_cast<ITextInputHandler*>(component.get())) handlers.emplace_back(component.get());
    }
    for (const Ref<Component>& ref : handlers) {
      // The cast gives null for a component destroyed meanwhile. Active state is not tested, so a
      // disabled field still hears that it was deselected.
      if (auto* handler = dynamic_cast<ITextInputHandler*>(ref.Get())) {
        if (select) {
          handler->OnSelect();
        } else {
          handler->OnDeselect();
        }
      }
    }
  };
  GameObject* previous = selected_.Get();
  // Set before the notifications, so OnDeselect already sees the new selection.
  selected_ = RefTo(object);
  notify(previous, false);
  notify(object, true);
}

void EventSystem::HandleText(const Event& event) {
  GameObject* target = selected_.Get();
  // Input for an inactive object is dropped, not kept for later, and the selection stays as it is.
  if (!target || !target->activeInHierarchy()) return;
  std::vector<Ref<Component>> handlers;
  for (const auto& component : target->Components()) {
    if (dynamic_cast<ITextInputHandler*>(component.get())) handlers.emplace_back(component.get());
  }
  for (const Ref<Component>& ref : handlers) {
    Component* component = ref.Get();
    if (!component || !component->isActiveAndEnabled()) continue;
    auto* handler = dynamic_cast<ITextInputHandler*>(component);
    // ProcessEvents sends pointer events elsewhere, so what is not text here is a key.
    if (event.type == Event::Type::Text) {
      handler->OnTextInput(event.text);
    } else {
      handler->OnEditKey(event.key);
    }
  }
}

}  // namespace engine
