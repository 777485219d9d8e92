#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "tests/engine/anim/AnimFixture.h"

namespace anim_test {
namespace {

using engine::AnimationClip;
using engine::AnimatorController;
using engine::Animator;

class AnimationClipTest : public AnimFixture {};

// Heading in degrees of a rotation about y (the direction it turns +z to).
float Heading(const glm::quat& rotation) {
  const glm::vec3 forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
  return glm::degrees(std::atan2(forward.x, forward.z));
}

// The clip moves "body/arm" from the origin to (2, 4, 0) while turning it a
// quarter round, and doubles the scale of "body" in one step at half time.
constexpr const char* kSwingClip = R"({
  "length": 1.0,
  "curves": [
    {"path": "body/arm", "property": "position", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [2, 4, 0]}]},
    {"path": "body/arm", "property": "rotation", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [0, 90, 0]}]},
    {"path": "body", "property": "scale", "interpolation": "step",
     "keys": [{"t": 0, "v": [1, 1, 1]}, {"t": 0.5, "v": [2, 2, 2]}]}
  ]})";

TEST_F(AnimationClipTest, AnimatorWritesSampledPoseOntoChildren) {
  Write("clips/swing", kSwingClip);
  Write("ctrl", R"({"states": [{"name": "swing", "clip": "clips/swing"}]})");
  engine::GameObject& fighter = MakeFighter("ctrl");
  engine::Transform& arm = *fighter.transform().Find("body/arm");
  engine::Transform& body = *fighter.transform().Find("body");

  struct Row {
    float time;
    glm::vec3 position;
    float heading;
    float scale;
  };
  // One frame of 0.25 s per row; past the end a one-shot clip holds its last pose.
  const Row rows[] = {
      {0.25f, {0.5f, 1.0f, 0.0f}, 22.5f, 1.0f},
      {0.50f, {1.0f, 2.0f, 0.0f}, 45.0f, 2.0f},
      {0.75f, {1.5f, 3.0f, 0.0f}, 67.5f, 2.0f},
      {1.00f, {2.0f, 4.0f, 0.0f}, 90.0f, 2.0f},
      {1.25f, {2.0f, 4.0f, 0.0f}, 90.0f, 2.0f},
  };
  for (const Row& row : rows) {
    Frames(1, 0.25f);
    SCOPED_TRACE(row.time);
    EXPECT_NEAR(arm.localPosition().x, row.position.x, 1e-4f);
    EXPECT_NEAR(arm.localPosition().y, row.position.y, 1e-4f);
    EXPECT_NEAR(Heading(arm.localRotation()), row.heading, 1e-3f);
    EXPECT_NEAR(body.localScale().x, row.scale, 1e-6f);
  }
}

TEST_F(AnimationClipTest, CurveInterpolationModes) {
  const auto clip = AnimationClip::FromJson(nlohmann::json::parse(R"({"curves": [
      {"property": "position", "interpolation": "linear", "keys": [{"t": 1, "v": [0, 0, 0]}, {"t": 3, "v": [10, 0, 0]}]},
      {"property": "position", "interpolation": "step", "keys": [{"t": 1, "v": [0, 0, 0]}, {"t": 3, "v": [10, 0, 0]}]},
      {"property": "position", "interpolation": "smooth", "keys": [{"t": 1, "v": [0, 0, 0]}, {"t": 3, "v": [10, 0, 0]}]}
    ]})"), "clip", "clip.json");
  struct Row {
    float time;
    float linear, step, smooth;
  };
  // Before the first key and after the last, the end keys hold.
  const Row rows[] = {
      {0.0f, 0.0f, 0.0f, 0.0f},   {1.0f, 0.0f, 0.0f, 0.0f},  {1.5f, 2.5f, 0.0f, 1.5625f},
      {2.0f, 5.0f, 0.0f, 5.0f},   {2.5f, 7.5f, 0.0f, 8.4375f}, {3.0f, 10.0f, 10.0f, 10.0f},
      {9.0f, 10.0f, 10.0f, 10.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.time);
    EXPECT_NEAR(clip->curves()[0].SampleVector(row.time).x, row.linear, 1e-5f);
    EXPECT_NEAR(clip->curves()[1].SampleVector(row.time).x, row.step, 1e-5f);
    EXPECT_NEAR(clip->curves()[2].SampleVector(row.time).x, row.smooth, 1e-5f);
  }
  EXPECT_FLOAT_EQ(clip->length(), 3.0f);  // the last key, as no length is given
}

