#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

// Plays an AnimatorController on its object: holds the parameter values,
// the current state and its time, samples the state's clip onto the object
// and its children, and sends the clip's events as messages to the object.
// The Animators system steps it once per frame (scaled time × speed).
//
// A step: a state entered since the last step (the default state, or one
// given to Play) first fires its events at time 0. Then time advances and
// every event crossed fires once, in time order (all of them, even when a
// long frame crosses several or wraps a looping clip more than once). Then
// one transition may fire (any-state ones first, then those of the current
// state, each in file order); it consumes the triggers it tested and enters
// its target at time 0, whose time-0 events fire at once; the target's time
// runs from the next step. Finally the pose is taken: it is written onto the
// nodes only when one of them is read or written (by the renderer, or by game
// code that asks where a hand is), so a run that never looks writes none, and
// one that looks sees exactly what writing it at once would have shown. A
// receiver may destroy the object, change parameters, call Play or swap the
// controller: the step stops at once and goes on from there next frame.
//
// Prefab fields: "controller" (a resource path), "speed".
class Animator : public Component, private DeferredPose {
 public:
  ~Animator() override;

  // Whether poses wait until they are looked at (the default) or are written
  // at the end of every step; tests compare the two.
  static void DeferPoses(bool defer) { deferPoses_ = defer; }

  // The controller played (nullptr for none). Setting a different one puts
  // back the rest pose of the nodes the old one moved, resets the parameters
  // to the new defaults and enters the default state on the next step;
  // nullptr leaves the nodes where they are.
  const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const { return controller_; }
  void runtimeAnimatorController(std::shared_ptr<const AnimatorController> controller);

  // Parameter access by name. A name the controller lacks, or one of another
  // type, logs a warning and changes nothing (getters then return 0/false).
  void SetBool(std::string_view name, bool value);
  // A bool's value, or whether a trigger is set.
  bool GetBool(std::string_view name) const;
  // Sets a trigger; it stays set until a transition that tests it fires.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;

  // Playback rate of the whole animator (default 1, 0 freezes it; negative
  // values count as 0).
  float speed() const { return speed_; }
  void speed(float value);

  // Jumps to the named state at time 0 without a crossfade; its time-0
  // events fire on the next step. An unknown name logs a warning.
  void Play(std::string_view stateName);
  // Name of the current state (the target of a running crossfade); "" when
  // there is no controller.
  const std::string& currentStateName() const;
  // Time in the current state over its clip's length: 0.5 halfway through
  // the first pass, 1.5 halfway through the second loop of a looping clip;
  // a finished one-shot clip keeps counting past 1.
  float normalizedTime() const;
  // Whether a crossfade into the current state is still running.
  bool isInTransition() const;

  // Puts back the rest pose, looks up the animated nodes again (after
  // children were added or replaced), takes their current placement as the
  // new rest pose and restarts in the default state with default parameters.
  void Rebind();

  // Starts over as when it first played, keeping the nodes it found: the
  // rest pose back, default parameters, the default state at time 0 (whose
  // time-0 events fire on the next step), stepped after every other animator
  // as one just made would be. For objects shown again and again.
  void Restart();

  // Advances playback by `seconds` of scaled time.
  void Advance(float seconds);
  // The frame's step, called by Animators: an animator whose clips send no
  // events and whose pose is owed anyway only counts the step; anything that
  // looks at it (a getter, a setter, a read of one of its nodes) first runs
  // the steps it counted, in order, so it sees what stepping at once gave.
  void Step(float seconds);

  void Load(const Fields& fields) override;

 protected:
  void Awake() override;
  // The pose owed stays on the nodes after the animator goes.
  void OnDestroy() override;

 private:
  using Parameter = AnimatorController::Parameter;
  using ParameterType = AnimatorController::ParameterType;
  using Transition = AnimatorController::Transition;

