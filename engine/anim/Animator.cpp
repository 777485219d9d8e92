/*
 * Plays a controller's clips on a node and its children, putting off steps and node writes until
 * somebody looks. Step either counts a step or hands it to Advance, which moves the state's time,
 * fires the events crossed, takes at most one transition and owes a pose. Settle turns the owed
 * pose into writes to the nodes that Bind matched to the curves. Calls that read or change
 * playback begin with CatchUp, so counted steps run under the values they were counted with.
 * epoch_ rises when a state is entered or the controller changes, which tells event firing to
 * stop.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animators.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// A long frame over a very short looping clip could otherwise fire events
// without end; older loops beyond this many are skipped.
constexpr double kMaxLoopsPerStep = 1000.0;

// Words for the type mismatch warning; "?" answers a value outside the enum.
const char* KindName(AnimatorController::ParameterType type) {
  switch (type) {
    case AnimatorController::ParameterType::Bool: return "bool";
    case AnimatorController::ParameterType::Trigger: return "trigger";
    case AnimatorController::ParameterType::Float: return "float";
    case AnimatorController::ParameterType::Int: return "int";
  }
  return "?";
}

}  // namespace

// Gives the nodes back, so that none keeps a pointer to a dead owner.
Animator::~Animator() { Release(); }

void Animator::Awake() { Animators::Get().Add(*this); }

void Animator::OnDestroy() {
  // Written while the bindings and the ownership still stand, so nodes that outlive the animator
  // keep the last pose it reached.
  if (owed_) Settle();  // runs the owed steps first
  Release();
}

void Animator::Load(const Fields& fields) {
  // An absent speed keeps the present one, and an empty controller path leaves the controller
  // alone. A path that does not load is logged and then clears the controller, as the null is
  // still assigned.
  speed_ = fields.Float("speed", speed_);
  const std::string path = fields.String("controller");
  if (path.empty()) return;
  auto controller = AnimatorController::Load(path);
  if (!controller) Log::Error("Animator on '" + transform().Path() + "': no controller at '" + path + "'");
  runtimeAnimatorController(std::move(controller));
}

// ---- controller and parameters ----

void Animator::runtimeAnimatorController(std::shared_ptr<const AnimatorController> controller) {
  // Assigning the same controller does not restart it. Otherwise the order matters: owed steps run
  // on the old controller, then the nodes return to rest and are released, and both of those walk
  // bindings_, so it is cleared after them.
  if (controller == controller_) return;
  CatchUp();
  if (bound_) RestoreRestPose();
  Release();
  bound_ = false;
  bindings_.clear();
  curveBindings_.clear();
  controller_ = std::move(controller);
  // True when no clip of the controller has events. Such an animator calls no receivers, which is
  // what allows whole steps to be put off.
  silent_ = controller_ && std::all_of(controller_->states().begin(), controller_->states().end(),
                                       [](const AnimatorController::State& state) { return state.clip->events().empty(); });
  ResetParameters();
  state_ = -1;
  if (controller_) EnterState(controller_->defaultState(), 0.0f);
  // Raised here as well as in EnterState, because a null controller enters no state and a running
  // event walk must still notice the swap.
  ++epoch_;
}

// values_ runs parallel to the controller's parameters, so one index serves both; conditions and
// speed parameters use it directly.
void Animator::ResetParameters() {
  transitionsStale_ = true;
  values_.clear();
  if (!controller_) return;
  for (const Parameter& parameter : controller_->parameters()) {
    values_.push_back({parameter.defaultBool, parameter.defaultInt, parameter.defaultFloat});
  }
}

// Gives -1 after a warning when there is no controller or no such name; setters then do nothing
// and getters return false or zero.
int Animator::IndexOf(std::string_view name, const char* caller) const {
  if (!controller_) {
    Log::Warn(Where(name, caller) + ": no controller");
    return -1;
  }
  const int index = controller_->FindParameter(name);
  if (index < 0) Log::Warn(Where(name, caller) + ": '" + controller_->name() + "' has no such parameter");
  return index;
}

// Also refuses a parameter of another type, so a SetFloat on an int parameter warns and leaves it
// unchanged.
int Animator::IndexOf(std::string_view name, ParameterType type, const char* caller) const {
  const int index = IndexOf(name, caller);
  if (index < 0) return -1;
  const ParameterType actual = controller_->parameters()[static_cast<std::size_t>(index)].type;
  if (actual == type) return index;
  Log::Warn(Where(name, caller) + ": the parameter is a " + KindName(actual) + ", not a " + KindName(type));
  return -1;
}

std::string Animator::Where(std::string_view name, const char* caller) const {
  return "Animator on '" + transform().Path() + "': " + caller + "('" + std::string(name) + "')";
}

void Animator::SetBool(std::string_view name, bool value) {
  // Counted steps must see the old value, so they run before the change; the other setters do the
  // same.
  CatchUp();
  if (const int i = IndexOf(name, ParameterType::Bool, "SetBool"); i >= 0) {
    values_[static_cast<std::size_t>(i)].flag = value;
    // Makes the next step look at the transitions again, which it may otherwise skip.
    transitionsStale_ = true;
  }
}

bool Animator::GetBool(std::string_view name) const {
  CatchUp();
  const int any = IndexOf(name, "GetBool");
  if (any < 0) return false;
  // A trigger reads as a bool too: whether it is set.
  if (controller_->parameters()[static_cast<std::size_t>(any)].type == ParameterType::Trigger) {
    return values_[static_cast<std::size_t>(any)].flag;
  }
  // The typed lookup is repeated for its warning when the parameter is a float or an int.
  const int i = IndexOf(name, ParameterType::Bool, "GetBool");
  return i >= 0 && values_[static_cast<std::size_t>(i)].flag;
}

void Animator::SetTrigger(std::string_view name) {
  CatchUp();
  if (const int i = IndexOf(name, ParameterType::Trigger, "SetTrigger"); i >= 0) {
    // Stays set until a transition that tests it is taken, ResetTrigger is called or the
    // parameters are reset.
    values_[static_cast<std::size_t>(i)].flag = true;
    transitionsStale_ = true;
  }
}

void Animator::ResetTrigger(std::string_view name) {
  CatchUp();
  if (const int i = IndexOf(name, ParameterType::Trigger, "ResetTrigger"); i >= 0) {
    values_[static_cast<std::size_t>(i)].flag = false;
    transitionsStale_ = true;
  }
}

void Animator::SetFloat(std::string_view name, float value) {
  // Matters doubly here: a float can also be the speed parameter that StateRate multiplies in.
  CatchUp();
  if (const int i = IndexOf(name, ParameterType::Float, "SetFloat"); i >= 0) {
    values_[static_cast<std::size_t>(i)].number = value;
    transitionsStale_ = true;
  }
}

float Animator::GetFloat(std::string_view name) const {
  CatchUp();
  const int i = IndexOf(name, ParameterType::Float, "GetFloat");
  return i >= 0 ? values_[static_cast<std::size_t>(i)].number : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
  CatchUp();
  if (const int i = IndexOf(name, ParameterType::Int, "SetInteger"); i >= 0) {
    values_[static_cast<std::size_t>(i)].integer = value;
    transitionsStale_ = true;
  }
}

int Animator::GetInteger(std::string_view name) const {
  CatchUp();
  const int i = IndexOf(name, ParameterType::Int, "GetInteger");
  return i >= 0 ? values_[static_cast<std::size_t>(i)].integer : 0;
}

void Animator::speed(float value) {
  CatchUp();  // the counted steps ran at the old speed
  speed_ = value;
}

// ---- states ----

void Animator::Play(std::string_view stateName) {
  CatchUp();
  const int index = controller_ ? controller_->FindState(stateName) : -1;
  if (index < 0) {
    Log::Warn("Animator on '" + transform().Path() + "': Play('" + std::string(stateName) + "'): " +
              (controller_ ? "'" + controller_->name() + "' has no such state" : std::string("no controller")));
    return;
  }
  // Cuts straight to the start of the state, even when it is already the current one, and drops a
  // running crossfade.
  EnterState(index, 0.0f);
}

const std::string& Animator::currentStateName() const {
  CatchUp();
  // Static, so that a reference can be returned when there is no state.
  static const std::string none;
  return state_ < 0 ? none : CurrentState().name;
}

bool Animator::isInTransition() const {
  CatchUp();
  return fadeDuration_ > 0.0f;
}

float Animator::normalizedTime() const {
  CatchUp();
  if (state_ < 0) return 0.0f;
  // Counts whole passes too and is not wrapped: 5 seconds into a 2 second clip gives 2.5. An exit
  // time of 0.9 on that clip is therefore reached at 1.8 seconds and stays reached.
  return static_cast<float>(stateTime_ / CurrentState().clip->length());
}

void Animator::Rebind() {
  CatchUp();
  // Bind reads the rest pose from the nodes as they stand, so they must be back at rest first, or
  // the animated pose would become the new rest. Unlike Restart, this looks the child paths up
  // again.
  if (bound_) RestoreRestPose();
  Release();
  bound_ = false;
  if (!controller_) return;
  Bind();
  ResetParameters();
  EnterState(controller_->defaultState(), 0.0f);
}

void Animator::Restart() {
  CatchUp();
  Animators::Get().MoveToEnd(*this);
  if (!controller_) return;
  // The bindings are kept; the nodes go to rest and the default state begins again with default
  // parameters.
  if (bound_) RestoreRestPose();
  ResetParameters();
  EnterState(controller_->defaultState(), 0.0f);
}

void Animator::EnterState(int state, float fadeSeconds) {
  // A crossfade needs an old state and bound nodes to take a pose from; without them the new state
  // shows at once.
  if (fadeSeconds > 0.0f && state_ >= 0 && bound_) {
    if (owed_ && shown_.fading) Settle();  // it still needs the fadeFrom_ replaced here
    ComputePose(Showing());  // the pose as shown now, mid-crossfade included
    // The fade starts from this frozen pose, so the old clip does not play on beneath it. It has
    // to be taken before state_ and stateTime_ change below.
    fadeFrom_ = pose_;
    fadeDuration_ = fadeSeconds;
  } else {
    fadeDuration_ = 0.0f;
  }
  fadeElapsed_ = 0.0f;
  state_ = state;
  stateTime_ = 0.0;
  passes_ = 0.0;
  // Events at time 0 wait for the next FireEntryEvents instead of firing inside the caller, for
  // example inside Play.
  entryPending_ = true;
  transitionsStale_ = true;
  ++epoch_;
}

const AnimatorController::State& Animator::CurrentState() const {
  return controller_->states()[static_cast<std::size_t>(state_)];
}

// An animator speed of 1.5, a state speed of 2 and a parameter at 0.5 give 1.5. A negative product
// becomes 0: the state stands still and does not run backwards.
float Animator::StateRate() const {
  const AnimatorController::State& state = CurrentState();
  float rate = speed_ * state.speed;
  if (state.speedParameter >= 0) rate *= values_[static_cast<std::size_t>(state.speedParameter)].number;
  return std::max(rate, 0.0f);
}

// ---- the step ----

void Animator::Step(float seconds) {
  // One count can stand for steps of a single length, so a new length first runs those already
  // counted.
  if (owedSteps_ > 0 && seconds != owedSeconds_) RunOwedSteps();
  if (MayOweSteps()) {
    owedSeconds_ = seconds;
    ++owedSteps_;
    return;
  }
  Advance(seconds);
}

bool Animator::MayOweSteps() const {
  // An owed pose sends every read of a node here (Settle), so the steps run
  // before anyone sees a node; without events nothing else leaves the animator.
  return silent_ && owed_ && !atOnce_ && deferPoses_ && bound_ && !entryPending_;
}

void Animator::CatchUp() const {
  // Const getters must see the state after the counted steps, hence the cast; playback is brought
  // up to date, not altered.
  if (owedSteps_ > 0) const_cast<Animator*>(this)->RunOwedSteps();
}

void Animator::RunOwedSteps() {
  int steps = owedSteps_;
  // Cleared before any step runs, because Advance and the getters it uses call CatchUp again and
  // would otherwise recurse.
  owedSteps_ = 0;
  // Whole steps run until nothing but the time can change. With 10 owed and a crossfade that ends
  // in the third, 3 run in full and the other 7 are plain additions.
  for (; steps > 0 && !Coasting(); --steps) Advance(owedSeconds_);
  if (steps == 0) return;
  // From here each step only adds the same time to the state's: the same
  // additions, without the rest of the step, give the same time.
  const double step = static_cast<double>(owedSeconds_) * StateRate();
  for (; steps > 0; --steps) stateTime_ += step;
  // The pose owed by the last full step is out of date once the time has moved on.
  OwePose();
}

bool Animator::Coasting() const {
  // No crossfade to advance, no entry events, and no transition can come to
  // hold while parameters, state and (for these states) time stay as they are.
  return controller_ && state_ >= 0 && bound_ && !entryPending_ && fadeDuration_ <= 0.0f && !transitionsStale_ &&
         !CurrentState().waitsOnTime;
}

void Animator::Advance(float seconds) {
  CatchUp();
  if (!controller_ || state_ < 0) return;
  // Receivers may destroy this animator in the middle of a step; the handle can be asked when
  // `this` no longer can.
  const Ref<Animator> self(this);
  if (!bound_) Bind();
  // Compared after each event: a receiver that calls Play or swaps the controller raises epoch_,
  // and this step then ends without touching the new state.
  const unsigned epoch = epoch_;
  if (entryPending_ && !FireEntryEvents(self, epoch)) return;
  if (fadeDuration_ > 0.0f) {
    // The crossfade follows the animator's speed alone, not the state's rate: at speed 2 a fade of
    // 0.2 takes 0.1 seconds of steps.
    fadeElapsed_ += seconds * std::max(speed_, 0.0f);
    if (fadeElapsed_ >= fadeDuration_) fadeDuration_ = 0.0f;
  }
  const double from = stateTime_;
  stateTime_ += static_cast<double>(seconds) * StateRate();
  if (stateTime_ > from && !FireCrossedEvents(from, stateTime_, self, epoch)) return;
  // No transition comes to hold while the parameters, the state and, for
  // transitions with an exit time, the time stay as they were.
  if (transitionsStale_ || CurrentState().waitsOnTime) {
    if (const Transition* transition = FindTransition()) {
      // Done before the new state is entered, so one trigger does not carry the animator through a
      // second transition that waits for it.
      ConsumeTriggers(*transition);
      EnterState(transition->to, transition->duration);
      // EnterState has just raised epoch_, so the value taken at the start of the step would look
      // like interference.
      if (!FireEntryEvents(self, epoch_)) return;
    } else {
      // Cleared when nothing holds. After a transition it stays true, so the new state's own
      // transitions are tried in the next step.
      transitionsStale_ = false;
    }
  }
  OwePose();
}

bool Animator::FireEntryEvents(const Ref<Animator>& self, unsigned epoch) {
  // Cleared before the events fire: a receiver that calls Play sets it again, and that must
  // survive.
  entryPending_ = false;
  // A receiver may swap the controller: this keeps it, and with it the clip
  // whose events are walked, alive until the walk is over.
  const std::shared_ptr<const AnimatorController> keep = controller_;
  const AnimationClip& clip = *CurrentState().clip;
  for (const AnimationClip::Event& event : clip.events()) {
    // The events are sorted, so the first one after 0 ends the walk. Those at 0 belong here
    // because FireCrossedEvents leaves out the start of its range.
    if (event.time > 0.0f) break;
    if (!FireEvent(event, clip, self, epoch)) return false;
  }
  return true;
}

bool Animator::FireCrossedEvents(double from, double to, const Ref<Animator>& self, unsigned epoch) {
  const AnimationClip& clip = *CurrentState().clip;
  if (clip.events().empty()) return true;
  const std::shared_ptr<const AnimatorController> keep = controller_;  // as in FireEntryEvents
  const double length = clip.length();
  if (!clip.loop()) {
    // Once both ends are held at the length the range is empty, so an event at the very end fires
    // once and not on each later step.
    from = std::min(from, length);
    to = std::min(to, length);
    for (const AnimationClip::Event& event : clip.events()) {
      if (event.time > from && event.time <= to && !FireEvent(event, clip, self, epoch)) {
        if (self) StoppedAt(event.time, epoch);
        return false;
      }
    }
    return true;
  }
  // Looping: the events of every pass that (from, to] touches, pass by pass.
  const double last = std::floor(to / length);
  const double first = std::max(std::floor(from / length), last - kMaxLoopsPerStep);
  // With length 1, an event at 0.2 and a step from 0.9 to 2.3, passes 0 to 2 are walked and the
  // event fires at 1.2 and 2.2. The cap moves `first` up, so the oldest passes are the ones
  // dropped.
  for (double pass = first; pass <= last; pass += 1.0) {
    const double start = pass * length;
    for (const AnimationClip::Event& event : clip.events()) {
      const double at = start + event.time;
      if (at > from && at <= to && !FireEvent(event, clip, self, epoch)) {
        // The handle is tested first, as the receiver may have freed the object this would write
        // to.
        if (self) StoppedAt(at, epoch);
        return false;
      }
    }
  }
  return true;
}

// False tells the callers to leave the step at once. A missing receiver is logged and returns
// true, so playback goes on.
bool Animator::FireEvent(const AnimationClip::Event& event, const AnimationClip& clip, const Ref<Animator>& self,
                         unsigned epoch) {
  GameObject& object = gameObject();
  if (!object.HasReceiver(event.function)) {
    Log::Error("AnimationEvent '" + event.function + "' on '" + object.transform().Path() + "' in clip '" +
               clip.name() + "' has no receiver");
    return true;
  }
  object.SendMessage(event.function, event.arg);  // a receiver exists: no context needed for a log
  // A receiver may have freed this animator: ask the handle before `this`.
  return self && Unchanged(epoch);
}

void Animator::StoppedAt(double time, unsigned epoch) {
  // Only deactivated, not replaced: the events after `time` fire on waking.
  if (epoch_ == epoch) stateTime_ = time;
}

bool Animator::Unchanged(unsigned epoch) const {
  return epoch_ == epoch && !gameObject().destroyed() && isActiveAndEnabled();
}

// ---- transitions ----

const AnimatorController::Transition* Animator::FindTransition() const {
  // Transitions from any state are tried before the state's own, and in both lists the first that
  // holds wins.
  for (const Transition& transition : controller_->anyStateTransitions()) {
    // Without this, a condition that stays true would enter the same state again on every step.
    if (transition.to == state_ && !transition.canTransitionToSelf) continue;
    if (Holds(transition)) return &transition;
  }
  for (const Transition& transition : controller_->TransitionsFrom(state_)) {
    if (Holds(transition)) return &transition;
  }
  return nullptr;
}

bool Animator::Holds(const Transition& transition) const {
  // A negative exit time means there is none. The conditions below must all hold, so a transition
  // without conditions holds as soon as its exit time allows.
  if (transition.exitTime >= 0.0f && normalizedTime() < transition.exitTime) return false;
  using Mode = AnimatorController::ConditionMode;
  for (const AnimatorController::Condition& condition : transition.conditions) {
    const Value& value = values_[static_cast<std::size_t>(condition.parameter)];
    // Greater and Less compare ints as floats, while the equality modes compare ints with the
    // threshold cut to a whole number.
    const bool isInt = controller_->parameters()[static_cast<std::size_t>(condition.parameter)].type == ParameterType::Int;
    const float number = isInt ? static_cast<float>(value.integer) : value.number;
    bool holds = false;
    switch (condition.mode) {
      case Mode::True: holds = value.flag; break;
      case Mode::False: holds = !value.flag; break;
      case Mode::Greater: holds = number > condition.threshold; break;
      case Mode::Less: holds = number < condition.threshold; break;
      case Mode::Equals: holds = value.integer == static_cast<int>(condition.threshold); break;
      case Mode::NotEquals: holds = value.integer != static_cast<int>(condition.threshold); break;
    }
    if (!holds) return false;
  }
  return true;
}

// Resets the triggers that the taken transition tests; other triggers stay set for later.
void Animator::ConsumeTriggers(const Transition& transition) {
  for (const AnimatorController::Condition& condition : transition.conditions) {
    if (controller_->parameters()[static_cast<std::size_t>(condition.parameter)].type == ParameterType::Trigger) {
      values_[static_cast<std::size_t>(condition.parameter)].flag = false;
    }
  }
}

// ---- pose ----

void Animator::Bind() {
  bindings_.clear();
  // curveBindings_[s][c] is the binding that curve c of state s writes to. States that move the
  // same property of the same node share one binding, and so one rest pose.
  curveBindings_.assign(controller_->states().size(), {});
  for (std::size_t s = 0; s < controller_->states().size(); ++s) {
    const AnimationClip& clip = *controller_->states()[s].clip;
    for (const AnimationCurve& curve : clip.curves()) curveBindings_[s].push_back(BindingFor(curve, clip));
  }
  // The bindings each state leaves alone. If state 0 moves binding 0 and state 1 moves 0 and 1,
  // the lists are {1} and {}: in state 0, binding 1 is put back to rest.
  restBindings_.assign(controller_->states().size(), {});
  for (std::size_t s = 0; s < controller_->states().size(); ++s) {
    for (std::size_t b = 0; b < bindings_.size(); ++b) {
      const std::vector<int>& moved = curveBindings_[s];
      if (std::find(moved.begin(), moved.end(), static_cast<int>(b)) == moved.end()) {
        restBindings_[s].push_back(static_cast<int>(b));
      }
    }
  }
  pose_.assign(bindings_.size(), Pose{});
  fadeFrom_.assign(bindings_.size(), Pose{});
  bound_ = true;
  Claim();
}

void Animator::Claim() {
  for (const Binding& binding : bindings_) {
    Transform* target = binding.target.Get();
    if (!target) continue;
    // A node has one owner, the animator to ask for an owed pose. When two animators share a node
    // the first keeps it, and both are told to write at once, since a read of that node could
    // reach just one of them.
    DeferredPose* owner = target->poseOwner();
    if (owner && owner != this) {
      owner->WriteAtOnce();
      WriteAtOnce();
    } else {
      target->poseOwner(this);
    }
  }
}

void Animator::Release() {
  for (const Binding& binding : bindings_) {
    Transform* target = binding.target.Get();
    // Nodes owned by another animator are left to it.
    if (target && target->poseOwner() == this) target->poseOwner(nullptr);
  }
}

int Animator::BindingFor(const AnimationCurve& curve, const AnimationClip& clip) {
  for (std::size_t i = 0; i < bindings_.size(); ++i) {
    if (bindings_[i].path == curve.path() && bindings_[i].property == curve.property()) return static_cast<int>(i);
  }
  // A path that is not found still gets a binding with an empty target. The indices stay lined up
  // with the curves, and Place skips it.
  Binding binding{curve.path(), curve.property(), Ref<Transform>(transform().Find(curve.path()))};
  if (Transform* target = binding.target.Get()) {
    // The rest pose is whatever the node holds at this moment, so binding has to happen before the
    // animator writes to it. For a rotation curve restVector is filled but not used.
    binding.restVector = curve.property() == AnimationCurve::Property::Scale ? target->localScale() : target->localPosition();
    binding.restRotation = target->localRotation();
  } else {
    Log::Warn("Animator on '" + transform().Path() + "': clip '" + clip.name() + "' animates '" + curve.path() +
              "', which is not below it");
  }
  bindings_.push_back(std::move(binding));
  return static_cast<int>(bindings_.size()) - 1;
}

void Animator::RestoreRestPose() {
  owed_ = false;  // every node it would move goes back to rest
  // Callers run CatchUp first, so no counted step is left to overwrite the rest pose.
  for (const Binding& binding : bindings_) Place(binding, binding.restVector, binding.restRotation);
}

// 0 shows the frozen pose and 1 the clip: 0.05 into a fade of 0.2 gives 0.25. Without a fade it is
// 1, which also avoids dividing by zero.
float Animator::FadeWeight() const {
  return fadeDuration_ > 0.0f ? std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f) : 1.0f;
}

// A copy, so that the pose of this step can still be written after Play has changed state_ and
// stateTime_.
Animator::Shown Animator::Showing() const { return {state_, stateTime_, fadeDuration_ > 0.0f, FadeWeight()}; }

float Animator::ClipTimeOf(const Shown& shown) {
  // The pass count is only a hint that saves a division: any count gives
  // the same wrapped time.
  const AnimationClip& clip = *controller_->states()[static_cast<std::size_t>(shown.state)].clip;
  return static_cast<float>(clip.WrapTime(shown.stateTime, passes_));
}

// Fills pose_ without touching a node; EnterState uses that to freeze a pose, and Settle to write
// a crossfade.
void Animator::ComputePose(const Shown& shown) {
  const std::size_t state = static_cast<std::size_t>(shown.state);
  // Nodes the clip moves get their value below; only the others need their rest pose.
  for (const int i : restBindings_[state]) {
    pose_[static_cast<std::size_t>(i)] = {bindings_[static_cast<std::size_t>(i)].restVector,
                                          bindings_[static_cast<std::size_t>(i)].restRotation};
  }
  const AnimationClip& clip = *controller_->states()[state].clip;
  const std::vector<AnimationClip::CurveValue>& values = clip.Sample(ClipTimeOf(shown));
  const std::vector<int>& map = curveBindings_[state];
  for (std::size_t c = 0; c < values.size(); ++c) {
    Pose& pose = pose_[static_cast<std::size_t>(map[c])];
    if (clip.curves()[c].property() == AnimationCurve::Property::Rotation) {
      pose.rotation = values[c].rotation;
    } else {
      pose.vector = values[c].vector;
    }
  }
  if (!shown.fading) return;
  for (std::size_t i = 0; i < pose_.size(); ++i) {
    // Both parts of each pose are blended whatever the property; Place later uses the one that
    // applies.
    pose_[i].vector = glm::mix(fadeFrom_[i].vector, pose_[i].vector, shown.weight);
    pose_[i].rotation = glm::normalize(glm::slerp(fadeFrom_[i].rotation, pose_[i].rotation, shown.weight));
  }
}

void Animator::OwePose() {
  if (bindings_.empty()) return;
  // Replaces a pose owed earlier and not yet read, so several steps between two reads cost one set
  // of writes.
  shown_ = Showing();
  owed_ = true;
  if (atOnce_ || !deferPoses_) Settle();
}

void Animator::Settle() {
  // Counted steps may replace shown_, so they run before it is read.
  CatchUp();
  owed_ = false;  // first: the writes below settle through the nodes
  if (shown_.fading) {
    ComputePose(shown_);
    for (std::size_t i = 0; i < bindings_.size(); ++i) Place(bindings_[i], pose_[i].vector, pose_[i].rotation);
    return;
  }
  // No crossfade: each node takes its value straight from the clip, or its
  // rest pose where the clip leaves it, as ComputePose would give it.
  const std::size_t state = static_cast<std::size_t>(shown_.state);
  for (const int i : restBindings_[state]) {
    const Binding& binding = bindings_[static_cast<std::size_t>(i)];
    Place(binding, binding.restVector, binding.restRotation);
  }
  const std::vector<AnimationClip::CurveValue>& values = controller_->states()[state].clip->Sample(ClipTimeOf(shown_));
  const std::vector<int>& map = curveBindings_[state];
  for (std::size_t c = 0; c < values.size(); ++c) {
    Place(bindings_[static_cast<std::size_t>(map[c])], values[c].vector, values[c].rotation);
  }
}

void Animator::Place(const Binding& binding, const glm::vec3& vector, const glm::quat& rotation) {
  Transform* target = binding.target.Get();
  // The node may be gone since binding, or may not have been found at all.
  if (!target) return;
  switch (binding.property) {
    case AnimationCurve::Property::Position:
      target->localPosition(vector);
      break;
    case AnimationCurve::Property::Rotation:
      target->localRotation(rotation);
      break;
    case AnimationCurve::Property::Scale:
      target->localScale(vector);
      break;
  }
}

}  // namespace engine
