/*
 * Runs the game one frame per call: events first, then the pause check, the script, the engine's
 * frame, the overlay, and last the screenshot or the swap. Window events and page visibility meet
 * in SetPaused, which acts only on a real change. The frame clock _last is reset wherever time
 * must not reach the engine.
 */
#include "windowed_loop.h"

#include <SDL.h>

#include "gl_api.h"
#include "platform/engine/audio.h"
#include "platform/engine/engine.h"
#include "platform/engine/key_value_store.h"
#include "platform/engine/log.h"
#include "renderer.h"
#include "screenshot.h"
#include "sdl_window.h"

namespace dh::sdl_gl {

using Clock = std::chrono::steady_clock;

// Keeps references to the options and the window, so both must outlive the loop. A screenshot
// without a frame count is taken at frame 60; otherwise a count of 0 means no limit.
WindowedLoop::WindowedLoop(Engine& engine, const WindowedOptions& options, SdlWindow& window,
                           Renderer& renderer)
    : _engine(engine),
      _options(options),
      _window(window),
      _renderer(renderer),
      _input(renderer),
      _overlay(window, options.developer),
      _last(Clock::now()),
      _script(options.script),
      _fixedClock(!options.screenshotFile.empty() || options.fixedFrames || options.script),
      _frameBudget(options.frames > 0 ? options.frames
                                      : (options.screenshotFile.empty() ? 0 : 60)) {
  _overlay.SetOpen(options.overlayOpen);
}

bool WindowedLoop::Frame() {
  if (_engine.QuitRequested()) return Finish(_engine.ExitCode());
  if (!PumpEvents()) return Finish(_engine.ExitCode());
  // Checked after the events are pumped, since one of them may be what ends the pause. Paused
  // calls do not count towards the frame budget.
  if (_paused) {
    _last = Clock::now();  // time away does not count
    return true;
  }
  // False here means the script has ended and the engine was asked to quit; the next call then
  // finishes at the top.
  if (!AdvanceScript()) return true;
  const Clock::time_point start = Clock::now();
  const double dt = !_fixedClock ? std::chrono::duration<double>(start - _last).count()
                    : _script    ? _script->FrameSeconds()
                                 : 1.0 / 60.0;
  _last = start;
  ++_frame;
  _renderer.SetDrawableSize(_window.DrawableSize());
  _engine.Frame(dt);
  _overlay.Draw(_renderer.Stats());
  const bool screenshot = !_options.screenshotFile.empty();
  // Read before the swap, after which the back buffer's contents are undefined.
  if (screenshot && _frame >= _frameBudget) {
    const glm::ivec2 size = _window.DrawableSize();
    return Finish(WritePng(ReadFramebuffer(size.x, size.y), _options.screenshotFile) ? 0 : 1);
  }
  // Waiting before the swap puts the GPU's work into the frame time added to the statistics below.
  if (_options.waitForGpu) WaitForGpu();
  _window.Swap();
  _renderer.Stats().Add(std::chrono::duration<double>(Clock::now() - start).count());
  if (_options.framePresented) _options.framePresented();
  if (_frameBudget > 0 && _frame >= _frameBudget) return Finish(_engine.ExitCode());
  return true;
}

// A script runs its commands before each frame it asks for; once it has
// ended, its result is logged and the game carries on on the real clock.
bool WindowedLoop::AdvanceScript() {
  if (!_script) return true;
  if (_script->BeforeFrame()) return true;
  const int code = _script->ExitCode();
  (code == 0 ? Log::Info
             : Log::Error)("Frame script finished with exit code " + std::to_string(code));
  _script = nullptr;
  _fixedClock = !_options.screenshotFile.empty() || _options.fixedFrames;
  // Time spent under the script's clock must not show up in the first real step.
  _last = Clock::now();
  return !_engine.QuitRequested();
}

// Reading a pixel back waits until the frame's drawing is done; glFinish
// would not do in the browser, where WebGL's finish() need not wait.
void WindowedLoop::WaitForGpu() {
  unsigned char pixel[4];
  glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
}

// Stores the code and gives false, so that Frame can return the result directly.
int WindowedLoop::Finish(int code) {
  _exitCode = code;
  return false;
}

// False when the window was closed.
bool WindowedLoop::PumpEvents() {
  const bool screenshot = !_options.screenshotFile.empty();
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) return false;
    // Screenshot runs ignore window events, so losing focus cannot pause them before their frame
    // is reached.
    if (event.type == SDL_WINDOWEVENT && !screenshot) WindowEvent(event.window.event);
    // Events the overlay takes reach neither the F3 toggle nor the game.
    if (_overlay.Handle(event)) continue;
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F3 && !event.key.repeat)
      _renderer.ToggleFrameStats();
    if (!_script || !_script->PlaysThePlayer()) _input.Handle(event, _window);
  }
  return true;
}

void WindowedLoop::WindowEvent(uint8_t type) {
  if (_presence.Apply(type)) SetPaused(_presence.Paused() || _pageHidden);
}

// Showing the page again resumes the game only if the window is also focused and not hidden.
void WindowedLoop::SetPageHidden(bool hidden) {
  _pageHidden = hidden;
  SetPaused(_presence.Paused() || _pageHidden);
}

void WindowedLoop::SetPaused(bool paused) {
  // Both sources may report the same state; without this check the commit and the callback would
  // run again.
  if (paused == _paused) return;
  _paused = paused;
  _last = Clock::now();
  Log::Info(paused ? "Window lost focus: game paused" : "Window focused: game resumed");
  AudioDevice::SetPaused("focus", paused);  // a looping hum would play on unseen
  if (paused) {
    if (KeyValueStore* store = KeyValueStore::Current()) store->Commit();
    _input.Cancel();
  }
  if (_options.focusChanged) _options.focusChanged(!paused);
}

}  // namespace dh::sdl_gl
