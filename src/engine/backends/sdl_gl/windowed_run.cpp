#include "windowed_run.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/engine/audio.h"
#include "platform/engine/engine.h"
#include "platform/engine/key_value_store.h"
#include "platform/engine/log.h"
#include "renderer.h"
#include "screenshot.h"
#include "sdl_input.h"
#include "sdl_window.h"
#include "window_presence.h"

namespace dh::sdl_gl {
namespace {

using Clock = std::chrono::steady_clock;

class WindowedLoop {
 public:
  WindowedLoop(Engine& engine, const WindowedOptions& options, SdlWindow& window,
               Renderer& renderer)
      : _engine(engine),
        _options(options),
        _window(window),
        _renderer(renderer),
        _input(renderer) {}

  int Run() {
    const bool screenshot = !_options.screenshotFile.empty();
    const int frames = _options.frames > 0 ? _options.frames : (screenshot ? 60 : 0);
    _last = Clock::now();
    for (int frame = 1; !_engine.QuitRequested(); ++frame) {
      if (!PumpEvents(screenshot)) break;
      if (_paused) {
        SDL_WaitEventTimeout(nullptr, 100);
        _last = Clock::now();  // time away does not count
        continue;
      }
      const Clock::time_point start = Clock::now();
      const double dt =
          screenshot ? 1.0 / 60.0 : std::chrono::duration<double>(start - _last).count();
      _last = start;
      _renderer.SetDrawableSize(_window.DrawableSize());
      _engine.Frame(dt);
      if (screenshot && frame >= frames) {
        const glm::ivec2 size = _window.DrawableSize();
        return WritePng(ReadFramebuffer(size.x, size.y), _options.screenshotFile) ? 0 : 1;
      }
      _window.Swap();
      _renderer.Stats().Add(std::chrono::duration<double>(Clock::now() - start).count());
      if (_options.framePresented) _options.framePresented();
      if (frames > 0 && frame >= frames) break;
      if (!_window.Vsync() && !screenshot) PaceWithoutVsync(start);
    }
    return _engine.ExitCode();
  }

 private:
  // False when the window was closed.
  bool PumpEvents(bool screenshot) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) return false;
      if (event.type == SDL_WINDOWEVENT && !screenshot) WindowEvent(event.window.event);
      if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F3 && !event.key.repeat)
        _renderer.ToggleFrameStats();
      _input.Handle(event, _window);
    }
    return true;
  }

  void WindowEvent(Uint8 type) {
    if (_presence.Apply(type)) SetPaused(_presence.Paused());
  }

  void SetPaused(bool paused) {
    _paused = paused;
    Log::Info(paused ? "Window lost focus: game paused" : "Window focused: game resumed");
    AudioDevice::SetPaused("focus", paused);  // a looping hum would play on unseen
    if (paused) {
      if (KeyValueStore* store = KeyValueStore::Current()) store->Commit();
      _input.Cancel();
    }
  }

  // Without vsync (a virtual display), sleeps to about 60 frames a second.
  void PaceWithoutVsync(Clock::time_point frameStart) {
    const auto target = frameStart + std::chrono::microseconds(16667);
    if (Clock::now() < target) std::this_thread::sleep_until(target);
  }

  Engine& _engine;
  const WindowedOptions& _options;
  SdlWindow& _window;
  Renderer& _renderer;
  SdlInput _input;
  Clock::time_point _last;
  WindowPresence _presence;
  bool _paused = false;
};

}  // namespace

bool DisplayAvailable() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

int RunWindowed(Engine& engine, const WindowedOptions& options) {
  std::string error;
  WindowConfig config;
  config.vsync = options.vsync && options.screenshotFile.empty();
  // A screenshot is always taken at the reference resolution.
  config.fitToScreen = options.screenshotFile.empty();
  std::unique_ptr<SdlWindow> window = SdlWindow::Open(config, error);
  if (!window) {
    Log::Error("The window cannot open (" + error + ")");
    return 1;
  }
  Renderer renderer;
  if (!renderer.Init(error)) {
    Log::Error("The renderer cannot start: " + error);
    return 1;
  }
  renderer.SetDrawableSize(window->DrawableSize());
  RenderSystem& system = engine.AddSystem<RenderSystem>(renderer);
  const int code = WindowedLoop(engine, options, *window, renderer).Run();
  // The engine outlives the window and its OpenGL context.
  system.Detach();
  return code;
}

}  // namespace dh::sdl_gl
