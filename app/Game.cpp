#include "app/Game.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <unistd.h>

#include "app/AutoPlayer.h"
#include "app/GameCommands.h"
#include "app/SessionRecorder.h"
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

// Reads the --script file with the game's commands; "" or the problem.
std::string LoadScript(ScriptRunner& script, const Options& options) {
  RegisterGameCommands(script);
  return script.Load(options.scriptFile);
}

int ScriptExitCode(const ScriptRunner& script, const engine::Application& app) {
  return script.exitCode() != 0 ? script.exitCode() : app.exitCode();
}

int RunHeadless(engine::Application& app, const Options& options) {
  engine::HeadlessApp headless(app);
  if (options.scriptFile.empty()) {
    headless.Run(nullptr, options.frames);
    return app.exitCode();
  }
  ScriptRunner script;
  if (std::string problem = LoadScript(script, options); !problem.empty()) return UsageError(problem);
  headless.Run([&] { return script.BeforeFrame(); }, options.frames);
  return ScriptExitCode(script, app);
}

#ifndef __EMSCRIPTEN__
// A script in a window steps the same virtual clock as headless (1/60 s a
// frame, unpaced), so its waits and taps land on the same frames, and draws
// every frame, so its `screenshot` steps catch the screens.
int RunScriptInWindow(engine::Application& app, engine::SdlApp& window, const Options& options) {
  ScriptRunner script;
  if (std::string problem = LoadScript(script, options); !problem.empty()) return UsageError(problem);
  while (script.BeforeFrame() && window.Step(engine::HeadlessApp::kFrameSeconds)) {
  }
  return ScriptExitCode(script, app);
}
#endif

std::unique_ptr<engine::SdlApp> OpenWindow(engine::Application& app, const Options& options) {
  engine::SdlAppOptions windowOptions;
  windowOptions.screenshotFile = options.screenshotFile;
  windowOptions.screenshotAt = options.screenshotAt;
  windowOptions.maxFrames = options.frames;
  if (options.multisamples) windowOptions.multisamples = *options.multisamples;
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

// The bot of an --autoplay run, and the script it writes when recording.
struct AutoPlay {
  std::unique_ptr<SessionRecorder> recorder;
  AutoPlayer* bot = nullptr;  // owned by the application
};

void WriteRecordHeader(SessionRecorder& recorder, const Options& options) {
  recorder.Comment("TapBrawl session: the taps of --autoplay " + std::to_string(options.autoplay) + " --skill " +
                   options.skill + ", on the frames they were made");
  std::string replay = "tapbrawl --headless --seed " + std::to_string(*options.seed) + " --ads " + options.ads;
  if (options.language) replay += " --lang " + *options.language;
  if (options.build) replay += " --build " + *options.build;
  recorder.Comment("replay from the same stored progress: " + replay + " --script FILE");
  recorder.Comment("seed " + std::to_string(*options.seed) + ", ads " + options.ads + ", level at the start " +
                   std::to_string(game::GameConfigMgr::getInstance().GameLevel()));
}

// Draws the progress of a simulation on stderr when it is a terminal.
void ShowProgress(int done, int total) {
  if (!::isatty(STDERR_FILENO)) return;
  constexpr int kWidth = 40;
  const int filled = total > 0 ? done * kWidth / total : kWidth;
  std::fprintf(stderr, "\r[%s%s] %d/%d", std::string(filled, '#').c_str(), std::string(kWidth - filled, ' ').c_str(),
               done, total);
  if (done >= total) std::fputc('\n', stderr);
}

void StartAutoPlay(engine::Application& app, const Options& options, AutoPlay& autoplay) {
  AutoPlayOptions bot;
  bot.fights = options.autoplay;
  bot.skill = ParseBotSkill(options.skill).value_or(BotSkill::perfect);
  // The bot draws its aim from a generator of its own seeded alike, so the
  // game's own draws are the same whether the bot or its recording taps.
  bot.seed = *options.seed;
  bot.takeVideos = options.ads == "always";
  if (autoplay.recorder) {
    WriteRecordHeader(*autoplay.recorder, options);
    bot.recorder = autoplay.recorder.get();
  }
  if (options.simulateCsv) {
    std::printf("%s\n", FightCsvHeader().c_str());
    const int total = options.autoplay;
    bot.onFight = [total](const FightRecord& record) {
      std::printf("%s\n", FightCsvRow(record).c_str());
      std::fflush(stdout);  // a row a fight, as it is played
      ShowProgress(record.fight, total);
    };
  }
  autoplay.bot = &app.AddSystem(std::make_unique<AutoPlayer>(std::move(bot)));
}

int FinishAutoPlay(const AutoPlay& autoplay, const Options& options, int exitCode) {
  if (!autoplay.bot) return exitCode;
  std::fflush(stdout);
  if (!autoplay.bot->stuck().empty()) {
    std::fprintf(stderr, "tapbrawl: autoplay stopped: %s\n", autoplay.bot->stuck().c_str());
    return 1;
  }
  std::fprintf(options.simulateCsv ? stderr : stdout, "%s\n", autoplay.bot->Summary().c_str());
  return exitCode;
}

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

int RunGame(const Options& givenOptions) {
  Options options = givenOptions;
  AutoPlay autoplay;
  if (options.autoplay > 0) {
    // A recorded or simulated run names its seed, so it can be run again.
    if (!options.seed) options.seed = std::random_device{}();
    if (!options.recordFile.empty()) {
      if (std::string problem = CheckWritable(options.recordFile); !problem.empty()) {
        std::fprintf(stderr, "tapbrawl: --record: %s\n", problem.c_str());
        return 2;
      }
      autoplay.recorder = std::make_unique<SessionRecorder>(options.recordFile);
    }
  }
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
    if (options.autoplay > 0) StartAutoPlay(app, options, autoplay);
    if (!window) return FinishAutoPlay(autoplay, options, RunHeadless(app, options));
#ifdef __EMSCRIPTEN__
    if (!options.scriptFile.empty()) {
      // A script steps the headless virtual clock, so a recording replays on its frames.
      auto script = std::make_shared<ScriptRunner>();
      if (std::string problem = LoadScript(*script, options); !problem.empty()) return UsageError(problem);
      window->SetBeforeFrame(
          [script, running = &app] {
            if (script->BeforeFrame()) return true;
            running->Quit(ScriptExitCode(*script, *running));
            return false;
          },
          engine::HeadlessApp::kFrameSeconds);
    }
    // The browser runs the frames after this function has unwound: the
    // application and its window stay for the life of the page.
    ownedApp.release();
    return window.release()->Run();
#else
    if (!options.scriptFile.empty()) return RunScriptInWindow(app, *window, options);
    return FinishAutoPlay(autoplay, options, window->Run());
#endif
  } catch (const std::exception& failure) {
    return StartupError(failure.what());
  }
}

}  // namespace app
