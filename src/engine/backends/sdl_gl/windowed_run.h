#pragma once
// The windowed frame loop: opens the window, adds the renderer to the
// engine and runs frames until the game quits or the window closes.
//
// Each frame measures the real time since the last one and passes it to
// Engine::Frame. While the window is unfocused or minimised the game does not
// advance at all: the player's store is committed and the sound device
// paused, and the first frame after focus returns does not count the time
// spent away.

#include <functional>
#include <string>

namespace dh {
class Engine;
}

namespace dh::sdl_gl {

struct WindowedOptions {
  // Set: render `frames` frames (60 when 0) of exactly 1/60 s each, write the
  // last one to this PNG and return; focus changes are ignored.
  std::string screenshotFile;
  int frames = 0;  // > 0 without a screenshot: quit after this many frames
  bool vsync = true;
  // Called after each frame is shown (its buffers swapped).
  std::function<void()> framePresented = nullptr;
};

// True when a display is there to open a window on (DISPLAY or WAYLAND_DISPLAY).
bool DisplayAvailable();

// Runs the engine in a window; returns the exit code (1 when the window
// cannot open or the screenshot cannot be written, with an error line).
int RunWindowed(Engine& engine, const WindowedOptions& options);

}  // namespace dh::sdl_gl
