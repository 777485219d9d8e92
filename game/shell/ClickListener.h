#pragma once

#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/ui/IPointerHandler.h"

namespace game {

// The tap receiver that Util's tap bindings put on a widget. It gets the
// widget's pointer press, release and click. A pass-through action runs on
// all three and then forwards a press to every other widget under the
// pointer, so a tap on an overlay also reaches what lies beneath it.
class ClickListener : public engine::Component, public engine::IPointerHandler {
 public:
  using Action = std::function<void()>;
  using PointerAction = std::function<void(engine::GameObject&, const engine::PointerEventData&)>;

  // Plain tap action, run on click.
  const Action& click() const { return Get(_click); }
  void click(Action action) { _click = Bind(std::move(action)); }
  // Pass-through action, run on press, release and click before forwarding.
  const Action& customClick() const { return Get(_customClick); }
  void customClick(Action action) { _customClick = Bind(std::move(action)); }
  // Actions on press and on release.
  void down(Action action) { _down = Bind(std::move(action)); }
  void up(Action action) { _up = Bind(std::move(action)); }
  // Generic receiver of every notification (the widget and the pointer data).
  void pointerCallback(PointerAction action) { callback = Bind(std::move(action)); }

  // Runs the plain tap action, if any (a hit of a pass-through tap may be
  // clicked this way).
  void RunClick() const;

  void OnPointerClick(const engine::PointerEventData& data) override;
  void OnPointerDown(const engine::PointerEventData& data) override;
  void OnPointerUp(const engine::PointerEventData& data) override;

 private:
  // The steps shared by the three notifications, after the own action.
  void AfterOwnAction(const engine::PointerEventData& data);
  // Forwards a press to every hit under the pointer but the one it rests on.
  void PassThrough(const engine::PointerEventData& data);

  // Each action is shared with the run that is using it, so that an action
  // that rebinds its own slot lives on until it returns; sharing, unlike a
  // copy of the action, allocates nothing on a tap.
  template <class F>
  using Shared = std::shared_ptr<const F>;
  template <class F>
  static Shared<F> Bind(F action) {
    return action ? std::make_shared<const F>(std::move(action)) : nullptr;
  }
  template <class F>
  static const F& Get(const Shared<F>& slot) {
    static const F none;
    return slot ? *slot : none;
  }

  Shared<Action> _click;
  Shared<Action> _customClick;
  Shared<Action> _down;
  Shared<Action> _up;
  Shared<PointerAction> callback;
};

}  // namespace game
