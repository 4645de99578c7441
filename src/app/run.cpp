#include "app/run.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/autoplay.h"
#include "app/frame_meter.h"
#include "app/full_wall.h"
#include "app/profile.h"
#include "app/scenario.h"
#include "app/session_clock.h"
#include "app/session_file.h"
#include "app/session_recorder.h"
#include "app/session_replay.h"
#include "app/session_script.h"
#include "app/timing_probe.h"
#include "content/content.h"
#include "kernel/localization/localization.h"
#include "platform/engine/assets.h"
#include "platform/engine/audio.h"
#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "platform/engine/json.h"
#include "platform/engine/key_value_store.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/time.h"
#include "sdk/standins.h"
#ifdef DRILLHEAD_WINDOWED
#include "app/windowed_session.h"
#include "engine/backends/sdl_gl/windowed_run.h"
#endif

namespace dh::app {
namespace {

// The player's data: the store and the log file in the profile directory.
struct Profile {
  std::string directory;
  std::unique_ptr<KeyValueStore> store;
};

// A replay plays on a store in memory holding what the recorded session
// began with: the player's own data is left alone.
bool OpenReplayStore(const Recording& recording, Profile& profile) {
  profile.store = KeyValueStore::OpenInMemory();
  for (const auto& [key, value] : recording.header.store) {
    if (auto* i = std::get_if<int32_t>(&value))
      profile.store->WriteInt(key, *i);
    else if (auto* f = std::get_if<float>(&value))
      profile.store->WriteFloat(key, *f);
    else
      profile.store->WriteString(key, std::get<std::string>(value));
  }
  KeyValueStore::Install(profile.store.get());
  return true;
}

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
  if (options.measureFrames) {
    Log::Info(
        "A measured run: the game plays on a store in memory; the player's data is left alone");
    profile.store = KeyValueStore::OpenInMemory();
    KeyValueStore::Install(profile.store.get());
    return true;
  }
  auto opened = OpenPlayerStore(profile.directory);
  if (!opened.store) {
    Log::Error("The player's data could not be opened: " + opened.error);
    return false;
  }
  profile.store = std::move(opened.store);
  KeyValueStore::Install(profile.store.get());
  return true;
}

// The measuring systems that want to hear of each frame shown (either may
// be absent).
struct Meters {
  TimingProbe* startUp = nullptr;
  FrameMeter* frames = nullptr;

