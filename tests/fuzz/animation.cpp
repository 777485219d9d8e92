// Clips and controllers: any text is a clip, a controller, both or an
// AssetJson::Error; what loads is played for some frames by an animator.
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AssetJson.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "tests/fuzz/FuzzTarget.h"

namespace {

using engine::AnimatorController;
using engine::AssetJson;

// An asset root of this process's own, where an input that is a clip is
// written as "clip.json", for a controller (the input's or the one below)
// to play.
const std::filesystem::path& AssetRoot() {
  static const std::filesystem::path root = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "tapbrawl-fuzz-XXXXXX").string();
    std::filesystem::path made = mkdtemp(pattern.data());
    std::atexit([] { std::filesystem::remove_all(AssetRoot()); });
    return made;
  }();
  return root;
}

const char* kPlaysTheClip = R"({"parameters": [{"name": "go", "type": "trigger"}],
  "states": [{"name": "idle"}, {"name": "clip", "clip": "clip"}],
  "transitions": [{"from": "idle", "to": "clip", "conditions": [{"parameter": "go"}]},
                  {"from": "clip", "to": "idle", "exitTime": 1, "duration": 0.1}]})";

// A figure with two nodes below it plays `controller` with every parameter
// set, for frames long and short.
void Play(const std::shared_ptr<const AnimatorController>& controller) {
  engine::Application app;
  app.Scenes().CreateScene("fuzz");
  engine::GameObject& figure = engine::GameObject::Create("figure");
  engine::GameObject& body = engine::GameObject::Create("body", &figure.transform());
  engine::GameObject::Create("arm", &body.transform());
  auto& animator = figure.AddComponent<engine::Animator>();
  animator.runtimeAnimatorController(controller);
  for (const auto& parameter : controller->parameters()) {
    switch (parameter.type) {
      case AnimatorController::ParameterType::Trigger: animator.SetTrigger(parameter.name); break;
      case AnimatorController::ParameterType::Bool: animator.SetBool(parameter.name, !parameter.defaultBool); break;
      case AnimatorController::ParameterType::Float: animator.SetFloat(parameter.name, 1.0f); break;
      case AnimatorController::ParameterType::Int: animator.SetInteger(parameter.name, 1); break;
    }
  }
  for (float seconds : {1.0f / 60.0f, 0.5f, 0.0f, 3.0f, 1.0f / 60.0f}) app.RunFrame(seconds);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tapbrawl_fuzz::Quiet();
  engine::Resources::SetRoot(AssetRoot());
  engine::AnimationClip::ClearCache();
  AnimatorController::ClearCache();
  const std::string text = tapbrawl_fuzz::Text(data, size);
  const AssetJson reader((AssetRoot() / "fuzz.json").string());
  nlohmann::json json;
  try {
    json = reader.Parse(text);
  } catch (const AssetJson::Error&) {
    return 0;
  }
  std::filesystem::remove(AssetRoot() / "clip.json");
  try {
    const auto clip = engine::AnimationClip::FromJson(json, "clip", reader.file());
    FUZZ_EXPECT(clip->length() > 0.0f);
    std::ofstream(AssetRoot() / "clip.json", std::ios::binary) << text;
    Play(AnimatorController::FromJson(nlohmann::json::parse(kPlaysTheClip), "plays", "plays.json"));
  } catch (const AssetJson::Error&) {
  }
  try {
    Play(AnimatorController::FromJson(json, "fuzz", reader.file()));
  } catch (const AssetJson::Error&) {
  }
  return 0;
}
