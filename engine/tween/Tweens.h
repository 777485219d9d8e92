#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Application.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Interpolate.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenTrack.h"
#include "engine/tween/ValueTrack.h"

namespace engine {

class Graphic;
class RectTransform;
class Transform;

// The tween manager: an engine system, added to the current Application on
// first use, that steps every tween at FrameStage::Tweens. Tweens read their
// start value at their first step and then advance on Time::deltaTime()
// (unscaled time with SetUpdate(true)). A tween started during the tween
// step (from a completion callback) plays from the next frame. Tweens live
// in a reused pool, so a frame of running tweens allocates nothing.
class Tweens final : public EngineSystem {
 public:
  // An empty pool; Instance() adds one to the Application on first use.
  Tweens() = default;

  // The current Application's manager, added to it when it has none.
  static Tweens& Instance();
  // The current Application's manager, or nullptr; never creates one.
  static Tweens* Find();

  // Tweens the value behind `getter`/`setter` to `end` over `seconds`. The
  // value type is the getter's: float, int (rounded), glm::vec2/3/4 (also
  // colours) or glm::quat (shortest-way slerp). No target unless SetTarget.
  template <class Getter, class Setter, class Value = std::decay_t<std::invoke_result_t<Getter&>>>
    requires std::invocable<Setter&, Value> && requires(const Value& v, float t) {
      { Interpolate(v, v, t) } -> std::same_as<Value>;
    }
  static TweenHandle To(Getter getter, Setter setter, const std::type_identity_t<Value>& end, float seconds) {
    auto track = std::make_unique<ValueTrack<Value, Getter, Setter>>(std::move(getter), std::move(setter), end);
    return Instance().Add(std::move(track), seconds, nullptr);
  }

  // A shortcut's tween: the value is read and written through `target`,
  // which also becomes the tween's target, so destroying it (or its
  // GameObject) ends the tween quietly. `read` and `write` are captureless
  // lambdas.
  // Types above this library add their own shortcuts with it (the camera's
  // field of view lives with the camera).
  template <class Target, class Value, class Read, class Write>
  static TweenHandle Drive(Target& target, const Value& end, float seconds, Read read, Write write) {
    Ref<Target> ref(target);
    auto getter = [ref, read]() -> Value {
      Target* object = ref.Get();
      return object ? read(*object) : Value{};
    };
    auto setter = [ref, write](Value value) {
      if (Target* object = ref.Get()) write(*object, value);
    };
    auto track = std::make_unique<ValueTrack<Value, decltype(getter), decltype(setter)>>(std::move(getter),
                                                                                          std::move(setter), end);
    return Instance().Add(std::move(track), seconds, Ref<Object>(ref));
  }

  // Shortcuts; each targets the component it drives, so destroying it (or
  // its GameObject) ends the tween quietly.
  static TweenHandle DOMove(Transform& transform, const glm::vec3& world, float seconds);
  static TweenHandle DOLocalMove(Transform& transform, const glm::vec3& local, float seconds);
  // One local axis; the other two stay free for other code or tweens.
  static TweenHandle DOLocalMoveX(Transform& transform, float x, float seconds);
  static TweenHandle DOLocalMoveY(Transform& transform, float y, float seconds);
  static TweenHandle DOLocalMoveZ(Transform& transform, float z, float seconds);
  static TweenHandle DOScale(Transform& transform, const glm::vec3& scale, float seconds);
  // The same factor on all three axes.
  static TweenHandle DOScale(Transform& transform, float scale, float seconds);
  static TweenHandle DOScaleX(Transform& transform, float x, float seconds);
  static TweenHandle DOScaleY(Transform& transform, float y, float seconds);
  static TweenHandle DOScaleZ(Transform& transform, float z, float seconds);
  // Local rotation to Euler angles in degrees, the shortest way round.
  static TweenHandle DOLocalRotate(Transform& transform, const glm::vec3& eulerDegrees, float seconds);
  static TweenHandle DOFade(Graphic& graphic, float alpha, float seconds);
  static TweenHandle DOColor(Graphic& graphic, const glm::vec4& color, float seconds);
  static TweenHandle DOAnchorPos(RectTransform& rect, const glm::vec2& anchoredPosition, float seconds);

  // Kills every playing tween whose target is `target` or, when `target` is
  // a GameObject, one of its components. Returns how many were killed.
  static int KillAll(const Object& target, bool complete = false);

  // Tweens playing now (for tests and tools).
  int playingCount() const;

  // Starts a tween of `track`; To and the shortcuts go through here.
  TweenHandle Add(std::unique_ptr<TweenTrack> track, float seconds, Ref<Object> target);

  // At FrameStage::Tweens: advances every tween by this frame's time.
  void Step(FrameStage stage) override;

 private:
  friend class TweenHandle;

  enum class SlotState : std::uint8_t { Free, Playing, Ending };
  enum class Ending : std::uint8_t { Quiet, Completed, JumpAndComplete };
  enum class KillRequest : std::uint8_t { None, Quiet, Complete };
  struct Slot {
    std::unique_ptr<Tween> tween;  // never moves, so a running step may add tweens
    SlotState state = SlotState::Free;
    KillRequest request = KillRequest::None;  // Kill during the tween's own step
    bool fresh = false;                       // added during this tween step
  };
  static constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;

  // The playing tween in `slot` if it still has this `id`, else nullptr.
  Tween* Resolve(std::uint32_t slot, std::uint64_t id) const;
  // Ends the tween now, or after its step when its own setter asks.
  void Kill(std::uint32_t slot, bool complete);
  // Frees the slot, then runs the completion callback if `how` calls for it.
  void Finish(std::uint32_t slot, Ending how);
  // Steps every tween that was playing when the step began.
  void Advance(float scaledDelta, float unscaledDelta);
  void StepSlot(std::uint32_t slot, float scaledDelta, float unscaledDelta);

  std::vector<Slot> slots_;             // the pool; slots are reused
  std::vector<std::uint32_t> free_;     // free slots; capacity ≥ slots_, so freeing never allocates
  std::uint32_t busy_ = kNoSlot;        // slot whose Step is on the stack
  bool stepping_ = false;               // inside Advance
  bool anyFresh_ = false;               // some slot is marked fresh
};

}  // namespace engine
