#pragma once
// Records a session as it is played (--record FILE; app/session_file.h has
// the format): what it starts from, then everything that comes into the
// game from outside, with the frame it comes before: each frame's real
// step, every input fed to the engine (touches, the joystick's finger, keys,
// scripted taps), the viewer's presses on the SDK overlay, and the commands
// that change the game other than through input (scenario and developer
// commands: stored values, SDK settings, the clock, focus changes). What
// the game does in return is not input: the sounds it starts are written as
// they start, the store and the events at the end, for a replay to compare.
//
// One recorder at a time; the app makes it after the stand-ins and before
// the first frame, and calls Finish before the engine ends.

#include <memory>
#include <string>
#include <vector>

#include "app/session_file.h"
#include "platform/engine/audio.h"
#include "platform/engine/engine.h"
#include "platform/engine/event.h"

namespace dh::app {

// The session's starting point that the app decides (the rest is read from
// the running game).
struct SessionStart {
  uint64_t seed = 0;
  PhysicsBackend physics = PhysicsBackend::Box2D;
};

// A sound start as a recording and a replay write it.
sdk::OrderedJson SoundLine(const SoundStart& sound);

class SessionRecorder final : public EngineSystem {
 public:
  // Opens `path` and writes the header; Failed() tells when it could not.
  SessionRecorder(const std::string& path, const SessionStart& start);
  ~SessionRecorder() override;

  // The recorder of this session, or nullptr.
  static SessionRecorder* Current();
  // The file could not be written (with the reason).
  bool Failed() const { return !_error.empty(); }
  const std::string& Error() const { return _error; }

  // A command that changed the game, as a scenario line ("set store Money float 5").
  void Command(const std::string& line);
  // The session is over: the last frames and the end state are written.
  void Finish();

  void BeginFrame() override;

 private:
  void Pending(SessionEntry entry);
  void FlushFrames();

  RecordingWriter _writer;
  std::string _error;
  SessionEntry _frames;                 // the run of equal frames under way
  std::vector<SessionEntry> _pending;   // inputs and commands for the next frame
  std::vector<SessionEntry> _observed;  // sounds of the frames in _frames
  Connection _input;
  Connection _sound;
  Connection _viewer;
  bool _finished = false;
};

}  // namespace dh::app
