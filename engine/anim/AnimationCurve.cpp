/*
 * Turns one curve from JSON into time-sorted keys and samples it at a given time. FromJson
 * validates the input, sorts the keys and, for rotation curves, has PrepareArcs cache the work
 * shared by later samples. Both samplers ask Segment for a key index and a blend factor, then mix
 * that key with the next. A blend of exactly 0 means the key stands alone, which keeps index + 1
 * in range at the last key.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/anim/AssetJson.h"

namespace engine {
namespace {

// Matches names exactly, case included. Nothing is returned after Fail, so this relies on Fail not
// returning.
AnimationCurve::Property ParseProperty(const std::string& name, const AssetJson& reader, const std::string& where) {
  if (name == "position") return AnimationCurve::Property::Position;
  if (name == "rotation") return AnimationCurve::Property::Rotation;
  if (name == "scale") return AnimationCurve::Property::Scale;
  reader.Fail(where + "/property", "\"" + name + "\" is not position, rotation or scale");
}

AnimationCurve::Interpolation ParseInterpolation(const std::string& name, const AssetJson& reader,
                                                 const std::string& where) {
  if (name == "linear") return AnimationCurve::Interpolation::Linear;
  if (name == "step") return AnimationCurve::Interpolation::Step;
  if (name == "smooth") return AnimationCurve::Interpolation::Smooth;
  reader.Fail(where + "/interpolation", "\"" + name + "\" is not linear, step or smooth");
}

}  // namespace

AnimationCurve AnimationCurve::FromJson(const nlohmann::json& json, const AssetJson& reader,
                                        const std::string& where) {
  reader.RequireObject(json, where);
  AnimationCurve curve;
  curve.path_ = reader.String(json, "path", where, "");
  curve.property_ = ParseProperty(reader.RequiredString(json, "property", where), reader, where);
  curve.interpolation_ = ParseInterpolation(reader.String(json, "interpolation", where, "linear"), reader, where);
  const nlohmann::json& keys = reader.Array(json, "keys", where);
  // Segment and endTime call front() and back() unchecked, so an empty key list must stop here.
  if (keys.empty()) reader.Fail(where + "/keys", "a curve needs at least one key");
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::string at = where + "/keys/" + std::to_string(i);
    reader.RequireObject(keys[i], at);
    const float time = reader.RequiredNumber(keys[i], "t", at);
    if (time < 0.0f) reader.Fail(at + "/t", "a key time cannot be negative");
    if (!keys[i].contains("v")) reader.Fail(at, "missing \"v\"");
    const glm::vec3 value = reader.Vec3(keys[i]["v"], at + "/v");
    // The quaternion is built whatever the property; for position and scale it goes unused.
    curve.keys_.push_back({time, value, glm::quat(glm::radians(value))});
  }
  // Stable, so keys with equal times keep their file order. With keys at 0, 1, 1 and 2, the curve
  // runs towards the first key at 1 and continues from the second, giving a jump.
  std::stable_sort(curve.keys_.begin(), curve.keys_.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
  // Must follow the sort, because arcs pair neighbouring keys.
  if (curve.property_ == Property::Rotation) curve.PrepareArcs();
  return curve;
}

// The first half of glm::slerp, done once per pair of keys; SampleRotation
// does the second half with the same operations, so samples are unchanged.
void AnimationCurve::PrepareArcs() {
  arcs_.clear();
  for (std::size_t i = 0; i + 1 < keys_.size(); ++i) {
    Arc arc{keys_[i + 1].rotation, 0.0f, 0.0f, false};
    float cosTheta = glm::dot(keys_[i].rotation, arc.to);
    // q and -q are the same rotation, so a dot of -0.5 becomes 0.5 and the arc shrinks from 120 to
    // 60 degrees.
    if (cosTheta < 0.0f) {
      arc.to = -arc.to;
      cosTheta = -cosTheta;
    }
    // Nearly equal keys would make sinAngle close to 0, and SampleRotation divides by it.
    arc.linear = cosTheta > 1.0f - glm::epsilon<float>();
    if (!arc.linear) {
      arc.angle = std::acos(cosTheta);
      arc.sinAngle = std::sin(arc.angle);
    }
    arcs_.push_back(arc);
  }
}

// With keys at 1 and 3, time 1.5 gives f = 0.25: linear blends 0.25, step 0, smooth 0.15625.
std::size_t AnimationCurve::Segment(float time, float& blend) const {
  blend = 0.0f;
  if (time <= keys_.front().time) return 0;
  if (time >= keys_.back().time) return keys_.size() - 1;
  // First key after `time`; the segment starts one before it.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Key& key) { return t < key.time; });
  const std::size_t index = static_cast<std::size_t>(next - keys_.begin()) - 1;
  const float span = keys_[index + 1].time - keys_[index].time;
  const float f = span > 0.0f ? (time - keys_[index].time) / span : 1.0f;
  switch (interpolation_) {
    case Interpolation::Linear: blend = f; break;
    case Interpolation::Step: blend = 0.0f; break;
    case Interpolation::Smooth: blend = f * f * (3.0f - 2.0f * f); break;
  }
  return index;
}

glm::vec3 AnimationCurve::SampleVector(float time) const {
  float blend = 0.0f;
  const std::size_t i = Segment(time, blend);
  if (blend == 0.0f) return keys_[i].value;
  return glm::mix(keys_[i].value, keys_[i + 1].value, blend);
}

glm::quat AnimationCurve::SampleRotation(float time) const {
  float blend = 0.0f;
  const std::size_t i = Segment(time, blend);
  // Also covers a single key, for which arcs_ is empty.
  if (blend == 0.0f) return keys_[i].rotation;
  const glm::quat& from = keys_[i].rotation;
  const Arc& arc = arcs_[i];
  if (arc.linear) {
    return glm::normalize(glm::quat(glm::mix(from.w, arc.to.w, blend), glm::mix(from.x, arc.to.x, blend),
                                    glm::mix(from.y, arc.to.y, blend), glm::mix(from.z, arc.to.z, blend)));
  }
  // Halfway along a 60 degree arc both weights are sin 30 / sin 60, about 0.577.
  return glm::normalize((std::sin((1.0f - blend) * arc.angle) * from + std::sin(blend * arc.angle) * arc.to) /
                        arc.sinAngle);
}

}  // namespace engine