TEST_F(AnimationClipTest, RotationKeysBlendTheShortWayRound) {
  // 170° to -170° is 20° through 180°, not 340° back through 0°.
  const auto clip = AnimationClip::FromJson(nlohmann::json::parse(R"({"curves": [
      {"property": "rotation", "keys": [{"t": 0, "v": [0, 170, 0]}, {"t": 1, "v": [0, -170, 0]}]}]})"),
                                            "clip", "clip.json");
  EXPECT_NEAR(std::abs(Heading(clip->curves()[0].SampleRotation(0.5f))), 180.0f, 1e-3f);
  EXPECT_NEAR(Heading(clip->curves()[0].SampleRotation(0.25f)), 175.0f, 1e-3f);
}

TEST_F(AnimationClipTest, RotationSamplesEqualASlerpBetweenTheKeys) {
  // The arcs between keys are worked out on load; a sample must still be
  // exactly what a slerp between the two keys gives.
  struct Case {
    const char* name;
    glm::vec3 from, to;
  };
  const Case cases[] = {
      {"a quarter turn", {0, 0, 0}, {0, 90, 0}},
      {"the short way through 180", {0, 170, 0}, {0, -170, 0}},
      {"about every axis", {-30, 45, 10}, {60, -120, 75}},
      {"keys a hair apart blend linearly", {0, 10, 0}, {0, 10.001f, 0}},
      {"the same key twice", {5, 5, 5}, {5, 5, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const nlohmann::json keys = {{{"t", 0}, {"v", {c.from.x, c.from.y, c.from.z}}},
                                 {{"t", 0.5}, {"v", {c.to.x, c.to.y, c.to.z}}},
                                 {{"t", 1}, {"v", {c.from.x, c.from.y, c.from.z}}}};
    const auto clip = AnimationClip::FromJson(
        nlohmann::json{{"curves", {{{"property", "rotation"}, {"keys", keys}}}}}, "clip", "clip.json");
    const glm::quat a(glm::radians(c.from));
    const glm::quat b(glm::radians(c.to));
    for (float t : {0.05f, 0.2f, 0.37f, 0.49f, 0.61f, 0.9f}) {
      const glm::quat expected = t < 0.5f ? glm::normalize(glm::slerp(a, b, t / 0.5f))
                                          : glm::normalize(glm::slerp(b, a, (t - 0.5f) / 0.5f));
      const glm::quat sampled = clip->curves()[0].SampleRotation(t);
      EXPECT_EQ(sampled.w, expected.w) << "at " << t;
      EXPECT_EQ(sampled.x, expected.x) << "at " << t;
      EXPECT_EQ(sampled.y, expected.y) << "at " << t;
      EXPECT_EQ(sampled.z, expected.z) << "at " << t;
    }
  }
}

TEST_F(AnimationClipTest, WrappedTimeIsExactlyWhatFmodGives) {
  // Times as an animator reaches them: frame after frame of scaled float
  // seconds added up in a double, now and then a long frame or a step back
  // (a step cut short resumes at an earlier event time).
  const float lengths[] = {1.6f, 0.7f, 0.6f, 1.0f, 1.0f / 3.0f, 0.35f};
  for (const float length : lengths) {
    SCOPED_TRACE(length);
    const auto clip = AnimationClip::FromJson(nlohmann::json{{"loop", true}, {"length", length}}, "clip", "clip.json");
    double passes = 0.0;
    double time = 0.0;
    for (int frame = 0; frame < 20000; ++frame) {
      if (frame % 997 == 0) {
        time += 37.0 * length;  // a long frame skips many passes
      } else if (frame % 499 == 0) {
        time = std::max(0.0, time - 0.3 * length);
      } else {
        time += static_cast<double>(1.0f / 60.0f) * static_cast<double>(frame % 7 == 0 ? 1.5f : 1.0f);
      }
      const double wrapped = clip->WrapTime(time, passes);
      ASSERT_EQ(wrapped, std::fmod(time, static_cast<double>(clip->length()))) << "at " << time;
    }
    // A multiple of the length starts the next pass.
    passes = 0.0;
    EXPECT_EQ(clip->WrapTime(3.0 * clip->length(), passes), std::fmod(3.0 * clip->length(), clip->length()));
  }
  // A one-shot clip holds its end.
  const auto once = AnimationClip::FromJson(nlohmann::json{{"length", 0.5}}, "once", "once.json");
  double passes = 0.0;
  EXPECT_EQ(once->WrapTime(0.25, passes), 0.25);
  EXPECT_EQ(once->WrapTime(7.0, passes), 0.5);
}

TEST_F(AnimationClipTest, AnimatorsInStepShareASampleAndOthersGetTheirOwn) {
  // A crowd: three figures started together and one a frame later, all on
  // one looping clip. Each shows what the curve gives at its own time.
  Write("clips/bob", R"({"loop": true, "length": 1, "curves": [
      {"path": "body", "property": "position", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [0, 1, 0]}]},
      {"path": "body/arm", "property": "rotation", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [0, 0, 90]}]}]})");
  Write("crowd", R"({"states": [{"name": "bob", "clip": "clips/bob"}]})");
  std::vector<engine::GameObject*> crowd;
  for (int i = 0; i < 3; ++i) crowd.push_back(&MakeFighter("crowd"));
  Frames(1, 0.1f);
  crowd.push_back(&MakeFighter("crowd"));
  Frames(4, 0.1f);
  const auto clip = AnimationClip::Load("clips/bob");
  // Played time as the animator adds it up: frames of 0.1 s in a double.
  auto played = [](int frames) {
    double time = 0.0;
    for (int i = 0; i < frames; ++i) time += static_cast<double>(0.1f);
    return static_cast<float>(time);
  };
  for (std::size_t i = 0; i < crowd.size(); ++i) {
    SCOPED_TRACE(i);
    const float time = played(i < 3 ? 5 : 4);
    const engine::Transform& body = *crowd[i]->transform().Find("body");
    const engine::Transform& arm = *crowd[i]->transform().Find("body/arm");
    EXPECT_EQ(body.localPosition(), clip->curves()[0].SampleVector(time));
    EXPECT_EQ(arm.localRotation(), clip->curves()[1].SampleRotation(time));
  }
}

