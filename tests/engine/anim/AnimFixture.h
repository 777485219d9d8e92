#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"

namespace anim_test {

// Receivers that clips call by name; each call is written down in order.
class Recorder : public engine::Component {
 public:
  const engine::ReceiverTable& Receivers() const override {
    static const engine::ReceiverTable table{
        engine::On<Recorder>("Mark", &Recorder::Mark),
        engine::On<Recorder>("Speed", &Recorder::Speed),
        engine::On<Recorder>("Act", &Recorder::Act),
    };
    return table;
  }
  void Mark(const std::string& label) { Record(label); }
  void Speed(float value) { Record("speed " + std::to_string(value).substr(0, 4)); }
  // Runs the test's `action`, so a receiver can destroy, swap or set things.
  void Act() {
    Record("act");
    if (action) action();
  }

  std::vector<std::string> calls;
  std::vector<std::string>* journal = nullptr;  // a copy that outlives the object
  std::function<void()> action;

 private:
  void Record(const std::string& call) {
    calls.push_back(call);
    if (journal) journal->push_back(call);
  }
};

// An application with one scene and an asset root of its own in a fresh
// temporary folder, so cached clips of one test never leak into another.
class AnimFixture : public ::testing::Test {
 protected:
  AnimFixture() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    root_ = std::filesystem::temp_directory_path() / ("tapbrawl-anim-" + std::to_string(getpid())) / name;
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    engine::Resources::SetRoot(root_);
    app_ = std::make_unique<engine::Application>();
    app_->Scenes().CreateScene("t");
  }
  ~AnimFixture() override {
    app_.reset();
    std::filesystem::remove_all(root_);
  }

  // Writes "<root>/<path>.json".
  void Write(const std::string& path, const std::string& text) {
    const std::filesystem::path file = root_ / (path + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }

  // "fighter" with the children "body" and "body/arm", a Recorder and an
  // Animator playing the controller at `controllerPath`.
  engine::GameObject& MakeFighter(const std::string& controllerPath) {
    engine::GameObject& fighter = engine::GameObject::Create("fighter");
    engine::GameObject& body = engine::GameObject::Create("body", &fighter.transform());
    engine::GameObject::Create("arm", &body.transform());
    fighter.AddComponent<Recorder>();
    auto& animator = fighter.AddComponent<engine::Animator>();
    animator.runtimeAnimatorController(engine::AnimatorController::Load(controllerPath));
    return fighter;
  }

  // A file that does not load and where the error must point.
  struct Malformed {
    const char* text;
    const char* position;
  };
  // Writes each case to a file of its own under `stem` and checks that `load`
  // gives nothing and logs one error naming the file and the position.
  template <class Load>
  void ExpectEachRefused(const std::string& stem, const std::vector<Malformed>& cases, Load load) {
    int n = 0;
    for (const Malformed& c : cases) {
      SCOPED_TRACE(c.text);
      const std::string path = stem + std::to_string(n++);
      Write(path, c.text);
      engine::Log::Capture log;
      EXPECT_EQ(load(path), nullptr);
      ASSERT_EQ(log.Lines().size(), 1u);
      EXPECT_EQ(log.Lines()[0].level, engine::Log::Level::Error);
      EXPECT_TRUE(log.Contains((root_ / (path + ".json")).string())) << log.Lines()[0].text;
      EXPECT_TRUE(log.Contains(c.position)) << log.Lines()[0].text;
    }
  }

  void Frames(int count, float seconds) {
    for (int i = 0; i < count; ++i) app_->RunFrame(seconds);
  }

  std::filesystem::path root_;
  std::unique_ptr<engine::Application> app_;
};

}  // namespace anim_test
