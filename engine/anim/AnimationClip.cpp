#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/anim/AssetJson.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {
namespace {

std::map<std::string, std::shared_ptr<const AnimationClip>>& Cache() {
  static std::map<std::string, std::shared_ptr<const AnimationClip>> cache;
  return cache;
}

}  // namespace

std::shared_ptr<const AnimationClip> AnimationClip::Load(const std::string& path) {
  return LoadCachedAsset<AnimationClip>(path, "AnimationClip", Cache());
}

std::shared_ptr<const AnimationClip> AnimationClip::Require(const std::string& path) {
  return RequireCachedAsset<AnimationClip>(path, Cache());
}

std::shared_ptr<const AnimationClip> AnimationClip::FromJson(const nlohmann::json& json, const std::string& name,
                                                             const std::string& file) {
  AssetJson reader(file);
  reader.RequireObject(json, "");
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
  std::stable_sort(clip->events_.begin(), clip->events_.end(),
                   [](const Event& a, const Event& b) { return a.time < b.time; });

  float last = 0.0f;
  for (const AnimationCurve& curve : clip->curves_) last = std::max(last, curve.endTime());
  if (!clip->events_.empty()) last = std::max(last, clip->events_.back().time);
  clip->length_ = reader.Number(json, "length", "", last > 0.0f ? last : 1.0f);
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
  clip->length_ = length > 0.0f ? length : 1.0f;
  return clip;
}

void AnimationClip::ClearCache() { Cache().clear(); }

}  // namespace engine
