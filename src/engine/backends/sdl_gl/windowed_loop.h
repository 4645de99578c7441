#pragma once
// One frame of the windowed game at a time: events, the engine's frame, the
// swap. The desktop calls it in a loop of its own (windowed_run.cpp); the
// browser calls it from its animation frames (web/browser_run.cpp).
//
// Each frame measures the real time since the last one and passes it to
// Engine::Frame, unless a screenshot, a recorded session or a frame script
// sets the clock (frames of exactly 1/60 s, or a replay's recorded steps).
// The developer overlay (F1) is drawn over each frame and takes the events
// meant for it. While the window is unfocused, minimised or hidden the
// game does not advance at all: the player's store is committed and the
// sound device paused, and the first frame after the pause does not count the
// time spent away.

#include <chrono>
#include <memory>
#include <string>

#include "dev_overlay.h"
#include "sdl_input.h"
#include "window_presence.h"
#include "windowed_run.h"

namespace dh {
class Engine;
}

namespace dh::sdl_gl {

class Renderer;
class SdlWindow;

class WindowedLoop {
 public:
  WindowedLoop(Engine& engine, const WindowedOptions& options, SdlWindow& window,
               Renderer& renderer);

  // Runs one frame; false when the run is over (the game quit, the window
  // closed, the screenshot or the frame budget is done): ExitCode() then
  // tells how it ended.
  bool Frame();
  int ExitCode() const { return _exitCode; }
  bool Paused() const { return _paused; }
  // The frame started at this time; without vsync the desktop sleeps the
  // rest of a 60th of a second.
  std::chrono::steady_clock::time_point FrameStart() const { return _last; }

  // The browser page was hidden or shown again; its event arrives while no
  // animation frame runs, so it is applied at once.
  void SetPageHidden(bool hidden);

 private:
  bool PumpEvents();
  void WindowEvent(uint8_t type);
  void SetPaused(bool paused);
  bool AdvanceScript();
  void WaitForGpu();
  int Finish(int code);

  Engine& _engine;
  const WindowedOptions& _options;
  SdlWindow& _window;
  Renderer& _renderer;
  SdlInput _input;
  DevOverlay _overlay;
  std::chrono::steady_clock::time_point _last;
  WindowPresence _presence;
  FrameScript* _script;
  bool _fixedClock;
  int _frame = 0;
  int _frameBudget;
  bool _paused = false;
  bool _pageHidden = false;
  int _exitCode = 0;
};

}  // namespace dh::sdl_gl