  bool Any() const { return startUp || frames; }
  void FramePresented() const {
    if (startUp) startUp->FramePresented();
    if (frames) frames->FramePresented();
  }
};

int RunHeadless(Engine& engine, const Options& options, const Meters& meters) {
  // Without a frame budget the game runs until something asks it to quit;
  // a bare headless boot stops after ten seconds of virtual time.
  const int frames = options.frames > 0 ? options.frames : 600;
  for (int i = 0; i < frames && !engine.QuitRequested(); ++i) {
    engine.Frame(1.0 / 60.0);
    meters.FramePresented();
  }
  std::printf(
      "drillhead: ran %d frames headless (%.2f s of game time), scene \"%s\", %zu objects\n",
      static_cast<int>(Time::FrameCount()), Time::GameTime(),
      SceneManager::ActiveSceneName().c_str(), engine.ObjectCount());
  return engine.ExitCode();
}

sdk::StandInOptions StandInOptionsFor(const Options& options, const Profile& profile,
                                      const Recording* replay) {
  sdk::StandInOptions sdk;
  if (replay) {
    // The recorded settings document laid over the shipped one is the
    // document itself; a replay writes no statistics files.
    for (const auto& [key, value] : replay->header.sdk.items())
      sdk.overrides.emplace_back(key, DumpJson(value));
  } else {
    sdk.settingsFile = options.sdkFile;
    sdk.channel = options.channel;
    // A measured run writes no statistics files either.
    if (!options.measureFrames) sdk.profileDirectory = profile.directory;
    sdk.overrides = options.sdkSettings;
  }
  // The game's sound stops while an ad or an SDK page covers the screen.
  sdk.pauseSound = [](bool paused) { AudioDevice::SetPaused("ad", paused); };
  return sdk;
}

AutoplayOptions AutoplayFor(const Options& options) {
  AutoplayOptions autoplay;
  autoplay.runs = options.runs;
  autoplay.style = options.botStyle;
  autoplay.seed = options.seed.value_or(0);
  autoplay.reportDir = options.reportDir;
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
  std::optional<Recording> replay;  // a replayed session's recording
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

// The autoplay bot in the window's frames: it looks at the game after each
// frame, so before every frame but the first.
class AutoplayFrames final : public sdl_gl::FrameScript {
 public:
  AutoplayFrames(Engine& engine, const AutoplayOptions& options)
      : _run(engine, options, std::cout, std::cerr) {}
  bool BeforeFrame() override {
    if (_framed) _run.AfterFrame();
    _framed = true;
    return _run.Playing();
  }
  int ExitCode() const override { return _run.ExitCode(); }

 private:
  AutoplayRun _run;
  bool _framed = false;
};

// What drives a measured run's frames: the bot digging with the boost held,
// or nobody.
std::unique_ptr<sdl_gl::FrameScript> MeasuredPlayer(Engine& engine, MeasuredPlay play) {
  if (play != MeasuredPlay::BoostedDig) return nullptr;
  AutoplayOptions bot;
  bot.runs = 1;
  bot.buyUpgrades = false;
  bot.onRunStart = BoostRun;
  return std::make_unique<AutoplayFrames>(engine, bot);
}

// Runs the window; `session` is handed on when the run goes on in the
// browser after this returns.
int RunWindowed(std::unique_ptr<Session>& session, const Options& options, const Meters& meters) {
  Engine& engine = *session->engine;
  sdl_gl::WindowedOptions windowed{.screenshotFile = options.screenshotFile,
                                   .frames = options.frames,
                                   .windowSize = {options.windowWidth, options.windowHeight},
                                   .waitForGpu = options.measureFrames.has_value()};
  if (meters.Any()) windowed.framePresented = [meters] { meters.FramePresented(); };
  windowed.developer = DeveloperToolsFor(engine);
  windowed.overlayOpen = options.devOverlay;
  // A recorded session runs on frames that can be played again one by one.
  if (SessionRecorder* recorder = SessionRecorder::Current()) {
    windowed.fixedFrames = true;
    windowed.focusChanged = [recorder](bool focused) {
      recorder->Command(focused ? "focus gained" : "focus lost");
    };
  }
  ReplayFrames* replay = nullptr;
  if (session->replay) {
    auto frames = std::make_unique<ReplayFrames>(engine, *session->replay, std::cout, std::cerr);
    replay = frames.get();
    session->script = std::move(frames);
    windowed.fixedFrames = true;
  } else if (!options.scriptFile.empty()) {
    auto steps = LoadScenarioFile(options.scriptFile, std::cerr);
    if (!steps) return kScenarioMalformed;
    session->script = std::make_unique<ScenarioFrames>(engine, std::move(*steps));
  } else if (options.measureFrames) {
    session->script = MeasuredPlayer(engine, *options.measureFrames);
  }
  windowed.script = session->script.get();
  windowed.ended = [running = session.get()](int code) {
    Close(*running, code);
    delete running;
  };
  const int code = sdl_gl::RunWindowed(engine, windowed);
  if (code == sdl_gl::kRunGoesOn) {
    session.release();  // `ended` owns it now
    return code;
  }
  return replay && !replay->Finished() ? replay->Finish() : code;
}
#else
int RunWindowed(std::unique_ptr<Session>&, const Options&, const Meters&) { return 1; }
#endif

// The local clock follows the engine's real time in runs that must repeat
// (headless ones, recorded and replayed sessions), from the recorded start
// or from now; a plain windowed game keeps the system's clock.
void StartLocalClock(const Options& options, bool windowed, const Recording* replay) {
  if (replay) {
    FollowEngineClock(LocalClock::ParseInvariant(replay->header.clock).value_or(LocalClock::Now()));
  } else if (!windowed || !options.recordFile.empty()) {
    FollowSystemClock();
    FollowEngineClock(LocalClock::Now());
  } else {
    FollowSystemClock();
  }
}

// The seed of the run: the recorded one, the option's, or (for a recording,
// which must name it) one taken from the clock now.
uint64_t SeedFor(const Options& options, const Recording* replay) {
  if (replay) return replay->header.seed;
  uint64_t seed = options.seed.value_or(0);
  if (seed == 0 && !options.recordFile.empty())
    seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) | 1;
  return seed;
}

PhysicsBackend PhysicsFor(const Options& options, const Recording* replay) {
  if (!replay) return options.physics;
  if (const auto physics = ParsePhysicsBackend(replay->header.physics)) return *physics;
  Log::Error("The recording names the physics library \"" + replay->header.physics +
             "\"; replaying on " + PhysicsBackendName(options.physics));
  return options.physics;
}

// A replay's device: the recorded language and screen.
void SetUpReplayDevice(const Recording& replay) {
  if (const auto language = Device::LanguageFromName(replay.header.device))
    Device::SetLanguage(*language);
  Device::SetScreenSize(replay.header.screen);
}

}  // namespace