TEST_F(AnimationClipTest, LoadIsCachedAndAMissingFileIsNull) {
  Write("clips/idle", R"({"loop": true, "length": 2})");
  const auto first = AnimationClip::Load("clips/idle");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, AnimationClip::Load("clips/idle"));
  EXPECT_EQ(first->name(), "clips/idle");
  EXPECT_TRUE(first->loop());
  EXPECT_FLOAT_EQ(first->length(), 2.0f);

  engine::Log::Capture log;
  EXPECT_EQ(AnimationClip::Load("clips/none"), nullptr);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AnimationClipTest, MalformedClipLogsFileAndPosition) {
  const std::vector<Malformed> cases = {
      {R"({"curves": [)", "line 1, column 13 (byte offset 12): not valid JSON"},
      {"{\n  \"length\": 1e309}", "line 2, column 13 (byte offset 14): a number too large for a double"},
      {R"({"length": 1e39})", "at /length: the number is beyond the float range"},
      {R"({"curves": [{"property": "scale", "keys": [{"t": 0, "v": [1, -1e300, 1]}]}]})", "at /curves/0/keys/0/v"},
      {R"({"curves": [{"property": "colour", "keys": [{"t": 0, "v": [0, 0, 0]}]}]})", "at /curves/0/property"},
      {R"({"curves": [{"property": "scale", "keys": [{"t": 0, "v": [1, 1, 1]}, {"t": 1}]}]})", "at /curves/0/keys/1"},
      {R"({"curves": [{"property": "scale", "keys": [{"t": 0, "v": [1, 1]}]}]})", "at /curves/0/keys/0/v"},
      {R"({"curves": [{"property": "scale", "keys": []}]})", "at /curves/0/keys"},
      {R"({"length": 1, "events": [{"time": 2, "function": "Mark"}]})", "at /events"},
      {R"({"events": [{"time": 0.5, "function": "Mark", "arg": [1]}]})", "at /events/0/arg"},
      {R"({"length": 0})", "at /length"},
  };
  ExpectEachRefused("clips/bad", cases, [](const std::string& path) { return AnimationClip::Load(path); });
}

}  // namespace
}  // namespace anim_test
