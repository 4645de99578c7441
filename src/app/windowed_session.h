#pragma once
// What the app hands the window beyond the engine (windowed builds only):
// the developer overlay's way into the game, and the frames of a replay.

#include <iosfwd>

#include "app/session_replay.h"
#include "engine/backends/sdl_gl/windowed_run.h"

namespace dh::app {

// The overlay changes the game through the developer commands of the
// scenario language (RunDeveloperCommand) and reads the stand-ins' ad entries.
sdl_gl::DeveloperTools DeveloperToolsFor(Engine& engine);

// A recorded session replayed in the window: each frame gets its recorded
// inputs and step; at the end the replay compares and the game quits with
// its verdict.
class ReplayFrames final : public sdl_gl::FrameScript {
 public:
  ReplayFrames(Engine& engine, const Recording& recording, std::ostream& out, std::ostream& err)
      : _engine(engine), _replay(engine, recording, out, err) {}
  bool BeforeFrame() override;
  int ExitCode() const override { return _exitCode; }
  double FrameSeconds() const override { return _seconds; }
  bool PlaysThePlayer() const override { return true; }

  // Compares what ran with the recording, once; returns the verdict.
  int Finish();
  // The window closed before the replay ended: what ran is compared all the same.
  bool Finished() const { return _finished; }

 private:
  Engine& _engine;
  SessionReplay _replay;
  double _seconds = 1.0 / 60.0;
  bool _finished = false;
  int _exitCode = 0;
};

}  // namespace dh::app
