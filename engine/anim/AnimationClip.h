#pragma once

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Messages.h"

namespace engine {

class AssetJson;

// A keyframed motion of an object and its children, with events that call
// receiver methods by name when playback crosses them. Read from JSON:
//   {"length": 1.2, "loop": false,
//    "curves": [{"path": "armL", "property": "rotation", "keys": [{"t": 0, "v": [0, 0, 0]}…]}…],
//    "events": [{"time": 0.4, "function": "OnAttacked"}, {"time": 1, "function": "OnChangeSpeed", "arg": 0.3}…]}
// Clips are immutable and shared by every animator that plays them.
class AnimationClip {
 public:
  struct Event {
    float time;
    std::string function;  // receiver method name
    MessageArg arg;        // nothing, a float or a string
  };
  // One curve's value at some time: `vector` for a position or scale curve,
  // `rotation` for a rotation curve.
  struct CurveValue {
    glm::vec3 vector{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };

  // The clip at resource path `path` (a .json file), cached by file. nullptr
  // when there is no file; a malformed file logs an error naming the file and
  // the position and also gives nullptr.
  static std::shared_ptr<const AnimationClip> Load(const std::string& path);
  // The same for a clip the game cannot play without: a missing or malformed
  // file, or one that does not give its "length", throws AssetJson::Error
  // naming it.
  static std::shared_ptr<const AnimationClip> Require(const std::string& path);
  // Builds a clip from JSON; throws AssetJson::Error naming `file`.
  static std::shared_ptr<const AnimationClip> FromJson(const nlohmann::json& json, const std::string& name,
                                                       const std::string& file);
  // A clip that moves nothing and fires nothing, `length` seconds long.
  static std::shared_ptr<const AnimationClip> Empty(std::string name, float length = 1.0f);
  // Forgets every cached clip (clips still in use stay alive).
  static void ClearCache();

  // The resource path it was loaded from.
  const std::string& name() const { return name_; }
  // Seconds; always above 0. Defaults to the last key or event, or 1.
  float length() const { return length_; }
  // A looping clip restarts at 0 after `length`; otherwise it holds its end.
  bool loop() const { return loop_; }
  const std::vector<AnimationCurve>& curves() const { return curves_; }
  // Sorted by time; events at the same time keep their file order.
  const std::vector<Event>& events() const { return events_; }
  // A time within the clip from a time since it started: wrapped into
  // [0, length) when looping (exactly std::fmod's answer), held at the end
  // otherwise. `passes` is the caller's count of whole passes played, kept
  // from call to call so that a frame's wrap needs no division; start it at 0.
  double WrapTime(double time, double& passes) const;
  // Every curve's value at `time`, in curve order; valid until the next
  // call. The clip remembers the last time asked, so the animators that play
  // it in step (a crowd that started together) share one sampling. Main
  // thread only.
  const std::vector<CurveValue>& Sample(float time) const;

 private:
  AnimationClip() = default;
  static Event ReadEvent(const nlohmann::json& json, const AssetJson& reader, const std::string& where);

  std::string name_;
  float length_ = 1.0f;
  bool lengthGiven_ = false;  // the file says how long it is (else the last key does)
  bool loop_ = false;
  std::vector<AnimationCurve> curves_;
  std::vector<Event> events_;
  mutable std::vector<CurveValue> sampled_;                              // the curves at sampledTime_
  mutable float sampledTime_ = std::numeric_limits<float>::quiet_NaN();  // equal to no time: nothing sampled yet
};

}  // namespace engine
