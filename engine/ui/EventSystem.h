#pragma once

#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Application.h"
#include "engine/core/Ref.h"
#include "engine/ui/ITextInputHandler.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class GameObject;
class SceneManager;

// Turns pointer input into notifications for UI widgets, and answers what is
// under a point. Pointer and text events are queued (by the window, a test
// or a script) and handled in order at the next FrameStage::Input, or at once
// by ProcessEvents(). Positions are canvas reference pixels (720 × 1280,
// origin lower-left, y up); Canvas::WindowToCanvas converts window pixels.
//
// A press finds the topmost raycast target under the pointer (an enabled
// Graphic with raycastTarget on an active object: later siblings and higher
// canvas sortingOrder on top) and notifies the nearest object, from that
// target up its ancestors, that has an IPointerHandler component. That
// object gets OnPointerUp when the pointer is released, wherever it is, and
// OnPointerClick when the release is over the same handler object. Moves of
// a pressed pointer are OnPointerDrag. A press also selects the nearest
// ITextInputHandler (text field) from the target up, or clears the
// selection; typed text and editing keys go to the selected object.
class EventSystem final : public EngineSystem {
 public:
  enum class PointerAction { Down, Up, Move };
  enum class PointerEventKind { Down, Up, Click, Drag };

  // The Application's EventSystem, added to it on first use.
  static EventSystem& Current();
  // A window pixel (origin top-left) as a canvas point; Canvas::WindowToCanvas.
  static glm::vec2 WindowToCanvas(glm::vec2 windowPixel, glm::vec2 windowSize);

  explicit EventSystem(SceneManager& scenes);

  // Queues pointer input at a canvas position.
  void QueuePointer(PointerAction action, glm::vec2 canvasPosition, int pointerId = 0);
  void PointerDown(glm::vec2 canvasPosition, int pointerId = 0) { QueuePointer(PointerAction::Down, canvasPosition, pointerId); }
  void PointerUp(glm::vec2 canvasPosition, int pointerId = 0) { QueuePointer(PointerAction::Up, canvasPosition, pointerId); }
  void PointerMove(glm::vec2 canvasPosition, int pointerId = 0) { QueuePointer(PointerAction::Move, canvasPosition, pointerId); }
  // Press and release at one point: down, up and (on a handler) click.
  void QueueTap(glm::vec2 canvasPosition, int pointerId = 0);
  // Typed text (UTF-8) and editing keys for the selected text field.
  void QueueText(std::string utf8);
  void QueueKey(EditKey key);
  // Handles everything queued so far, in order.
  void ProcessEvents();
  bool hasQueuedEvents() const { return !queue_.empty(); }

  // Every object with a raycast target under `canvasPoint`, topmost first
  // (one entry per object).
  std::vector<Ref<GameObject>> RaycastAll(glm::vec2 canvasPoint) const;
  void RaycastAll(glm::vec2 canvasPoint, std::vector<Ref<GameObject>>& hits) const;
  // The topmost raycast target under the point, or null.
  Ref<GameObject> Raycast(glm::vec2 canvasPoint) const;

  // Whether pointer `pointerId` is held down.
  bool IsPointerPressed(int pointerId) const;

  // The selected object (a text field), or null.
  Ref<GameObject> selected() const { return selected_; }
  // Selects `object` (nullptr clears); OnDeselect/OnSelect run as due.
  void SetSelected(GameObject* object);

  // The object that handles pointer events for a hit on `hit`: `hit` or its
  // nearest ancestor with an active IPointerHandler; nullptr when none.
  static GameObject* FindPointerHandler(GameObject& hit);
  // Delivers one notification to the IPointerHandler components of `target`
  // itself (not its ancestors); returns whether any ran. ClickListener uses
  // these to pass a tap through to what lies beneath.
  static bool Execute(GameObject& target, PointerEventKind kind, const PointerEventData& data);
  static bool ExecutePointerDown(GameObject& target, const PointerEventData& data) {
    return Execute(target, PointerEventKind::Down, data);
  }
  static bool ExecutePointerUp(GameObject& target, const PointerEventData& data) {
    return Execute(target, PointerEventKind::Up, data);
  }
  static bool ExecutePointerClick(GameObject& target, const PointerEventData& data) {
    return Execute(target, PointerEventKind::Click, data);
  }

  void Step(FrameStage stage) override;

 private:
  struct Event {
    enum class Type { Pointer, Text, Key } type = Type::Pointer;
    PointerAction action = PointerAction::Down;
    glm::vec2 position{0.0f};
    int pointerId = 0;
    std::string text;
    EditKey key = EditKey::Return;
  };
  struct PointerState {
    bool pressed = false;
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};
    Ref<GameObject> press;
  };

  void HandlePointer(const Event& event);
  void HandleText(const Event& event);
  static GameObject* FindTextInput(GameObject& hit);

  SceneManager& scenes_;
  std::vector<Event> queue_;
  std::vector<Event> handling_;             // the round being handled; kept for its room
  std::map<int, PointerState> pointers_;
  Ref<GameObject> selected_;
  mutable UiDrawList drawList_;
  mutable std::vector<Ref<GameObject>> scratchHits_;
};

}  // namespace engine
