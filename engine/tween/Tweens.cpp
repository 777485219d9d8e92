/*
 * Runs tweens in a pool of slots. A shortcut wraps a component's getter and setter in a track, Add
 * puts the track in a slot, and Step advances the playing slots once per tween stage. A slot goes
 * from Playing through Ending back to Free, and Finish is where it is released. Handles hold a
 * slot index and an id, which Resolve checks together, so reusing a slot does not revive an old
 * handle. Setters and callbacks may call back in here during a step; busy_, stepping_ and the
 * fresh marks keep that in order.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Ids are unique over the process, so a handle kept from an earlier
// Application never matches a tween of a later one.
std::uint64_t nextTweenId = 1;

// One local axis of a Transform's position or scale.
template <int Axis>
TweenHandle DriveLocalAxis(Transform& transform, float end, float seconds) {
  return Tweens::Drive(
      transform, end, seconds, [](Transform& t) { return t.localPosition()[Axis]; },
      [](Transform& t, float value) {
        // Read again at every write, so changes that other code or tweens made to the other two
        // axes since the last step are kept.
        glm::vec3 position = t.localPosition();
        position[Axis] = value;
        t.localPosition(position);
      });
}

template <int Axis>
TweenHandle DriveScaleAxis(Transform& transform, float end, float seconds) {
  return Tweens::Drive(
      transform, end, seconds, [](Transform& t) { return t.localScale()[Axis]; },
      [](Transform& t, float value) {
        glm::vec3 scale = t.localScale();
        scale[Axis] = value;
        t.localScale(scale);
      });
}

}  // namespace

Tweens& Tweens::Instance() {
  Application& app = Application::Current();
  if (Tweens* tweens = app.System<Tweens>()) return *tweens;
  return app.AddSystem(std::make_unique<Tweens>());
}

// One nullptr covers both no Application and an Application without a manager, so KillAll needs a
// single test.
Tweens* Tweens::Find() { return Application::Exists() ? Application::Current().System<Tweens>() : nullptr; }

TweenHandle Tweens::DOMove(Transform& transform, const glm::vec3& world, float seconds) {
  return Tweens::Drive(
      transform, world, seconds, [](Transform& t) { return t.position(); },
      [](Transform& t, glm::vec3 value) { t.position(value); });
}

TweenHandle Tweens::DOLocalMove(Transform& transform, const glm::vec3& local, float seconds) {
  return Tweens::Drive(
      transform, local, seconds, [](Transform& t) { return t.localPosition(); },
      [](Transform& t, glm::vec3 value) { t.localPosition(value); });
}

TweenHandle Tweens::DOLocalMoveX(Transform& transform, float x, float seconds) {
  return DriveLocalAxis<0>(transform, x, seconds);
}

TweenHandle Tweens::DOLocalMoveY(Transform& transform, float y, float seconds) {
  return DriveLocalAxis<1>(transform, y, seconds);
}

TweenHandle Tweens::DOLocalMoveZ(Transform& transform, float z, float seconds) {
  return DriveLocalAxis<2>(transform, z, seconds);
}

TweenHandle Tweens::DOScale(Transform& transform, const glm::vec3& scale, float seconds) {
  return Tweens::Drive(
      transform, scale, seconds, [](Transform& t) { return t.localScale(); },
      [](Transform& t, glm::vec3 value) { t.localScale(value); });
}

TweenHandle Tweens::DOScale(Transform& transform, float scale, float seconds) {
  return DOScale(transform, glm::vec3(scale), seconds);
}

TweenHandle Tweens::DOScaleX(Transform& transform, float x, float seconds) {
  return DriveScaleAxis<0>(transform, x, seconds);
}

TweenHandle Tweens::DOScaleY(Transform& transform, float y, float seconds) {
  return DriveScaleAxis<1>(transform, y, seconds);
}

TweenHandle Tweens::DOScaleZ(Transform& transform, float z, float seconds) {
  return DriveScaleAxis<2>(transform, z, seconds);
}

// The angles name the final rotation, not an amount to turn by. From no rotation, 270 degrees
// about one axis turns 90 the other way, and 360 does not turn at all.
TweenHandle Tweens::DOLocalRotate(Transform& transform, const glm::vec3& eulerDegrees, float seconds) {
  // The same Euler convention as Transform::localEulerAngles.
  const glm::quat end(glm::radians(eulerDegrees));
  return Tweens::Drive(
      transform, end, seconds, [](Transform& t) { return t.localRotation(); },
      [](Transform& t, glm::quat value) { t.localRotation(value); });
}

TweenHandle Tweens::DOFade(Graphic& graphic, float alpha, float seconds) {
  return Tweens::Drive(
      graphic, alpha, seconds, [](Graphic& g) { return g.alpha(); },
      [](Graphic& g, float value) { g.alpha(value); });
}

TweenHandle Tweens::DOColor(Graphic& graphic, const glm::vec4& color, float seconds) {
  return Tweens::Drive(
      graphic, color, seconds, [](Graphic& g) { return g.color(); },
      [](Graphic& g, glm::vec4 value) { g.color(value); });
}

TweenHandle Tweens::DOAnchorPos(RectTransform& rect, const glm::vec2& anchoredPosition, float seconds) {
  return Tweens::Drive(
      rect, anchoredPosition, seconds, [](RectTransform& r) { return r.anchoredPosition; },
      [](RectTransform& r, glm::vec2 value) { r.anchoredPosition = value; });
}

int Tweens::KillAll(const Object& target, bool complete) {
  Tweens* tweens = Find();
  if (!tweens) return 0;
  int killed = 0;
  // By index: a completion callback may add tweens while we go.
  for (std::uint32_t i = 0; i < tweens->slots_.size(); ++i) {
    // Not used after the Kill below, whose callback may add a tween and so move the elements of
    // slots_.
    const Slot& slot = tweens->slots_[i];
    if (slot.state != SlotState::Playing || !slot.tween->TargetIs(target)) continue;
    tweens->Kill(i, complete);
    // Also counts a tween killed from its own setter, whose slot is freed only after its step
    // returns.
    ++killed;
  }
  return killed;
}

int Tweens::playingCount() const {
  int count = 0;
  for (const Slot& slot : slots_) {
    // A tween whose target was destroyed stays Playing until a step or a Kill ends it, so the
    // state alone would count too many.
    if (slot.state == SlotState::Playing && slot.tween->targetAlive()) ++count;
  }
  return count;
}

TweenHandle Tweens::Add(std::unique_ptr<TweenTrack> track, float seconds, Ref<Object> target) {
  std::uint32_t index;
  if (free_.empty()) {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back(Slot{std::make_unique<Tween>()});
    // Follows the capacity of slots_, not its size, so this list reallocates only when slots_ has
    // grown its storage.
    free_.reserve(slots_.capacity());
  } else {
    index = free_.back();
    free_.pop_back();
  }
  Slot& slot = slots_[index];
  // Counts up from 1, which leaves 0 to mean a free slot or an empty handle.
  const std::uint64_t id = nextTweenId++;
  slot.tween->Reset(std::move(track), seconds, target, id);
  slot.state = SlotState::Playing;
  slot.request = KillRequest::None;
  // If a callback in slot 2 appends slot 5, the loop in Advance still reaches 5 in the same frame,
  // because it rereads the size; this mark makes StepSlot pass over it.
  slot.fresh = stepping_;
  anyFresh_ = anyFresh_ || stepping_;
  return TweenHandle(index, id);
}

void Tweens::Step(FrameStage stage) {
  if (stage == FrameStage::Tweens) Advance(Time::deltaTime(), Time::unscaledDeltaTime());
}

Tween* Tweens::Resolve(std::uint32_t slot, std::uint64_t id) const {
  // The bound matters for a handle kept from an earlier Application, whose index may lie past the
  // end of this pool.
  if (id == 0 || slot >= slots_.size()) return nullptr;
  const Slot& entry = slots_[slot];
  if (entry.state != SlotState::Playing || entry.tween->id() != id) return nullptr;
  return entry.tween.get();
}

void Tweens::Kill(std::uint32_t slot, bool complete) {
  // Finishing here would destroy the track whose setter is still running, so the wish is only
  // recorded and StepSlot acts on it.
  if (slot == busy_) {
    // Its own setter asked: finish once its step has returned.
    slots_[slot].state = SlotState::Ending;
    slots_[slot].request = complete ? KillRequest::Complete : KillRequest::Quiet;
    return;
  }
  Finish(slot, complete ? Ending::JumpAndComplete : Ending::Quiet);
}

void Tweens::Finish(std::uint32_t slot, Ending how) {
  // Marked first: a Kill from the setter or the callback below is a no-op.
  slots_[slot].state = SlotState::Ending;
  // Refers to the Tween on the heap, not to its slot. The setter that JumpToEnd runs may add
  // tweens and move slots_, hence the new lookups by index below.
  Tween& tween = *slots_[slot].tween;
  std::function<void()> callback;
  if (how != Ending::Quiet && tween.targetAlive()) {
    if (how == Ending::JumpAndComplete) tween.JumpToEnd();
    callback = tween.TakeOnComplete();
  }
  tween.Release();
  slots_[slot].state = SlotState::Free;
  slots_[slot].request = KillRequest::None;
  // Add takes from the back, so the next tween gets this slot again, under an id that old handles
  // do not match.
  free_.push_back(slot);
  // Last, with the slot free: the callback may start tweens, even in this slot.
  if (callback) callback();
}

void Tweens::Advance(float scaledDelta, float unscaledDelta) {
  // Reset on every way out, an exception from a setter or callback included.
  struct Scope {
    Tweens& self;
    ~Scope() {
      self.stepping_ = false;
      // A throwing setter skips the reset in StepSlot. With busy_ left set, a later Kill of that
      // slot would only record a request instead of finishing.
      self.busy_ = kNoSlot;
      if (!self.anyFresh_) return;
      for (Slot& slot : self.slots_) slot.fresh = false;
      self.anyFresh_ = false;
    }
  } scope{*this};
  stepping_ = true;
  for (std::uint32_t i = 0; i < slots_.size(); ++i) StepSlot(i, scaledDelta, unscaledDelta);
}

void Tweens::StepSlot(std::uint32_t slot, float scaledDelta, float unscaledDelta) {
  if (slots_[slot].state != SlotState::Playing || slots_[slot].fresh) return;
  busy_ = slot;
  const Tween::Progress progress = slots_[slot].tween->Step(scaledDelta, unscaledDelta);
  busy_ = kNoSlot;
  // A kill from the setter outranks the step's own result, so a Kill(true) during the last write
  // completes the tween once, not twice.
  switch (slots_[slot].request) {
    case KillRequest::Quiet: return Finish(slot, Ending::Quiet);
    case KillRequest::Complete: return Finish(slot, Ending::JumpAndComplete);
    case KillRequest::None: break;
  }
  // The callback may already have put a new tween in this slot, so the next test uses the saved
  // progress and not the slot.
  if (progress == Tween::Progress::Completed) Finish(slot, Ending::Completed);
  if (progress == Tween::Progress::TargetLost) Finish(slot, Ending::Quiet);
}

}  // namespace engine
