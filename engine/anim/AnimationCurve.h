#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json_fwd.hpp>

namespace engine {

class AssetJson;

// Keyframes of one local property (position, rotation or scale) of one node
// below the animated object. Rotation keys are authored as Euler degrees and
// kept as quaternions, so two keys blend the short way round.
class AnimationCurve {
 public:
  enum class Property { Position, Rotation, Scale };
  enum class Interpolation { Linear, Step, Smooth };

  struct Key {
    float time;
    glm::vec3 value;     // position or scale; Euler degrees for rotation
    glm::quat rotation;  // the rotation key as a quaternion
  };

  // Reads {"path", "property", "interpolation", "keys": [{"t", "v"}…]} at
  // pointer `where`; keys are sorted by time.
  static AnimationCurve FromJson(const nlohmann::json& json, const AssetJson& reader, const std::string& where);

  // Node path relative to the animated object ("" is the object itself).
  const std::string& path() const { return path_; }
  Property property() const { return property_; }
  Interpolation interpolation() const { return interpolation_; }
  const std::vector<Key>& keys() const { return keys_; }
  // Time of the last key (0 for a single key).
  float endTime() const { return keys_.back().time; }

  // Position or scale at `time`; the first and last keys hold outside them.
  glm::vec3 SampleVector(float time) const;
  // Rotation at `time`, interpolated on the unit sphere.
  glm::quat SampleRotation(float time) const;

 private:
  // The great-circle arc from one rotation key to the next, worked out on
  // load so a sample costs two sines instead of an arccosine and three.
  struct Arc {
    glm::quat to;    // the next key, negated when that is the short way round
    float angle;     // between the two keys
    float sinAngle;  // sin(angle)
    bool linear;     // keys so close that they blend linearly
  };

  // The key at or before `time` and the blend factor towards the next one.
  std::size_t Segment(float time, float& blend) const;
  void PrepareArcs();

  std::string path_;
  Property property_ = Property::Position;
  Interpolation interpolation_ = Interpolation::Linear;
  std::vector<Key> keys_;  // never empty, sorted by time
  std::vector<Arc> arcs_;  // rotation curves: arcs_[i] runs from key i to key i + 1
};

}  // namespace engine
