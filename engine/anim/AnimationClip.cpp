/*
 * Turns JSON into shared keyframe clips and tells which values a playback time gives. Load and
 * Require go through one process-wide cache, while FromJson parses and checks: curves, then
 * events, then the length, whose default depends on both. At playback WrapTime brings a running
 * time into the clip and Sample evaluates the curves there. The last sampling is kept in the clip
 * itself, so callers must read it before anyone samples the same clip at another time.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/anim/AssetJson.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Resources.h"

namespace engine {
namespace {

// A function-local static is built on first use, so it is ready even for code that runs during
// static initialization.
std::map<std::string, std::shared_ptr<const AnimationClip>>& Cache() {
  static std::map<std::string, std::shared_ptr<const AnimationClip>> cache;
  return cache;
}

// Exists for the side effect of its initializer, which registers the clearing of the cache;
// nothing reads the value.
[[maybe_unused]] const bool kReset = ProcessState::OnReset([] { Cache().clear(); });

}  // namespace

std::shared_ptr<const AnimationClip> AnimationClip::Load(const std::string& path) {
  return LoadCachedAsset<AnimationClip>(path, "AnimationClip", Cache());
}

std::shared_ptr<const AnimationClip> AnimationClip::Require(const std::string& path) {
  std::shared_ptr<const AnimationClip> clip = RequireCachedAsset<AnimationClip>(path, Cache());
  // Its events and its controller's exit times count from the length, which
  // the last key only guesses.
  if (!clip->lengthGiven_) {
    // The reader is made again here just so that the error can name the file.
    AssetJson(Resources::FileFor(path, ".json").string())
        .Fail("/length", "missing: a clip the game cannot play without gives its length");
  }
  return clip;
}

std::shared_ptr<const AnimationClip> AnimationClip::FromJson(const nlohmann::json& json, const std::string& name,
                                                             const std::string& file) {
  AssetJson reader(file);
  reader.RequireObject(json, "");
  // The constructor is private, which rules out std::make_shared.
  std::shared_ptr<AnimationClip> clip(new AnimationClip());
  clip->name_ = name;
  clip->loop_ = reader.Bool(json, "loop", "", false);
  const nlohmann::json& curves = reader.Array(json, "curves", "");
  for (std::size_t i = 0; i < curves.size(); ++i) {
    clip->curves_.push_back(AnimationCurve::FromJson(curves[i], reader, "/curves/" + std::to_string(i)));
  }
  const nlohmann::json& events = reader.Array(json, "events", "");
  for (std::size_t i = 0; i < events.size(); ++i) {
    clip->events_.push_back(ReadEvent(events[i], reader, "/events/" + std::to_string(i)));
  }
  // Sample writes by curve index and does not resize, so the buffer gets one slot per curve here.
  clip->sampled_.resize(clip->curves_.size());
  // Must come before the length is worked out: back() is taken as the latest event below.
  // Animator's entry events also rely on this order.
  std::stable_sort(clip->events_.begin(), clip->events_.end(),
                   [](const Event& a, const Event& b) { return a.time < b.time; });

  float last = 0.0f;
  for (const AnimationCurve& curve : clip->curves_) last = std::max(last, curve.endTime());
  if (!clip->events_.empty()) last = std::max(last, clip->events_.back().time);
  // With the last key at 0.8 and the last event at 1.1 the default is 1.1; with nothing after time
  // 0 it is 1, which keeps the length above zero.
  clip->length_ = reader.Number(json, "length", "", last > 0.0f ? last : 1.0f);
  clip->lengthGiven_ = json.contains("length");
  if (clip->length_ <= 0.0f) reader.Fail("/length", "the length must be above 0");
  if (!clip->events_.empty() && clip->events_.back().time > clip->length_) {
    reader.Fail("/events", "an event at " + std::to_string(clip->events_.back().time) +
                               " s lies beyond the clip's length");
  }
  return clip;
}

AnimationClip::Event AnimationClip::ReadEvent(const nlohmann::json& json, const AssetJson& reader,
                                              const std::string& where) {
  reader.RequireObject(json, where);
  Event event{reader.RequiredNumber(json, "time", where), reader.RequiredString(json, "function", where), {}};
  if (event.time < 0.0f) reader.Fail(where + "/time", "an event time cannot be negative");
  if (event.function.empty()) reader.Fail(where + "/function", "the method name is empty");
  // Without "arg" the event keeps its empty argument.
  if (auto arg = json.find("arg"); arg != json.end()) {
    if (arg->is_number()) {
      event.arg = arg->get<float>();
    } else if (arg->is_string()) {
      event.arg = arg->get<std::string>();
    } else {
      reader.Fail(where + "/arg", "expected a number or a string");
    }
  }
  return event;
}

std::shared_ptr<const AnimationClip> AnimationClip::Empty(std::string name, float length) {
  std::shared_ptr<AnimationClip> clip(new AnimationClip());
  clip->name_ = std::move(name);
  // Zero, negative and NaN lengths all become 1, since playback divides by the length.
  clip->length_ = length > 0.0f ? length : 1.0f;
  return clip;
}

// With length 1.5, time 3.7 and passes 0 the first try gives 3.7, too long; floor(3.7 / 1.5) = 2
// passes then give 0.7. A next call at 4.0 reuses the 2 and gets 1.0 without dividing.
double AnimationClip::WrapTime(double time, double& passes) const {
  const double length = length_;
  if (!loop_) return std::min(time, length);
  // time - passes × length is exact for the right pass count (as fmod's
  // answer always is), so fma's single rounding leaves it as it is.
  double wrapped = std::fma(-passes, length, time);
  if (wrapped >= 0.0 && wrapped < length) return wrapped;
  passes = std::floor(time / length);
  wrapped = std::fma(-passes, length, time);
  // The rounded quotient may land one pass off.
  if (wrapped < 0.0) {
    passes -= 1.0;
    wrapped = std::fma(-passes, length, time);
  } else if (wrapped >= length) {
    passes += 1.0;
    wrapped = std::fma(-passes, length, time);
  }
  // Beyond 2^53 passes (or before the start) the count is no longer exact.
  if (wrapped < 0.0 || wrapped >= length) return std::fmod(time, length);
  return wrapped;
}

const std::vector<AnimationClip::CurveValue>& AnimationClip::Sample(float time) const {
  // The initial NaN compares unequal even to itself, so the first call does sample.
  if (time == sampledTime_) return sampled_;
  for (std::size_t c = 0; c < curves_.size(); ++c) {
    const AnimationCurve& curve = curves_[c];
    // One member is filled per curve; the other stays at its default, and the reader picks by the
    // curve's property.
    if (curve.property() == AnimationCurve::Property::Rotation) {
      sampled_[c].rotation = curve.SampleRotation(time);
    } else {
      sampled_[c].vector = curve.SampleVector(time);
    }
  }
  sampledTime_ = time;
  return sampled_;
}

void AnimationClip::ClearCache() { Cache().clear(); }

}  // namespace engine
