#pragma once
// Command-line options of the game binary.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/bot_style.h"
#include "app/frame_meter.h"
#include "platform/engine/engine.h"

namespace dh::app {

struct Options {
  bool headless = false;
  bool autoplay = false;
  int runs = 5;
  BotStyle botStyle = BotStyle::Careful;   // --style
  std::string reportDir;                   // --report: the bot writes DIR/runs.csv
  std::string profileDir;                  // empty: the per-user default
  std::string assetsDir;                   // empty: found as FindAssetsDirectory says
  std::optional<unsigned long long> seed;  // absent or 0: seeded from the clock
  std::string sdkFile;
  std::string channel;
  std::string language;  // a code of the translation table; empty: the device's language
  // SDK stand-in settings from --ads and --sdk-set, applied in order after the file.
  std::vector<std::pair<std::string, std::string>> sdkSettings;
  std::string scriptFile;
  std::string recordFile;  // the session is recorded here (app/session_recorder.h)
  std::string replayFile;  // a recorded session to play again
  std::string toScript;    // with replayFile: write it as a scenario here instead
  std::string screenshotFile;
  // --window WxH: the window's size in pixels (0 x 0: 720 x 1280, shrunk to fit the screen).
  int windowWidth = 0, windowHeight = 0;
  bool devOverlay = false;  // the window opens with the developer overlay (F1) open
  int frames = 0;  // with --screenshot: frames to render; headless: frames to run (0: until quit)
  bool exitWhenInteractive = false;  // print the start-up time and quit (app/timing_probe.h)
  int reloads = 0;                   // level step presses to time after the start
  std::optional<MeasuredPlay> measureFrames;  // time the frames of this play (app/frame_meter.h)
  PhysicsBackend physics = EngineConfig{}.physics;
  bool help = false;
};

// Parses argv; on a bad option returns std::nullopt and sets `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
const char* UsageText();

}  // namespace dh::app
