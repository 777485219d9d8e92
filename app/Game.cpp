#include "app/Game.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/GameCommands.h"
#include "app/KeyControls.h"
#include "app/PrefsCommand.h"
#include "app/ScriptRunner.h"
#include "app/TuningCommand.h"
#include "engine/core/Application.h"
#include "engine/anim/AnimComponents.h"
#include "engine/audio/AudioComponents.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/io/Prefab.h"
#include "engine/io/Prefs.h"
#include "engine/io/SqlitePrefs.h"
#include "game/data/GameConfigMgr.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/platform/SdlApp.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiComponents.h"
#include "game/battle/BattleComponents.h"
#include "game/boot/BootComponents.h"
#include "game/boot/GameCtrl.h"
#include "game/boot/RequiredAssets.h"
#include "game/sdk/SdkComponents.h"
#include "game/shell/ShellComponents.h"
#include "game/ui/main/MainUiComponents.h"
#include "game/ui/panels/PanelComponents.h"
#include "host/StandIns.h"

namespace app {
namespace {

const char* kBootScene = "Boot";

int StartupError(const std::string& message) {
  std::fprintf(stderr, "tapbrawl: %s\n", message.c_str());
  engine::Log::Error(message);
  return 1;
}

int UsageError(const std::string& message) {
  std::fprintf(stderr, "tapbrawl: %s\n%s", message.c_str(), UsageText().c_str());
  return 2;
}

void ApplyBuildOverrides(const Options& options) {
  std::optional<game::LanguageType> language;
  if (options.language) language = *options.language == "en" ? game::LanguageType::en : game::LanguageType::ch;
  std::optional<game::ProductType> product;
  if (options.build) product = *options.build == "debug" ? game::ProductType::Debug : game::ProductType::Release;
  game::GameCtrl::OverrideBuild(language, product);
}

int RunHeadless(engine::Application& app, const Options& options) {
  engine::HeadlessApp headless(app);
  if (options.scriptFile.empty()) {
    headless.Run(nullptr, options.frames);
    return app.exitCode();
  }
  ScriptRunner script;
  RegisterGameCommands(script);
  if (std::string problem = script.Load(options.scriptFile); !problem.empty()) return UsageError(problem);
  headless.Run([&] { return script.BeforeFrame(); }, options.frames);
  return script.exitCode() != 0 ? script.exitCode() : app.exitCode();
}

std::unique_ptr<engine::SdlApp> OpenWindow(engine::Application& app, const Options& options) {
  engine::SdlAppOptions windowOptions;
  windowOptions.screenshotFile = options.screenshotFile;
  windowOptions.screenshotAt = options.screenshotAt;
  windowOptions.maxFrames = options.frames;
  engine::Font::FindFacesInBackground();  // fontconfig works while the window opens
  auto window = std::make_unique<engine::SdlApp>(app, windowOptions);
  window->SetKeyHook([&app](engine::AppKey key) { return HandleGameKey(key, app); });
  std::string error;
  if (!window->Open(&error)) {
    StartupError("cannot open a window: " + error + " (try --headless)");
    return nullptr;
  }
#ifdef __EMSCRIPTEN__
  engine::AudioSystem::OpenDevice();  // the page has no threads; Web Audio opens at once
#else
  // The device opens while the first frames run; without one the game is silent.
  engine::AudioSystem::OpenDeviceInBackground();
#endif
  engine::Haptics::OpenDevice();  // pulses go nowhere without a rumble device
  return window;
}

// Puts the silent backend back when it goes out of scope.
struct SilenceFirst {
  SilenceFirst() = default;
  SilenceFirst(const SilenceFirst&) = delete;
  SilenceFirst& operator=(const SilenceFirst&) = delete;
  ~SilenceFirst() { engine::AudioSystem::Install(nullptr); }
};

}  // namespace

void RegisterAllComponents() {
  engine::RegisterUiComponents();
  engine::RegisterRenderComponents();
  engine::RegisterAnimComponents();
  engine::RegisterAudioComponents();
  game::RegisterShellComponents();
  game::RegisterBattleComponents();
  game::RegisterSdkComponents();
  game::RegisterPanelComponents();
  game::RegisterMainUiComponents();
  game::RegisterBootComponents();
}

int RunGame(const Options& options) {
  if (!options.logFile.empty() && !engine::Log::SetFile(options.logFile)) {
    return StartupError("cannot open log file '" + options.logFile + "'");
  }
  const std::string assets = options.assetsDir.empty() ? DefaultAssetsDir().string() : options.assetsDir;
  std::error_code error;
  if (!std::filesystem::is_directory(assets, error)) return StartupError("asset folder '" + assets + "' not found");
  engine::Resources::SetRoot(assets);
  const std::string dataDir =
      options.dataDir.empty() ? DefaultDataDir().value_or("tapbrawl-data").string() : options.dataDir;
  std::filesystem::create_directories(dataDir, error);
  if (error) return StartupError("cannot create data folder '" + dataDir + "': " + error.message());
  if (options.seed) engine::Random::Seed(*options.seed);
  engine::Prefs::SetBackend(engine::SqlitePrefs::OpenOrRecover(dataDir));

  const std::string sceneName = options.scene.empty() ? kBootScene : options.scene;
  if (!engine::Resources::Exists("scenes/" + sceneName, ".json")) {
    return options.scene.empty() ? StartupError("boot scene missing from '" + assets + "'")
                                 : UsageError("no scene named '" + sceneName + "'");
  }

  RegisterAllComponents();
  ApplyBuildOverrides(options);
  // On the heap: in the browser it outlives this function (see below).
  auto ownedApp = std::make_unique<engine::Application>();
  engine::Application& app = *ownedApp;
  app.Scenes().SetLoader(&engine::Prefab::LoadScene);
  try {
    std::unique_ptr<engine::SdlApp> window;
    if (!options.headless) {
      window = OpenWindow(app, options);
      if (!window) return 1;
    }
    // Goes before the window: the sound device, and the thread that may
    // still be opening it, are done with while SDL still runs.
    const SilenceFirst silenceFirst;
    host::HostOptions hostOptions;
    hostOptions.dataDir = dataDir;
    hostOptions.adsAvailable = options.ads == "always";
    hostOptions.headless = options.headless;
    host::InstallStandIns(hostOptions);
    game::CreateSdkManager();  // before the boot scene, as on the phone
    app.Scenes().LoadScene(sceneName, engine::LoadSceneMode::Single);
    // The boot scene has read the configuration, which names the opponents.
    if (options.scene.empty()) game::RequiredAssets::Check(game::GameConfigMgr::getInstance());
    if (!window) return RunHeadless(app, options);
#ifdef __EMSCRIPTEN__
    // The browser runs the frames after this function has unwound: the
    // application and its window stay for the life of the page.
    ownedApp.release();
    return window.release()->Run();
#else
    return window->Run();
#endif
  } catch (const std::exception& failure) {
    return StartupError(failure.what());
  }
}

}  // namespace app
