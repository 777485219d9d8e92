#include "app/Game.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <random>
#include <thread>

#include "app/AutoPlayer.h"
#include "app/DataDir.h"
#include "app/DevSceneComponents.h"
#include "app/GameCommands.h"
#include "app/SessionRecorder.h"
#include "app/SoundLibraryLog.h"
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
#include "engine/render/SpriteTexels.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiDrawList.h"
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
#ifdef __EMSCRIPTEN__
#include "engine/platform/web/WebPage.h"
#endif

namespace app {
namespace {

const char* kBootScene = "Boot";
const char* kLogFile = "tapbrawl.log";
const char* kPreviousLogFile = "tapbrawl.previous.log";
// A page has no terminal to keep clear, and its console is where its log is read.
#ifdef __EMSCRIPTEN__
constexpr bool kInPage = true;
#else
constexpr bool kInPage = false;
#endif

// A step of the start on the page's timeline, where scripts/measure-web.sh
// finds what a slow phone spends where; nothing natively.
void MarkStart([[maybe_unused]] const char* step) {
#ifdef __EMSCRIPTEN__
  engine::web::WebPage::Mark(step);
#endif
}

int StartupError(const std::string& message) {
  std::fprintf(stderr, "tapbrawl: %s\n", message.c_str());
  engine::Log::Error(message);
  return 1;
}

// A start-up error found before the log is opened: the one line is all.
int RefuseToStart(const std::string& message) {
  std::fprintf(stderr, "tapbrawl: %s\n", message.c_str());
  return 1;
}

// Bad usage found once the command line has been read: one line, exit 2.
int UsageError(const std::string& message) {
  std::fprintf(stderr, "tapbrawl: %s\n", message.c_str());
  return 2;
}

void ApplyBuildOverrides(const Options& options) {
  std::optional<game::LanguageType> language;
  if (options.language) language = *options.language == "en" ? game::LanguageType::en : game::LanguageType::ch;
  std::optional<game::ProductType> product;
  if (options.build) product = *options.build == "debug" ? game::ProductType::Debug : game::ProductType::Release;
  game::GameCtrl::OverrideBuild(language, product);
}

int ScriptExitCode(const ScriptRunner& script, const engine::Application& app) {
  return script.exitCode() != 0 ? script.exitCode() : app.exitCode();
}

int RunHeadless(engine::Application& app, const Options& options, ScriptRunner* script) {
  engine::HeadlessApp headless(app);
  if (!script) {
    headless.Run(nullptr, options.frames);
    return app.exitCode();
  }
  headless.Run([script] { return script->BeforeFrame(); }, options.frames);
  return ScriptExitCode(*script, app);
}

// Why `path` cannot be opened for reading (errno's words), or "".
std::string WhyUnreadable(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::strerror(errno);
  ::close(fd);
  return "";
}

// The asset folder and the scene the run opens, checked before anything is
// created; "" or the problem, with the exit status it earns.
std::string CheckAssets(const std::string& assets, const Options& options, int& status) {
  status = 1;
  std::error_code error;
  if (!std::filesystem::is_directory(assets, error)) return "asset folder '" + assets + "' not found";
  std::filesystem::directory_iterator listing(assets, error);
  if (error) return "cannot read asset folder '" + assets + "': " + error.message();
  const std::string sceneName = options.scene.empty() ? kBootScene : options.scene;
  const std::filesystem::path file = engine::Resources::FileFor("scenes/" + sceneName, ".json");
  if (std::filesystem::exists(file, error)) {
    const std::string why = WhyUnreadable(file);
    return why.empty() ? "" : "cannot read '" + file.string() + "': " + why;
  }
  if (options.scene.empty()) return "boot scene missing from '" + assets + "'";
  status = 2;
  return "no scene named '" + sceneName + "'";
}

// A window run that no script drives keeps its log in the data folder, out
// of the player's terminal, with the run before it beside it; --log names a
// file, or "-" for stderr; headless and scripted runs write to stderr.
std::string LogDestination(const Options& options, const std::string& dataDir) {
  if (!options.logFile.empty()) return options.logFile;
  if (kInPage || options.headless || !options.scriptFile.empty()) return "-";
  return (std::filesystem::path(dataDir) / kLogFile).string();
}

// Opens the run's log; "" or the problem.
std::string OpenLog(const Options& options, const std::string& dataDir) {
  const std::string path = LogDestination(options, dataDir);
  const bool own = options.logFile.empty() && path != "-";
  if (own) {
    std::error_code ignored;
    std::filesystem::rename(path, std::filesystem::path(dataDir) / kPreviousLogFile, ignored);
  }
  std::string why;
  if (!engine::Log::SetFile(path, &why)) return "cannot open log file '" + path + "': " + why;
  if (own) std::fprintf(stderr, "tapbrawl: the log is in %s\n", path.c_str());
  return "";
}

#ifndef __EMSCRIPTEN__
// A script in a window steps the same virtual clock as headless (1/60 s a
// frame, unpaced), so its waits and taps land on the same frames, and draws
// every frame, so its `screenshot` steps catch the screens. With --stats it
// logs the frames' draw calls and overdraw at the end, as any window run.
int RunScriptInWindow(engine::Application& app, engine::SdlApp& window, ScriptRunner& script, bool stats) {
  while (script.BeforeFrame() && window.Step(engine::HeadlessApp::kFrameSeconds)) {
  }
  if (stats) engine::Log::Info("SdlApp: " + window.fillCounts().Summary());
  return ScriptExitCode(script, app);
}
#endif

// The window of a window run, not open yet; fontconfig starts looking for
// faces meanwhile.
std::unique_ptr<engine::SdlApp> MakeWindow(engine::Application& app, const Options& options) {
  engine::SdlAppOptions windowOptions;
  windowOptions.screenshotFile = options.screenshotFile;
  windowOptions.screenshotAt = options.screenshotAt;
  windowOptions.maxFrames = options.frames;
  if (options.multisamples) windowOptions.multisamples = *options.multisamples;
  windowOptions.countFill = options.stats;
  engine::Font::FindFacesInBackground();
  auto window = std::make_unique<engine::SdlApp>(app, windowOptions);
  window->SetKeyHook([&app](engine::AppKey key) { return HandleGameKey(key, app); });
  return window;
}

bool WindowRefused(const std::string& error) {
  StartupError("cannot open a window: " + error + " (try --headless)");
  // The faces still opening on their thread are waited for now: the exit's
  // destructors would otherwise pull their search away under them.
  engine::Font::ClearCache();
  return false;
}

void OpenStore(const std::string& dataDir) {
  engine::Prefs::SetBackend(engine::SqlitePrefs::OpenOrRecover(dataDir));
  MarkStart("store open");
}

#ifdef __EMSCRIPTEN__
// The page has no threads to spare, but its assets may still be downloading
// when the code starts: what needs none of them (the window, the sound, the
// store) opens first, and the rest of the start waits for them in the
// browser's frames.
bool OpenInPage(engine::SdlApp& window, const std::string& dataDir) {
  std::string error;
  MarkStart("main");
  if (!window.Open(&error)) return WindowRefused(error);
  MarkStart("window open");
  engine::AudioSystem::OpenDevice();  // Web Audio opens at once
  engine::Haptics::OpenDevice();
  MarkStart("audio open");
  OpenStore(dataDir);
  return true;
}
#else
// Most of the wait for the first frame is the window and its GL context
// (loading the driver, compiling the renderer's shaders), which SDL wants on
// the main thread: the game boots on a thread of its own meanwhile. Neither
// side touches the other's until both are done. The sound device opens once
// the first frame is on screen: its thread loads and probes the sound
// libraries, which would contend with that frame for the CPU and the
// process's memory map.
bool OpenAndBoot(engine::SdlApp& window, const std::function<void()>& boot) {
  std::string error;
  if (!window.StartVideo(&error)) return WindowRefused(error);
  engine::EventSystem::Current();  // the window's input is taken first in each frame, as it always was
  // Kept by the first frame's hook; given up unkept with the window, which
  // also lets the sound device open.
  auto windowShown = std::make_shared<std::promise<void>>();
  // Without a device the game is silent; loops asked for while it opens start on it.
  SendSoundLibraryMessagesToLog();
  engine::AudioSystem::OpenDeviceInBackground(windowShown->get_future().share());
  std::exception_ptr failure;
  std::jthread booting([&boot, &failure] {
    try {
      boot();
    } catch (...) {
      failure = std::current_exception();
    }
  });
  const bool open = window.OpenWindow(&error);
  booting.join();
  if (failure || !open) windowShown->set_value();
  if (failure) std::rethrow_exception(failure);
  if (!open) return WindowRefused(error);
  window.Attach();
  window.AfterFirstFrame([windowShown] {
    // Pulses go nowhere without a rumble device, and none come before a tap.
    // SDL's subsystems start one at a time: the rumble's, then the sound's.
    engine::Haptics::OpenDevice();
    windowShown->set_value();
  });
  return true;
}
#endif

#ifndef __EMSCRIPTEN__
// The game's part of the first frame, stepped on the booting thread, with the
// textures of the pictures that frame shows made but for their upload: the
// window's first Step only renders.
void StepFirstFrameAhead(engine::Application& app) {
  app.RunGameStages(engine::SdlApp::kFirstFrameSeconds);
  engine::UiDrawList shown;
  shown.Collect(app.Scenes());
  engine::SpriteTexels::PrepareAhead(shown);
}
#endif

// The host's stand-ins, the SDK and the boot scene, once the store is open.
void BootScene(engine::Application& app, const Options& options, const std::string& dataDir) {
  host::HostOptions hostOptions;
  hostOptions.dataDir = dataDir;
  hostOptions.adsAvailable = options.ads == "always";
  hostOptions.headless = options.headless;
  host::InstallStandIns(hostOptions);
  game::CreateSdkManager();  // before the boot scene, as on the phone
  MarkStart("host and SDK");
  app.Scenes().LoadScene(options.scene.empty() ? kBootScene : options.scene, engine::LoadSceneMode::Single);
  MarkStart("boot scene");
}

// Throws when an asset a fight cannot do without is missing or broken.
void CheckRequiredAssets(const Options& options) {
  // The boot scene has read the configuration, which names the opponents.
  if (options.scene.empty()) game::RequiredAssets::Check(game::GameConfigMgr::getInstance());
  MarkStart("assets checked");
}

// The game's side of the start: the store, the host's stand-ins, the SDK and
// the boot scene, and the assets a fight needs checked.
void BootGame(engine::Application& app, const Options& options, const std::string& dataDir) {
  OpenStore(dataDir);
  BootScene(app, options, dataDir);
  CheckRequiredAssets(options);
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
  std::string summary = autoplay.bot->Summary();
  // --frames may end the run before the bot is done: the line says so.
  const int done = autoplay.bot->fightsDone();
  if (done < options.autoplay) {
    summary += ", stopped during fight " + std::to_string(done + 1) + " of " + std::to_string(options.autoplay);
  }
  std::fprintf(options.simulateCsv ? stderr : stdout, "%s\n", summary.c_str());
  return exitCode;
}

// What a run needs before it boots.
struct PreparedRun {
  std::unique_ptr<ScriptRunner> script;  // read and checked
  std::string dataDir;                   // made
};

// The asset folder and the scene the run opens, checked: the exit status of
// a refused run (its line written), or nothing.
std::optional<int> RefusedAssets(const std::string& assets, const Options& options) {
  int assetStatus = 0;
  if (std::string problem = CheckAssets(assets, options, assetStatus); !problem.empty()) {
    return assetStatus == 2 ? UsageError(problem) : RefuseToStart(problem);
  }
  return std::nullopt;
}

std::string AssetFolder(const Options& options) {
  return options.assetsDir.empty() ? DefaultAssetsDir().string() : options.assetsDir;
}

// Checks the run and makes its data folder and log, in the order that leaves
// nothing behind when it is refused: the exit status of a refused run, or
// nothing when the run may boot. Without `checkAssets` the asset folder is
// left for the caller to check (a page's, still downloading).
std::optional<int> PrepareRun(Options& options, PreparedRun& prepared, bool checkAssets) {
  if (!options.scriptFile.empty()) {
    prepared.script = std::make_unique<ScriptRunner>();
    RegisterGameCommands(*prepared.script);
    if (std::string problem = prepared.script->Load(options.scriptFile); !problem.empty()) return UsageError(problem);
  }
  if (options.autoplay > 0) {
    // A recorded or simulated run names its seed, so it can be run again.
    if (!options.seed) options.seed = std::random_device{}();
    if (!options.recordFile.empty()) {
      if (std::string problem = CheckWritable(options.recordFile); !problem.empty()) {
        return UsageError("--record: " + problem);
      }
    }
  }
  const std::optional<std::filesystem::path> chosen = ChosenDataDir(options.dataDir);
  if (!chosen) return UsageError(kNoDataDir);
  std::string& dataDir = prepared.dataDir;
  dataDir = chosen->string();
  const std::string assets = AssetFolder(options);
  engine::Resources::SetRoot(assets);
  engine::Font::PreferFaceFiles(assets + "/fonts/TapBrawlSans-Regular.otf", assets + "/fonts/TapBrawlSans-Bold.otf");
  if (checkAssets) {
    if (const std::optional<int> refused = RefusedAssets(assets, options)) return refused;
  }
  // A log file of the command line's own is opened first, so that it holds
  // the reason when the data folder cannot be made.
  if (!options.logFile.empty()) {
    if (std::string problem = OpenLog(options, dataDir); !problem.empty()) return RefuseToStart(problem);
  }
  std::error_code error;
  std::filesystem::create_directories(dataDir, error);
  if (error) {
    const std::string problem = "cannot create data folder '" + dataDir + "': " + error.message();
    return options.logFile.empty() ? RefuseToStart(problem) : StartupError(problem);
  }
  if (options.logFile.empty()) {
    if (std::string problem = OpenLog(options, dataDir); !problem.empty()) return RefuseToStart(problem);
  }
  return std::nullopt;
}

#ifdef __EMSCRIPTEN__
// Runs `step` of the start; one that throws asks the application to quit
// as a start-up error, which ends the frames and shows the page's message.
void StartStep(engine::Application& app, const std::function<void()>& step) {
  try {
    step();
  } catch (const std::exception& failure) {
    app.Quit(StartupError(failure.what()));
  }
}

// The rest of a page's start once its assets are in, run from the browser's
// frames: the asset folder's check, the boot scene, the bot; false while the
// assets are still coming. The assets a fight needs are checked once the
// first frame is on screen: a slow phone shows it that much sooner, and a
// broken one still stops the game before its first tap can start a fight.
bool FinishStartInPage(engine::Application& app, engine::SdlApp& window, const Options& options,
                       const std::string& dataDir, AutoPlay& autoplay) {
  if (engine::web::WebPage::AssetsComing()) return false;
  MarkStart("assets found");
  if (const std::optional<int> refused = RefusedAssets(AssetFolder(options), options)) {
    app.Quit(*refused);
    return true;
  }
  StartStep(app, [&] {
    BootScene(app, options, dataDir);
    if (options.autoplay > 0) StartAutoPlay(app, options, autoplay);
  });
  window.SetAfterFirstBrowserFrame([&app, options] { StartStep(app, [&] { CheckRequiredAssets(options); }); });
  return true;
}
#endif

}  // namespace

void RegisterAllComponents() {
  engine::RegisterUiComponents();
  engine::RegisterRenderComponents();
  RegisterDevSceneComponents();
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
  PreparedRun prepared;
  // A page's window run checks its assets once the page has them (FinishStartInPage).
  const bool inPage = kInPage && !options.headless;
  if (const std::optional<int> refused = PrepareRun(options, prepared, !inPage)) return *refused;
  std::unique_ptr<ScriptRunner>& script = prepared.script;
  AutoPlay autoplay;
  if (!options.recordFile.empty()) autoplay.recorder = std::make_unique<SessionRecorder>(options.recordFile);
  if (options.seed) engine::Random::Seed(*options.seed);
  const std::string& dataDir = prepared.dataDir;

  RegisterAllComponents();
  ApplyBuildOverrides(options);
  // On the heap: in the browser it outlives this function (see below).
  auto ownedApp = std::make_unique<engine::Application>();
  engine::Application& app = *ownedApp;
  app.Scenes().SetLoader(&engine::Prefab::LoadScene);
  try {
    std::unique_ptr<engine::SdlApp> window;
#ifndef __EMSCRIPTEN__
    // Goes before the window: the sound device, and the thread that may
    // still be opening it, are done with while SDL still runs. (In the page
    // the frames run after this function has unwound, its locals destroyed:
    // the sound plays on for the life of the page.)
    const SilenceFirst silenceFirst;
#endif
    const auto boot = [&] { BootGame(app, options, dataDir); };
    if (options.headless) {
      boot();
    } else {
      window = MakeWindow(app, options);
#ifdef __EMSCRIPTEN__
      if (!OpenInPage(*window, dataDir)) return 1;
#else
      // A run that no script or bot drives steps its first frame meanwhile.
      const bool stepAhead = !script && options.autoplay == 0;
      if (!OpenAndBoot(*window, [&] {
            boot();
            if (stepAhead) StepFirstFrameAhead(app);
          })) {
        return 1;
      }
      if (stepAhead) window->FirstFrameGameDone();
#endif
    }
    if (options.autoplay > 0 && !inPage) StartAutoPlay(app, options, autoplay);
    if (!window) return FinishAutoPlay(autoplay, options, RunHeadless(app, options, script.get()));
#ifdef __EMSCRIPTEN__
    // The bot and its recording, like the application, stay for the life of the page.
    AutoPlay* kept = new AutoPlay(std::move(autoplay));
    window->SetStartInBrowser([running = &app, shown = window.get(), options, dataDir, kept] {
      return FinishStartInPage(*running, *shown, options, dataDir, *kept);
    });
    if (script) {
      // A script steps the headless virtual clock, so a recording replays on its frames.
      std::shared_ptr<ScriptRunner> shared = std::move(script);
      window->SetBeforeFrame(
          [shared, running = &app] {
            if (shared->BeforeFrame()) return true;
            running->Quit(ScriptExitCode(*shared, *running));
            return false;
          },
          engine::HeadlessApp::kFrameSeconds);
    }
    // The browser runs the frames after this function has unwound: the
    // application and its window stay for the life of the page.
    ownedApp.release();
    return window.release()->Run();
#else
    if (script) return RunScriptInWindow(app, *window, *script, options.stats);
    return FinishAutoPlay(autoplay, options, window->Run());
#endif
  } catch (const std::exception& failure) {
    return StartupError(failure.what());
  }
}

}  // namespace app
