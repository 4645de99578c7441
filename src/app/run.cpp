#include "app/run.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/autoplay.h"
#include "app/profile.h"
#include "app/scenario.h"
#include "app/timing_probe.h"
#include "content/content.h"
#include "kernel/localization/localization.h"
#include "platform/engine/assets.h"
#include "platform/engine/audio.h"
#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "platform/engine/key_value_store.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/time.h"
#include "sdk/standins.h"
#ifdef DRILLHEAD_WINDOWED
#include "engine/backends/sdl_gl/windowed_run.h"
#endif

namespace dh::app {
namespace {

// The player's data: the store and the log file in the profile directory.
struct Profile {
  std::string directory;
  std::unique_ptr<KeyValueStore> store;
};

bool OpenProfile(const Options& options, Profile& profile) {
  profile.directory = options.profileDir.empty() ? DefaultProfileDirectory() : options.profileDir;
  std::string error;
  if (!EnsureDirectory(profile.directory, error)) {
    Log::Error(error);
    return false;
  }
  const std::string logFile = (std::filesystem::path(profile.directory) / "drillhead.log").string();
  if (!Log::OpenFile(logFile))
    Log::Warning("The log file " + logFile + " cannot be opened; the log goes to the console only");
  auto opened = OpenPlayerStore(profile.directory);
  if (!opened.store) {
    Log::Error("The player's data could not be opened: " + opened.error);
    return false;
  }
  profile.store = std::move(opened.store);
  KeyValueStore::Install(profile.store.get());
  return true;
}

int RunHeadless(Engine& engine, const Options& options, TimingProbe* probe) {
  // Without a frame budget the game runs until something asks it to quit;
  // a bare headless boot stops after ten seconds of virtual time.
  const int frames = options.frames > 0 ? options.frames : 600;
  for (int i = 0; i < frames && !engine.QuitRequested(); ++i) {
    engine.Frame(1.0 / 60.0);
    if (probe) probe->FramePresented();
  }
  std::printf(
      "drillhead: ran %d frames headless (%.2f s of game time), scene \"%s\", %zu objects\n",
      static_cast<int>(Time::FrameCount()), Time::GameTime(),
      SceneManager::ActiveSceneName().c_str(), engine.ObjectCount());
  return engine.ExitCode();
}

sdk::StandInOptions StandInOptionsFor(const Options& options, const Profile& profile) {
  sdk::StandInOptions sdk;
  sdk.settingsFile = options.sdkFile;
  sdk.channel = options.channel;
  sdk.profileDirectory = profile.directory;
  sdk.overrides = options.sdkSettings;
  // The game's sound stops while an ad or an SDK page covers the screen.
  sdk.pauseSound = [](bool paused) { AudioDevice::SetPaused("ad", paused); };
  return sdk;
}

AutoplayOptions AutoplayFor(const Options& options) {
  AutoplayOptions autoplay;
  autoplay.runs = options.runs;
  return autoplay;
}

// A window unless asked for headless or there is no display to show it on.
// A browser page is always its window, scripts included.
bool WantsWindow(const Options& options) {
#if defined(__EMSCRIPTEN__)
  (void)options;
  return true;
#elif defined(DRILLHEAD_WINDOWED)
  return !options.headless && sdl_gl::DisplayAvailable();
#else
  (void)options;
  return false;
#endif
}

// One run of the game: the player's profile and the engine with the SDK
// stand-ins. On the desktop it ends within Run; in the browser it outlives
// main, and the page's frames end it when the game quits.
struct Session {
  Profile profile;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<sdk::StandIns> sdks;
#ifdef DRILLHEAD_WINDOWED
  std::unique_ptr<sdl_gl::FrameScript> script;
#endif
};

// Closes the engine, then makes the last writes reach the disk: a run that
// lost them did not succeed. Returns the exit code.
int Close(Session& session, int exitCode) {
  session.sdks.reset();
  session.engine.reset();
  const bool saved = session.profile.store->Commit();
  KeyValueStore::Install(nullptr);
  if (!saved) {
    Log::Error("The player's last changes could not be saved");
    if (exitCode == 0) exitCode = 1;
  }
  return exitCode;
}

// The texts' language: --lang, else the device's. A locale that names no
// language (the C locale of a bare desktop) reads as this edition's own,
// Simplified Chinese, as a phone sold for it would be set.
void StartLocalization(const std::string& wanted) {
  if (wanted.empty() && Device::Language() == SystemLanguage::Unknown) {
    Log::Info("The locale names no language; the texts are in Simplified Chinese");
    Device::SetLanguage(SystemLanguage::ChineseSimplified);
  }
  Localization::Start(wanted);
}

#ifdef DRILLHEAD_WINDOWED
// A scenario script driving the window's frames (the browser has no
// headless run: a script plays in the page, on the virtual clock).
class ScenarioFrames final : public sdl_gl::FrameScript {
 public:
  ScenarioFrames(Engine& engine, std::vector<ScenarioStep> steps)
      : _run(engine, std::move(steps), std::cout, std::cerr) {}
  bool BeforeFrame() override { return _run.NextFrame(); }
  int ExitCode() const override { return _run.ExitCode(); }