int Run(const Options& options, const char* argv0) {
  Assets::SetRoot(FindAssetsDirectory(options.assetsDir, argv0));
  // Each missing asset is logged where it is used; this says why they all are.
  if (std::error_code ec; !std::filesystem::is_directory(Assets::Root(), ec))
    Log::Error("The assets directory " + Assets::Root() +
               " does not exist; every picture, sound and data file will be missing");
  auto session = std::make_unique<Session>();
  std::optional<Recording>& replay = session->replay;
  if (!options.replayFile.empty()) {
    std::string error;
    replay = ReadRecording(options.replayFile, error);
    if (!replay) {
      Log::Error("The recorded session cannot be read: " + error);
      return 2;
    }
    if (!options.toScript.empty()) return WriteSessionScript(*replay, options.toScript) ? 0 : 1;
  }
  if (!(replay ? OpenReplayStore(*replay, session->profile)
               : OpenProfile(options, session->profile)))
    return 1;
  Log::Info("Profile: " + session->profile.directory + ", assets: " + Assets::Root() +
            ", physics: " + PhysicsBackendName(options.physics));

  const bool windowed = WantsWindow(options);
  if ((!options.screenshotFile.empty() || options.measureFrames) && !windowed) {
    Log::Error(std::string(options.measureFrames ? "--measure-frames" : "--screenshot") +
               " needs a window: run without --headless on a display (or under xvfb-run)");
    return 2;
  }
  int exitCode = 0;
  // A fault that escapes the game is logged and ends the run, but never
  // before the player's last changes are saved by Close.
  try {
    const Recording* replayed = replay ? &*replay : nullptr;
    const uint64_t seed = SeedFor(options, replayed);
    session->engine = std::make_unique<Engine>(EngineConfig{
        .headless = !windowed, .seed = seed, .physics = PhysicsFor(options, replayed)});
    Engine& engine = *session->engine;
    if (replay) SetUpReplayDevice(*replay);
    session->sdks =
        sdk::InstallStandIns(engine, StandInOptionsFor(options, session->profile, replayed));
    StartLocalization(replay ? replay->header.language : options.language);
    StartLocalClock(options, windowed, replayed);
    Meters meters;
    if (options.exitWhenInteractive)
      meters.startUp = &engine.AddSystem<TimingProbe>(engine, options.reloads, stdout);
    if (options.measureFrames) {
      meters.frames = &engine.AddSystem<FrameMeter>(engine, *options.measureFrames, stdout);
      SetUpFullWall();
    }
    content::RegisterContent();
    SessionRecorder* recorder = nullptr;
    if (!options.recordFile.empty()) {
      recorder = &engine.AddSystem<SessionRecorder>(
          options.recordFile, SessionStart{.seed = seed, .physics = engine.Config().physics});
    }
    SceneManager::LoadScene(content::kStartupScene);
    if (recorder && recorder->Failed()) {
      Log::Error("The session cannot be recorded: " + recorder->Error());
      exitCode = 1;
    } else if (windowed) {
      exitCode = RunWindowed(session, options, meters);
      if (!session) return 0;  // the browser's frames go on after main returns
    } else if (replay) {
      exitCode = ReplayHeadless(engine, *replay, std::cout, std::cerr);
    } else if (!options.scriptFile.empty()) {
      exitCode = RunScenarioFile(engine, options.scriptFile, std::cout, std::cerr);
    } else if (options.autoplay) {
      exitCode = RunAutoplay(engine, AutoplayFor(options), std::cout, std::cerr);
    } else {
      exitCode = RunHeadless(engine, options, meters);
    }
    if (recorder) recorder->Finish();
  } catch (const std::exception& e) {
    Log::Exception(std::string("The game stopped on an unexpected fault: ") + e.what());
    exitCode = 1;
  }
  return Close(*session, exitCode);
}

}  // namespace dh::app
