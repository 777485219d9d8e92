#include "game/shell/ClickListener.h"

#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/ui/EventSystem.h"

namespace game {
namespace {

// The upgrade buttons of the main screen: a pass-through tap also clicks them.
bool ClickedThrough(std::string_view name) { return name == "bottomLeftGroup" || name == "bottomRightGroup"; }

// Runs a share of the action, so one that rebinds its own slot does not
// destroy itself while it runs.
template <class Action, class... Args>
void RunAction(const std::shared_ptr<const Action>& slot, Args&... args) {
  const std::shared_ptr<const Action> running = slot;
  if (running) (*running)(args...);
}

// Whether a pass-through is forwarding right now. A hit that itself passes
// taps through would otherwise forward back to this widget without end.
bool& Forwarding() {
  static bool forwarding = false;
  return forwarding;
}

[[maybe_unused]] const bool kReset = engine::ProcessState::OnReset([] { Forwarding() = false; });

class ForwardingScope {
 public:
  ForwardingScope() { Forwarding() = true; }
  ~ForwardingScope() { Forwarding() = false; }
  ForwardingScope(const ForwardingScope&) = delete;
  ForwardingScope& operator=(const ForwardingScope&) = delete;
};

}  // namespace

void ClickListener::RunClick() const { RunAction(_click); }

void ClickListener::OnPointerClick(const engine::PointerEventData& data) {
  RunAction(_click);
  AfterOwnAction(data);
}

void ClickListener::OnPointerDown(const engine::PointerEventData& data) {
  RunAction(_down);
  AfterOwnAction(data);
}

void ClickListener::OnPointerUp(const engine::PointerEventData& data) {
  RunAction(_up);
  AfterOwnAction(data);
}

void ClickListener::AfterOwnAction(const engine::PointerEventData& data) {
  if (_customClick) {
    RunAction(_customClick);
    PassThrough(data);
  }
  RunAction(callback, gameObject(), data);
}

void ClickListener::PassThrough(const engine::PointerEventData& data) {
  if (Forwarding()) return;
  const ForwardingScope scope;
  const std::vector<engine::Ref<engine::GameObject>> hits = engine::EventSystem::Current().RaycastAll(data.position);
  for (const engine::Ref<engine::GameObject>& hit : hits) {
    if (!hit || hit == data.pointerCurrentRaycast) continue;
    engine::EventSystem::ExecutePointerDown(*hit, data);
    if (!hit || !ClickedThrough(hit->name())) continue;
    if (auto* listener = hit->GetComponent<ClickListener>()) listener->RunClick();
  }
}

}  // namespace game