 private:
  ScenarioRun _run;
};

// Runs the window; `session` is handed on when the run goes on in the
// browser after this returns.
int RunWindowed(std::unique_ptr<Session>& session, const Options& options, TimingProbe* probe) {
  Engine& engine = *session->engine;
  sdl_gl::WindowedOptions windowed{.screenshotFile = options.screenshotFile,
                                   .frames = options.frames};
  if (probe) windowed.framePresented = [probe] { probe->FramePresented(); };
  if (!options.scriptFile.empty()) {
    auto steps = LoadScenarioFile(options.scriptFile, std::cerr);
    if (!steps) return kScenarioMalformed;
    session->script = std::make_unique<ScenarioFrames>(engine, std::move(*steps));
    windowed.script = session->script.get();
  }
  windowed.ended = [running = session.get()](int code) {
    Close(*running, code);
    delete running;
  };
  const int code = sdl_gl::RunWindowed(engine, windowed);
  if (code == sdl_gl::kRunGoesOn) session.release();  // `ended` owns it now
  return code;
}
#else
int RunWindowed(std::unique_ptr<Session>&, const Options&, TimingProbe*) { return 1; }
#endif

}  // namespace

int Run(const Options& options, const char* argv0) {
  Assets::SetRoot(FindAssetsDirectory(options.assetsDir, argv0));
  // Each missing asset is logged where it is used; this says why they all are.
  if (std::error_code ec; !std::filesystem::is_directory(Assets::Root(), ec))
    Log::Error("The assets directory " + Assets::Root() +
               " does not exist; every picture, sound and data file will be missing");
  auto session = std::make_unique<Session>();
  if (!OpenProfile(options, session->profile)) return 1;
  Log::Info("Profile: " + session->profile.directory + ", assets: " + Assets::Root() +
            ", physics: " + PhysicsBackendName(options.physics));

  const bool windowed = WantsWindow(options);
  if (!options.screenshotFile.empty() && !windowed) {
    Log::Error(
        "--screenshot needs a window: run without --headless on a display "
        "(or under xvfb-run)");
    return 2;
  }
  int exitCode = 0;
  // A fault that escapes the game is logged and ends the run, but never
  // before the player's last changes are saved by Close.
  try {
    session->engine = std::make_unique<Engine>(EngineConfig{
        .headless = !windowed, .seed = options.seed.value_or(0), .physics = options.physics});
    Engine& engine = *session->engine;
    session->sdks = sdk::InstallStandIns(engine, StandInOptionsFor(options, session->profile));
    StartLocalization(options.language);
    TimingProbe* probe = options.exitWhenInteractive
                             ? &engine.AddSystem<TimingProbe>(engine, options.reloads, stdout)
                             : nullptr;
    content::RegisterContent();
    SceneManager::LoadScene(content::kStartupScene);
    // A window plays a script in its own frames; the autoplay bot runs
    // without one.
    const bool scripted = !options.scriptFile.empty();
    if (windowed && (scripted || !options.autoplay)) {
      exitCode = RunWindowed(session, options, probe);
      if (!session) return 0;  // the browser's frames go on after main returns
    } else if (scripted) {
      exitCode = RunScenarioFile(engine, options.scriptFile, std::cout, std::cerr);
    } else if (options.autoplay) {
      exitCode = RunAutoplay(engine, AutoplayFor(options), std::cout, std::cerr);
    } else {
      exitCode = RunHeadless(engine, options, probe);
    }
  } catch (const std::exception& e) {
    Log::Exception(std::string("The game stopped on an unexpected fault: ") + e.what());
    exitCode = 1;
  }
  return Close(*session, exitCode);
}

}  // namespace dh::app
