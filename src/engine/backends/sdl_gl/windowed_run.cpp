// The desktop's frame loop around WindowedLoop.

#include "windowed_run.h"

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <thread>

#include "controller_rumble.h"
#include "platform/engine/engine.h"
#include "platform/engine/haptics.h"
#include "platform/engine/log.h"
#include "renderer.h"
#include "sdl_window.h"
#include "windowed_loop.h"

namespace dh::sdl_gl {
namespace {

// Without vsync (a virtual display), sleeps to about 60 frames a second.
void PaceWithoutVsync(std::chrono::steady_clock::time_point frameStart) {
  const auto target = frameStart + std::chrono::microseconds(16667);
  if (std::chrono::steady_clock::now() < target) std::this_thread::sleep_until(target);
}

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
  // A screenshot, or a window of a size asked for, is taken at its size as it stands.
  const bool sized = options.windowSize.x > 0 && options.windowSize.y > 0;
  if (sized) {
    config.width = options.windowSize.x;
    config.height = options.windowSize.y;
  }
  config.fitToScreen = options.screenshotFile.empty() && !sized;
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
  // Vibration on a connected game controller; silent without one.
  Haptics::SetBackend(std::make_shared<ControllerRumble>());
  WindowedLoop loop(engine, options, *window, renderer);
  // Fixed frames keep to 60 a second even where vsync would run faster.
  const bool paced = (!window->Vsync() || options.fixedFrames) && options.screenshotFile.empty();
  while (loop.Frame()) {
    if (loop.Paused())
      SDL_WaitEventTimeout(nullptr, 100);
    else if (paced)
      PaceWithoutVsync(loop.FrameStart());
  }
  // The engine outlives the window and its OpenGL context.
  system.Detach();
  Haptics::SetBackend(nullptr);
  return loop.ExitCode();
}

}  // namespace dh::sdl_gl