  // The value of one parameter; the field of its type is used.
  struct Value {
    bool flag = false;  // bools and triggers
    int integer = 0;
    float number = 0.0f;
  };
  // One animated property of one node, shared by every clip that moves it.
  struct Binding {
    std::string path;
    AnimationCurve::Property property;
    Ref<Transform> target;  // null when the path names no node
    glm::vec3 restVector{0.0f};  // placement when bound: shown where no clip moves it
    glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  // The value computed for one binding.
  struct Pose {
    glm::vec3 vector{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  // What a step showed: enough to write its pose later.
  struct Shown {
    int state = -1;
    double stateTime = 0.0;  // wrapped into the clip only when written
    bool fading = false;
    float weight = 1.0f;  // of the state's pose over fadeFrom_, while fading
  };

  // Index of parameter `name` (of type `type`), or -1 after a warning
  // naming `caller`.
  int IndexOf(std::string_view name, const char* caller) const;
  int IndexOf(std::string_view name, ParameterType type, const char* caller) const;
  // "Animator on '<path>': <caller>('<name>')", the head of a warning.
  std::string Where(std::string_view name, const char* caller) const;
  // Every parameter back to the controller's default.
  void ResetParameters();
  // Makes `state` current at time 0, crossfading for `fadeSeconds`.
  void EnterState(int state, float fadeSeconds);
  const AnimatorController::State& CurrentState() const;
  // Clip seconds per scaled second: speed × state speed × speed parameter.
  float StateRate() const;

  // Each returns false when playback was changed under it (by a receiver).
  bool FireEntryEvents(const Ref<Animator>& self, unsigned epoch);
  bool FireCrossedEvents(double from, double to, const Ref<Animator>& self, unsigned epoch);
  bool FireEvent(const AnimationClip::Event& event, const AnimationClip& clip, const Ref<Animator>& self,
                 unsigned epoch);
  // Runs the steps counted by Step. Const for the getters: what they read
  // is, for anyone looking, already played.
  void CatchUp() const;
  void RunOwedSteps();
  // Steps may be counted instead of run: nothing outside sees them until
  // something looks.
  bool MayOweSteps() const;
  // A step would only move the state's time on.
  bool Coasting() const;
  // Playback is as it was at `epoch` and the object still plays.
  bool Unchanged(unsigned epoch) const;
  // A step cut short by deactivation resumes after `time`.
  void StoppedAt(double time, unsigned epoch);

  // The first transition that may fire now, or nullptr.
  const Transition* FindTransition() const;
  // Its exit time is reached and all its conditions hold.
  bool Holds(const Transition& transition) const;
  // Resets the triggers the transition tested.
  void ConsumeTriggers(const Transition& transition);

  // Finds the nodes every clip of the controller moves and their rest pose.
  void Bind();
  // The binding of a curve's node and property, made on first sight.
  int BindingFor(const AnimationCurve& curve, const AnimationClip& clip);
  // Puts every bound node back to its rest pose; an owed pose is dropped.
  void RestoreRestPose();
  // Marks the bound nodes as posed by this animator, or no longer.
  void Claim();
  void Release();
  // How far the running crossfade is, 0 to 1 (1 with none).
  float FadeWeight() const;
  // Fills pose_ from the shown state's clip at its time, blended with
  // fadeFrom_ by `weight` when `fading`.
  void ComputePose(const Shown& shown);
  // What the step shows now.
  Shown Showing() const;
  // The time within the shown state's clip (exactly what ClipTime gave then).
  float ClipTimeOf(const Shown& shown);
  // Takes the pose of this step as owed, written at once when poses are not
  // deferred or when another animator moves one of the same nodes.
  void OwePose();
  // Writes the owed pose onto the bound nodes; with no crossfade, straight
  // from the clip without filling pose_.
  void Settle() override;
  // Sets the bound node's property to `vector` (position, scale) or `rotation`.
  static void Place(const Binding& binding, const glm::vec3& vector, const glm::quat& rotation);

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<Value> values_;  // indexed like the controller's parameters
  float speed_ = 1.0f;
  int state_ = -1;                // index of the current state; -1 without a controller
  double stateTime_ = 0.0;        // seconds played in the current state (rate applied)
  double passes_ = 0.0;           // whole passes of the clip last wrapped, for ClipTimeOf
  bool entryPending_ = false;     // the current state's time-0 events are still to fire
  unsigned epoch_ = 0;            // bumped whenever playback jumps
  float fadeDuration_ = 0.0f;     // length of the running crossfade; 0 for none
  float fadeElapsed_ = 0.0f;     // seconds of the crossfade done
  bool transitionsStale_ = true;  // parameters or state changed since no transition held
  bool bound_ = false;            // bindings_ match controller_
  std::vector<Binding> bindings_;  // every node property the controller's clips move
  std::vector<std::vector<int>> curveBindings_;  // per state, per curve: index into bindings_
  std::vector<std::vector<int>> restBindings_;   // per state: the bindings its clip leaves at rest
  std::vector<Pose> pose_;        // the pose computed this step
  std::vector<Pose> fadeFrom_;    // the pose the crossfade started from
  Shown shown_;                   // the owed pose, while owed_
  bool silent_ = false;           // no clip of the controller has events
  int owedSteps_ = 0;             // steps counted by Step and not yet run
  float owedSeconds_ = 0.0f;      // each of them this long
  static inline bool deferPoses_ = true;
};

}  // namespace engine
