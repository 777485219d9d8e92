/*
 * Turns the JSON of an animator controller into parameters, states and transitions that refer to
 * one another by index, and keeps loaded controllers in one shared cache. FromJson fills a new
 * object in a fixed order: states look up parameters, and transitions look up both, so each list
 * must be complete before the next is read. Names are resolved and checked during reading, and a
 * mistake is reported through the reader with its place in the JSON. Load and Require work on the
 * same cache, but Require also demands the clips the states name.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/anim/AssetJson.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Resources.h"

namespace engine {
namespace {

// A function-local static is built on first use, so code running during static initialization can
// reach the cache whatever the order of the source files.
std::map<std::string, std::shared_ptr<const AnimatorController>>& Cache() {
  static std::map<std::string, std::shared_ptr<const AnimatorController>> cache;
  return cache;
}

// The variable exists only for its initializer, which registers the clearing at program start;
// nothing reads it, hence maybe_unused.
[[maybe_unused]] const bool kReset = ProcessState::OnReset([] { Cache().clear(); });

AnimatorController::ParameterType ParseType(const std::string& type, const AssetJson& reader,
                                            const std::string& where) {
  if (type == "bool") return AnimatorController::ParameterType::Bool;
  if (type == "trigger") return AnimatorController::ParameterType::Trigger;
  if (type == "float") return AnimatorController::ParameterType::Float;
  if (type == "int") return AnimatorController::ParameterType::Int;
  // Fail must not return, as there is no value to give after it. The match is exact, so "Bool" is
  // rejected.
  reader.Fail(where + "/type", "\"" + type + "\" is not bool, trigger, float or int");
}

AnimatorController::ConditionMode ParseMode(const std::string& mode, const AssetJson& reader,
                                            const std::string& where) {
  using Mode = AnimatorController::ConditionMode;
  if (mode == "true") return Mode::True;
  if (mode == "false") return Mode::False;
  if (mode == "greater") return Mode::Greater;
  if (mode == "less") return Mode::Less;
  if (mode == "equals") return Mode::Equals;
  if (mode == "notEquals") return Mode::NotEquals;
  reader.Fail(where + "/mode", "\"" + mode + "\" is not true, false, greater, less, equals or notEquals");
}

// Whether `mode` can test a parameter of `type`.
bool ModeFits(AnimatorController::ConditionMode mode, AnimatorController::ParameterType type) {
  using Mode = AnimatorController::ConditionMode;
  using Type = AnimatorController::ParameterType;
  // Triggers can only be tested for being set, floats only by greater or less, while ints take all
  // four comparisons. For example, "equals" fits an int but not a float.
  switch (type) {
    case Type::Trigger: return mode == Mode::True;
    case Type::Bool: return mode == Mode::True || mode == Mode::False;
    case Type::Float: return mode == Mode::Greater || mode == Mode::Less;
    case Type::Int: return mode != Mode::True && mode != Mode::False;
  }
  return false;
}

}  // namespace

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& path) {
  return LoadCachedAsset<AnimatorController>(path, "AnimatorController", Cache());
}

std::shared_ptr<const AnimatorController> AnimatorController::Require(const std::string& path) {
  std::shared_ptr<const AnimatorController> controller = RequireCachedAsset<AnimatorController>(path, Cache());
  // A clip that failed to load was replaced by an empty one of the same name.
  for (const State& state : controller->states()) {
    // A state that names no clip holds an empty clip with an empty name, so it is skipped here.
    // The clip Require returns is not put into the state.
    if (!state.clip->name().empty()) AnimationClip::Require(state.clip->name());
  }
  return controller;
}

std::shared_ptr<const AnimatorController> AnimatorController::FromJson(const nlohmann::json& json,
                                                                       const std::string& name,
                                                                       const std::string& file) {
  AssetJson reader(file);
  reader.RequireObject(json, "");
  // Built as non-const so the readers can fill it; callers only get it as a pointer to const, once
  // all three have finished.
  std::shared_ptr<AnimatorController> controller(new AnimatorController());
  controller->name_ = name;
  controller->ReadParameters(json, reader);
  controller->ReadStates(json, reader);
  controller->ReadTransitions(json, reader);
  return controller;
}

void AnimatorController::ReadParameters(const nlohmann::json& json, const AssetJson& reader) {
  const nlohmann::json& list = reader.Array(json, "parameters", "");
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string at = "/parameters/" + std::to_string(i);
    reader.RequireObject(list[i], at);
    Parameter parameter{reader.RequiredString(list[i], "name", at),
                        ParseType(reader.RequiredString(list[i], "type", at), reader, at)};
    // Only the parameters already stored are searched, so the later duplicate is the one reported:
    // the same name at 0 and 2 fails at /parameters/2/name.
    if (FindParameter(parameter.name) >= 0) reader.Fail(at + "/name", "parameter \"" + parameter.name + "\" is defined twice");
    switch (parameter.type) {
      case ParameterType::Bool: parameter.defaultBool = reader.Bool(list[i], "default", at, false); break;
      case ParameterType::Int: parameter.defaultInt = reader.Integer(list[i], "default", at, 0); break;
      case ParameterType::Float: parameter.defaultFloat = reader.Number(list[i], "default", at, 0.0f); break;
      // A trigger has no configurable default; a "default" key on it is not read.
      case ParameterType::Trigger: break;
    }
    // The position in this list is the index that states, conditions and the Animator's values
    // use, so the order must not change afterwards.
    parameters_.push_back(std::move(parameter));
  }
}

void AnimatorController::ReadStates(const nlohmann::json& json, const AssetJson& reader) {
  const nlohmann::json& list = reader.Array(json, "states", "");
  if (list.empty()) reader.Fail("/states", "a controller needs at least one state");
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string at = "/states/" + std::to_string(i);
    reader.RequireObject(list[i], at);
    State state{reader.RequiredString(list[i], "name", at), nullptr, reader.Number(list[i], "speed", at, 1.0f)};
    // Transitions write this name in "from" to mean every state, so a real state with it could not
    // be told apart.
    if (state.name == kAnyStateName) reader.Fail(at + "/name", "\"Any State\" is reserved");
    if (FindState(state.name) >= 0) reader.Fail(at + "/name", "state \"" + state.name + "\" is defined twice");
    const std::string speedParameter = reader.String(list[i], "speedParameter", at, "");
    if (!speedParameter.empty()) {
      state.speedParameter = FindParameter(speedParameter);
      // The index is tested first, because -1 from a failed lookup must not reach the subscript.
      if (state.speedParameter < 0 || parameters_[static_cast<std::size_t>(state.speedParameter)].type != ParameterType::Float) {
        reader.Fail(at + "/speedParameter", "\"" + speedParameter + "\" is not a float parameter");
      }
    }
    const std::string clip = reader.String(list[i], "clip", at, "");
    if (!clip.empty()) state.clip = AnimationClip::Load(clip);
    if (!state.clip) {
      if (!clip.empty()) {
        Log::Error("AnimatorController " + reader.file() + ": at " + at + "/clip: clip '" + clip +
                   "' could not be loaded; the state plays an empty 1 s clip");
      }
      // Reached with an empty name when the state names no clip, or with the wanted name after a
      // failed load. Keeping that name lets Require ask for the clip again. Either way, state.clip
      // is never null from here on.
      state.clip = AnimationClip::Empty(clip);
    }
    states_.push_back(std::move(state));
  }
  // One transition list per state, under the same index, must exist before ReadTransitions appends
  // to them.
  fromState_.resize(states_.size());
  // Without "defaultState" the first state is used; front() is valid because an empty list was
  // refused above.
  const std::string initial = reader.String(json, "defaultState", "", states_.front().name);
  defaultState_ = FindState(initial);
  if (defaultState_ < 0) reader.Fail("/defaultState", "no state is named \"" + initial + "\"");
}

void AnimatorController::ReadTransitions(const nlohmann::json& json, const AssetJson& reader) {
  const nlohmann::json& list = reader.Array(json, "transitions", "");
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string at = "/transitions/" + std::to_string(i);
    reader.RequireObject(list[i], at);
    const std::string from = reader.RequiredString(list[i], "from", at);
    const std::string to = reader.RequiredString(list[i], "to", at);
    // "Any State" works only as a source: as a target it goes through FindState, which cannot find
    // the reserved name, and is refused below.
    Transition transition{from == kAnyStateName ? kAnyState : FindState(from), FindState(to), {}};
    // Tested by name, so that the kAnyState marker is never mistaken for a failed lookup.
    if (from != kAnyStateName && transition.from < 0) reader.Fail(at + "/from", "no state is named \"" + from + "\"");
    if (transition.to < 0) reader.Fail(at + "/to", "no state is named \"" + to + "\"");
    const nlohmann::json& conditions = reader.Array(list[i], "conditions", at);
    for (std::size_t c = 0; c < conditions.size(); ++c) {
      transition.conditions.push_back(ReadCondition(conditions[c], reader, at + "/conditions/" + std::to_string(c)));
    }
    // A negative exit time means none, and -1 is the default. With 0 or more the transition also
    // waits for that time.
    transition.exitTime = reader.Number(list[i], "exitTime", at, -1.0f);
    transition.duration = reader.Number(list[i], "duration", at, 0.0f);
    transition.canTransitionToSelf = reader.Bool(list[i], "canTransitionToSelf", at, false);
    if (transition.duration < 0.0f) reader.Fail(at + "/duration", "a duration cannot be negative");
    // With neither, nothing would hold the transition back and it would fire as soon as it was
    // looked at.
    if (transition.conditions.empty() && transition.exitTime < 0.0f) {
      reader.Fail(at, "a transition needs conditions or an exit time");
    }
    if (transition.from == kAnyState) {
      anyState_.push_back(std::move(transition));
    } else {
      // Appending keeps file order, which decides which transition is tried first. std::move is
      // only a cast, so "from" is still read intact for the subscript.
      fromState_[static_cast<std::size_t>(transition.from)].push_back(std::move(transition));
    }
  }
  auto timed = [](const std::vector<Transition>& transitions) {
    return std::any_of(transitions.begin(), transitions.end(), [](const Transition& t) { return t.exitTime >= 0.0f; });
  };
  // Done last, when all lists are full. One any-state transition with an exit time marks every
  // state; otherwise a state is marked only by its own, so an exitTime of 0.5 leaving state 2
  // marks just state 2.
  for (std::size_t s = 0; s < states_.size(); ++s) states_[s].waitsOnTime = timed(anyState_) || timed(fromState_[s]);
}

AnimatorController::Condition AnimatorController::ReadCondition(const nlohmann::json& json, const AssetJson& reader,
                                                                const std::string& where) const {
  reader.RequireObject(json, where);
  const std::string name = reader.RequiredString(json, "parameter", where);
  const int index = FindParameter(name);
  if (index < 0) reader.Fail(where + "/parameter", "no parameter is named \"" + name + "\"");
  const ParameterType type = parameters_[static_cast<std::size_t>(index)].type;
  const bool numeric = type == ParameterType::Float || type == ParameterType::Int;
  // Numbers have no natural test, so their conditions must name one.
  const std::string mode = numeric ? reader.RequiredString(json, "mode", where) : reader.String(json, "mode", where, "true");
  // A condition on a float at index 1 with mode "greater" and value 0.5 becomes index 1, Greater,
  // threshold 0.5. A bool or trigger without a mode is tested for true.
  Condition condition{index, ParseMode(mode, reader, where)};
  if (!ModeFits(condition.mode, type)) {
    reader.Fail(where + "/mode", "this mode cannot test the parameter \"" + name + "\"");
  }
  if (numeric) condition.threshold = reader.RequiredNumber(json, "value", where);
  return condition;
}

int AnimatorController::FindParameter(std::string_view name) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i) {
    if (parameters_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int AnimatorController::FindState(std::string_view name) const {
  for (std::size_t i = 0; i < states_.size(); ++i) {
    if (states_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

const std::vector<AnimatorController::Transition>& AnimatorController::TransitionsFrom(int state) const {
  // Static so that the returned reference stays valid. It answers out-of-range indices, such as
  // the Animator's -1 when it has no controller. Any-state transitions are not part of the result.
  static const std::vector<Transition> none;
  if (state < 0 || static_cast<std::size_t>(state) >= fromState_.size()) return none;
  return fromState_[static_cast<std::size_t>(state)];
}

// Drops only the cache's own references; a controller still held elsewhere through its shared_ptr
// lives on.
void AnimatorController::ClearCache() { Cache().clear(); }

}  // namespace engine
