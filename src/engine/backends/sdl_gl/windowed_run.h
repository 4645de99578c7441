#pragma once
// The windowed game: opens the window, adds the renderer to the engine and
// runs frames (windowed_loop.h) until the game quits or the window closes.
// On the desktop RunWindowed returns when the run is over; in the browser it
// hands the frames to the page's animation frames and never returns.

#include <functional>
#include <string>

#include <glm/vec2.hpp>

#include "dev_overlay.h"

namespace dh {
class Engine;
}

namespace dh::sdl_gl {

// Runs before each frame and sets the clock: the frames it asks for are
// exactly 1/60 s each (a scenario script in the browser), or as long as it
// says (a replayed session: each frame's recorded step).
class FrameScript {
 public:
  virtual ~FrameScript() = default;
  // Does what comes before the next frame; false once the script has ended.
  virtual bool BeforeFrame() = 0;
  virtual int ExitCode() const = 0;
  // The real step of the frame BeforeFrame has just allowed.
  virtual double FrameSeconds() const { return 1.0 / 60.0; }
  // It plays the player's part (a replay feeds the recorded input): the
  // window's touches and keys go nowhere meanwhile.
  virtual bool PlaysThePlayer() const { return false; }
};

struct WindowedOptions {
  // Set: render `frames` frames (60 when 0) of exactly 1/60 s each, write the
  // last one to this PNG and return; focus changes are ignored.
  std::string screenshotFile;
  int frames = 0;  // > 0 without a screenshot: quit after this many frames
  // The window's size in pixels; 0 x 0: 720 x 1280, shrunk to fit the screen.
  glm::ivec2 windowSize{0, 0};
  bool vsync = true;
  // Each frame waits until the GPU has drawn it, so that its measured time
  // includes the drawing (measured runs).
  bool waitForGpu = false;
  // Called after each frame is shown (its buffers swapped).
  std::function<void()> framePresented = nullptr;
  FrameScript* script = nullptr;  // not owned; outlives the run
  // Frames of exactly 1/60 s, paced to about 60 a second, instead of the
  // measured time (a recorded session: it then plays again frame for frame).
  bool fixedFrames = false;
  // Told when the window loses (false) or regains (true) the focus.
  std::function<void(bool focused)> focusChanged = nullptr;
  DeveloperTools developer{};  // what the F1 overlay changes the game through
  bool overlayOpen = false;    // the overlay is open from the start
  // In the browser, called with the exit code once the run is over (the
  // game quit), when RunWindowed has long returned kRunGoesOn.
  std::function<void(int exitCode)> ended = nullptr;
};

// What RunWindowed returns in the browser: the run goes on in the page's
// animation frames after main returns; `ended` tells when it is over.
inline constexpr int kRunGoesOn = -1;

// True when a display is there to open a window on (DISPLAY or
// WAYLAND_DISPLAY); always in the browser, whose page is the window.
bool DisplayAvailable();

// Runs the engine in a window; returns the exit code (1 when the window
// cannot open or the screenshot cannot be written, with an error line), or
// kRunGoesOn in the browser.
int RunWindowed(Engine& engine, const WindowedOptions& options);

}  // namespace dh::sdl_gl
