// Prefabs and scenes: any text is a tree of the engine's own components, or
// one PrefabError; what builds is woken and run for a frame.
#include <nlohmann/json.hpp>

#include "engine/anim/AnimComponents.h"
#include "engine/audio/AudioComponents.h"
#include "engine/core/Application.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonText.h"
#include "engine/core/Scene.h"
#include "engine/io/Prefab.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"
#include "tests/fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tapbrawl_fuzz::Quiet();
  // The static initialiser runs on the first input only; later inputs in the same process find the
  // components registered.
  static const bool registered = [] {
    engine::RegisterUiComponents();
    engine::RegisterRenderComponents();
    engine::RegisterAnimComponents();
    engine::RegisterAudioComponents();
    return true;
  }();
  (void)registered;
  nlohmann::json tree;
  try {
    tree = engine::JsonText::Parse(tapbrawl_fuzz::Text(data, size), "fuzz.json");
  } catch (const engine::JsonText::Error&) {
    return 0;
  }
  // Lives for one input, so the objects built from one text are not carried into the next.
  engine::Application app;
  engine::Scene& scene = app.Scenes().CreateScene("fuzz");
  try {
    // The frame follows only a tree that was built; a PrefabError skips it.
    engine::Prefab::FromJson(tree, "fuzz.json")->Instantiate();
    app.RunFrame(1.0f / 60.0f);
  } catch (const engine::PrefabError&) {
  }
  try {
    // The same tree goes through the second way of building, with its own try, so a text refused
    // as a prefab is still tried as a scene.
    engine::Prefab::BuildScene(scene, tree, "fuzz.json");
    app.RunFrame(1.0f / 60.0f);
  } catch (const engine::PrefabError&) {
  }
  return 0;
}
