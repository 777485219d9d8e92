#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/AnimationClip.h"

namespace engine {

class AssetJson;

// A state machine of clips, shared by every Animator that plays it: named
// parameters, states that each play one clip, and transitions between them
// (from one state or from any state) guarded by conditions on the parameters
// and an optional exit time.
//
// The JSON of a controller:
//   {"parameters": [{"name": "start", "type": "trigger"},
//                   {"name": "jifei1", "type": "bool", "default": false},
//                   {"name": "slow", "type": "float", "default": 1.0},
//                   {"name": "pose", "type": "int", "default": 0}],
//    "defaultState": "idle",
//    "states": [{"name": "idle", "clip": "animator/player/clips/idle", "speed": 1.0,
//                "speedParameter": "slow"}…],
//    "transitions": [{"from": "idle", "to": "attack1", "duration": 0.1,
//                     "conditions": [{"parameter": "attack1"}]},
//                    {"from": "attack1", "to": "idle", "exitTime": 1.0},
//                    {"from": "Any State", "to": "jibai", "conditions": [{"parameter": "jibai"}]}…]}
// A condition's "mode" is "true" (the default: a bool is true or a trigger is
// set), "false" (bools), "greater" or "less" (floats and ints, against
// "value") or "equals" / "notEquals" (ints); numbers need a mode. A
// transition needs conditions or an exit time (a fraction of its source
// clip: 1.0 is its end), or it would fire on every frame; "duration" is a
// crossfade in seconds (0, the default, snaps). The first state is the
// default unless "defaultState" names another; a state without "clip" plays
// an empty clip of 1 s.
class AnimatorController {
 public:
  enum class ParameterType { Bool, Trigger, Float, Int };
  enum class ConditionMode { True, False, Greater, Less, Equals, NotEquals };

  struct Parameter {
    std::string name;
    ParameterType type;
    bool defaultBool = false;  // bools only
    int defaultInt = 0;        // ints only
    float defaultFloat = 0.0f;  // floats only
  };
  struct State {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // never null: a missing clip is an empty one
    float speed = 1.0f;
    int speedParameter = -1;  // a float parameter multiplying the speed; -1 for none
    // Whether a transition that may leave it (its own or an any-state one)
    // has an exit time: only then can one come to hold while the parameters
    // stay as they are.
    bool waitsOnTime = false;
  };
  struct Condition {
    int parameter;
    ConditionMode mode;
    float threshold = 0.0f;  // for Greater, Less, Equals, NotEquals
  };
  struct Transition {
    int from;  // a state index, or kAnyState
    int to;
    std::vector<Condition> conditions;  // all must hold
    float exitTime = -1.0f;             // normalized time to reach first; below 0 for none
    float duration = 0.0f;              // crossfade seconds; 0 snaps
    bool canTransitionToSelf = false;   // lets an any-state transition restart its own target
  };

  static constexpr int kAnyState = -1;
  static constexpr std::string_view kAnyStateName = "Any State";

  // The controller at resource path `path` (.json), cached by file; its clips
  // load with it. nullptr when there is no file; a malformed file logs an
  // error naming the file and the position and also gives nullptr.
  static std::shared_ptr<const AnimatorController> Load(const std::string& path);
  // The same for a controller the game cannot play without: the controller
  // and every clip its states name must load, or AssetJson::Error names the
  // first file that is missing or malformed.
  static std::shared_ptr<const AnimatorController> Require(const std::string& path);
  // Builds a controller from JSON; throws AssetJson::Error naming `file`.
  static std::shared_ptr<const AnimatorController> FromJson(const nlohmann::json& json, const std::string& name,
                                                            const std::string& file);
  // Forgets every cached controller (controllers in use stay alive).
  static void ClearCache();

  // The resource path it was loaded from.
  const std::string& name() const { return name_; }
  const std::vector<Parameter>& parameters() const { return parameters_; }
  const std::vector<State>& states() const { return states_; }
  // Index of the named parameter or state; -1 when there is none.
  int FindParameter(std::string_view name) const;
  int FindState(std::string_view name) const;
  // The state entered first (the first state unless "defaultState" names one).
  int defaultState() const { return defaultState_; }
  // Transitions from any state, in file order; they are tried first.
  const std::vector<Transition>& anyStateTransitions() const { return anyState_; }
  // Transitions leaving `state`, in file order.
  const std::vector<Transition>& TransitionsFrom(int state) const;

 private:
  AnimatorController() = default;
  void ReadParameters(const nlohmann::json& json, const AssetJson& reader);
  void ReadStates(const nlohmann::json& json, const AssetJson& reader);
  void ReadTransitions(const nlohmann::json& json, const AssetJson& reader);
  Condition ReadCondition(const nlohmann::json& json, const AssetJson& reader, const std::string& where) const;

  std::string name_;
  std::vector<Parameter> parameters_;
  std::vector<State> states_;
  int defaultState_ = 0;
  std::vector<Transition> anyState_;
  std::vector<std::vector<Transition>> fromState_;  // indexed by state
};

}  // namespace engine
